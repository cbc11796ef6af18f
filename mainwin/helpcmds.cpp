#include "mainwin/helpcmds.h"

#include "components/toolwindow.h"
#include "mainwin/Spsplshu.h"
#include "mainwin/bark.h"
#include "mainwin/print/pagesetup.h"
#include "mainwin/zoranimation.h"
#include "mainwin/zoredita.h"
#include "mainwin/zoreditm.h"
#include "platform/help.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QPointer>
#include <QShortcut>

void ShowHelpContext(TMainForm &form, int context)
{
    THelpWindow::Instance(&form).ShowContext(context);
}

int HelpContextOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property("HelpContext");
        if (v.isValid() && v.toInt() > 0)
            return v.toInt();
        if (w->isWindow())
            break;
    }
    return HelpContentsContext;
}

void InstallHelpCommands(TMainForm &form)
{
    TMainForm *f = &form;
    QPointer<TMainForm> guard(f);
    ToolWindowHelp = [guard](int context, QWidget *) {
        if (guard)
            ShowHelpContext(*guard, context);
    };
    if (PageSetup)
        PageSetup->ShowHelp = [f](int context) { ShowHelpContext(*f, context); };

    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), f);
    f1->setContext(Qt::WindowShortcut);
    QObject::connect(f1, &QShortcut::activated, f, [f] {
        ShowHelpContext(*f, HelpContextOf(QApplication::focusWidget()));
    });

    form.BindHandler(QStringLiteral("Index1Click"), [f] {
        if (!f->ToolbarBuilderMode)
            ShowHelpContext(*f, HelpContentsContext);
    });
    form.BindHandler(QStringLiteral("Search2Click"), [f] {
        if (!f->ToolbarBuilderMode)
            THelpWindow::Instance(f).ShowSearch(QString());
    });
    form.BindHandler(QStringLiteral("About1Click"), [f] {
        TKAboutBox box(f);
        PlayBark(f);
        Prompts().execModal(box);
    });
    form.BindHandler(QStringLiteral("Showsplash1Click"), [f] {
        TSplashForm splash(f);
        splash.Closable = true;
        Prompts().execModal(splash);
    });
    form.Hooks.MinimizeAnimation = [f] { ShowMinimizeAnimation(f); };
}
