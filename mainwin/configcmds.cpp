/*
 * Binds the Configuration command to a modal dialog; ApplyConfigToWindows runs only when that
 * dialog is accepted and reads the global TabSize and FilesToTrack. The shortcut offer passes on
 * whether the named configuration has a password.
 */
#include "mainwin/configcmds.h"

#include "components/MRUList.h"
#include "config/configdlg.h"
#include "config/configlist.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/startup.h"
#include "mainwin/toolwindows.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"

void ApplyConfigToWindows(TMainForm &form, bool fontToAll)
{
    form.DefaultTabSize = TabSize;
    // The std::uint8_t conversion keeps FilesToTrack modulo 256.
    if (form.MRUFileList1)
        form.MRUFileList1->setMaximum(std::uint8_t(FilesToTrack));
    if (form.Documents) {
        const QList<TMDIChild *> children = form.Documents->Children();
        // Children come in creation order, so walking them backwards refreshes the newest document
        // first.
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            (*it)->ApplySettings();
            if (fontToAll)
                (*it)->ResetFont();
        }
    }
    if (TToolWindows *tools = ToolWindowsOf(form))
        tools->Listeners.SettingsWritten();
}

void InstallConfigCommands(TMainForm &form)
{
    form.BindHandler(QStringLiteral("Configuration1Click"), [&form] {
        if (form.ToolbarBuilderMode)
            return;
        TConfigDialog dialog(&form);
        // A rejected dialog leaves every window as it was.
        if (Prompts().execModal(dialog) == QDialog::Accepted)
            ApplyConfigToWindows(form, dialog.FontToAll());
    });
}

void InstallConfigShortcutOffer()
{
    OfferConfigShortcut = [](const QString &name) {
        OfferConfigShortcutFor(name, ConfigHasPassword(name),
                               QStringLiteral("Would you like to create a Desktop Icon to run this Zorvek config?"));
    };
}
