#include "mainwin/maintoolbar.h"

#include "components/DToolBar.h"
#include "mainwin/zoreditm.h"

#include <QMdiArea>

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
    bar->SetParent(&form);
}

TDToolBar *MainToolbar(const TMainForm &form)
{
    for (TDToolBar *bar : TDToolBar::ToolbarsOf(&form))
        if (bar->objectName() == QLatin1String("Default"))
            return bar;
    return nullptr;
}
