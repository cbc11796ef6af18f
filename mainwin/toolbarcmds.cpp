#include "mainwin/toolbarcmds.h"

#include "components/zorvekvar.h"
#include "mainwin/tbbinder.h"
#include "mainwin/zoreditm.h"

#include <QDir>
#include <QtGlobal>

TMainToolbars::TMainToolbars(TMainForm &form) : QObject(&form), Form(form)
{
    setObjectName(QStringLiteral("MainToolbars"));
    Binder = new TToolbarBinder([&form](const QString &handler) { form.RunHandler(handler); }, this);
}

QString TMainToolbars::LayoutFileName() const
{
    return QDir(ConfigDir).filePath(QStringLiteral("ZorBar.dat"));
}

void TMainToolbars::GetTBMode()
{
    Modes = ReadTBModes(ConfigName);
}

void TMainToolbars::SaveTBMode()
{
    WriteTBModes(ConfigName, Modes);
}

void TMainToolbars::LoadTB()
{
    Records.clear();
    LayoutReadable = false;
    if (ConfigDir.isEmpty())
        return;
    const TLayoutFileRead read = ReadLayoutFile(LayoutFileName());
    if (!read.Error.isEmpty()) {
        qWarning("The toolbar layout %s cannot be read: %s", qUtf8Printable(LayoutFileName()),
                 qUtf8Printable(read.Error));
        return;
    }
    LayoutReadable = true;
    if (read.Created)
        Form.FirstRun = true;
    Records = read.Records;
    if (!read.Skipped.isEmpty())
        qWarning("The toolbar layout %s holds toolbars that were left out: %s", qUtf8Printable(LayoutFileName()),
                 qUtf8Printable(read.Skipped.join(QStringLiteral("; "))));
}

void TMainToolbars::SaveTB()
{
    if (!LayoutReadable || ConfigDir.isEmpty())
        return;
    const QString error = WriteLayoutFile(LayoutFileName(), Records);
    if (!error.isEmpty())
        qWarning("The toolbar layout %s was not written: %s", qUtf8Printable(LayoutFileName()), qUtf8Printable(error));
}

TMainToolbars *MainToolbars(const TMainForm &form)
{
    return form.findChild<TMainToolbars *>(QStringLiteral("MainToolbars"), Qt::FindDirectChildrenOnly);
}

void InstallToolbarCommands(TMainForm &form)
{
    auto *toolbars = new TMainToolbars(form);
    form.Hooks.LoadToolbars = [toolbars] {
        toolbars->GetTBMode();
        toolbars->LoadTB();
    };
    form.Hooks.SaveToolbars = [&form, toolbars] {
        toolbars->Modes.ByPassVisArray = form.isMinimized();
        toolbars->SaveTB();
        toolbars->SaveTBMode();
    };
}
