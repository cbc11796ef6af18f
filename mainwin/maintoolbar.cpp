#include "mainwin/maintoolbar.h"

#include "components/DToolBar.h"
#include "components/IEButton.h"
#include "components/zorres.h"
#include "mainwin/zoreditm.h"

#include <QMdiArea>

namespace {

struct TButtonDef
{
    const char *Hint;
    const char *Handler;
    const char *GlyphKey;
};

// The first buttons of the fixed toolbar, in reading order.
const TButtonDef DefaultButtons[] = {
    {"Create a new file", "New1Click", "NEW"},
    {"Open file", "Open1Click", "FILEOPEN"},
    {"Save current file", "Save1Click", "SAVE"},
    {"Cut", "CutClick", "CUT"},
    {"Copy", "CopyClick", "COPY"},
    {"Paste", "PasteClick", "PASTE"},
};

} // namespace

void InstallMainToolbar(TMainForm &form)
{
    if (MainToolbar(form))
        return;
    // The dock areas go around the MDI area: the site takes its place in the window.
    QWidget *mdi = form.takeCentralWidget();
    auto *site = new TDockSite(&form, mdi);
    form.setCentralWidget(site);

    auto *bar = new TDToolBar;
    bar->setObjectName(QStringLiteral("Default"));
    bar->Options().FloatOptions.setCaption(QStringLiteral("Default"));
    bar->setLRSpace(4);
    bar->setTBSpace(4);
    bar->setControlHeight(24);
    const TResourceLib lib;
    for (const TButtonDef &def : DefaultButtons) {
        auto *button = new TIEButton;
        button->setObjectName(QString::fromLatin1(def.Handler).replace(QLatin1String("Click"), QLatin1String("Btn")));
        button->resize(24, 22);
        button->setToolTip(QString::fromLatin1(def.Hint));
        button->setProperty("Hint", QString::fromLatin1(def.Hint));
        button->setGlyph(lib.Bitmap(QStringLiteral("S_") + QLatin1String(def.GlyphKey)));
        const QString handler = QString::fromLatin1(def.Handler);
        TMainForm *owner = &form;
        button->OnClick = [owner, handler](QObject *) {
            if (owner->HasHandler(handler))
                owner->RunHandler(handler);
        };
        bar->AddControl(button);
    }
    bar->SetParent(&form);
}

TDToolBar *MainToolbar(const TMainForm &form)
{
    for (TDToolBar *bar : TDToolBar::ToolbarsOf(&form))
        if (bar->objectName() == QLatin1String("Default"))
            return bar;
    return nullptr;
}
