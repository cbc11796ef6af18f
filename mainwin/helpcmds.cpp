/*
 * Routes the program's help requests to the one help window: the Help menu commands, F1 on the
 * main window through an event filter, and tool windows' requests through the global
 * ToolWindowHelp callback.
 */
#include "mainwin/helpcmds.h"

#include "components/toolwindow.h"
#include "mainwin/Spsplshu.h"
#include "mainwin/bark.h"
#include "mainwin/zoranimation.h"
#include "mainwin/zoredita.h"
#include "mainwin/zoreditm.h"
#include "platform/help.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QPointer>
#include <QKeyEvent>

namespace {

class TMainHelpKey : public QObject
{
public:
    explicit TMainHelpKey(TMainForm &form) : QObject(&form), FForm(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key presses sent to the main window itself are taken, and they go no further; F1
        // sent to other windows passes untouched.
        if (watched == &FForm && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
            ShowHelpContext(FForm, HelpContextOf(QApplication::focusWidget()));
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TMainForm &FForm;
};

} // namespace

void ShowHelpContext(TMainForm &form, int context)
{
    THelpWindow::Instance(&form).ShowContext(context);
}

int HelpContextOf(const QWidget *widget)
{
    // Walks up to the enclosing window: a button without the property inside a group box set to 40
    // gets 40; 0 or a missing property passes on, and a null widget or no match gives the contents
    // context.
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
    // The QPointer makes the global callback do nothing once the main window is gone.
    QPointer<TMainForm> guard(f);
    ToolWindowHelp = [guard](int context, QWidget *) {
        if (guard)
            ShowHelpContext(*guard, context);
    };

    // F1 that no window below took (a dialog's own F1 stays its own).
    f->installEventFilter(new TMainHelpKey(*f));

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
