#pragma once
// The configurations as a list, and their clone and delete; the desktop shortcut that starts one.
// Model code without widgets: the General page of the configuration dialog calls it, asking the
// user through the prompts service (login dialog, questions, warnings).
//
// A configuration is its registry key (below ConfigsKey), its folder Paths::ConfigFolder(name)
// with "clips" and "searchresults", its section of "speller.cfg" and optionally a shortcut file.
// Names that could leave the program folder (Paths::IsSafeConfigName) are refused by every
// operation here. User-interface thread only.

#include <QString>
#include <QStringList>

class QWidget;

// The configurations' names in the store's order, upper-cased.
QStringList ConfigNames();
// The Delete button's rule: neither the default configuration nor the running one.
bool CanDeleteConfig(const QString &name);
// Whether a shortcut for the configuration must let the login ask for a password: never for the
// default configuration; a stored password, or the running configuration's typed one.
bool ConfigHasPassword(const QString &name);

// The shortcut's command-line arguments: none for the default configuration, "-i:NAME" with a
// password (the login then asks for it), "-i:NAME:" without one. Never holds a password.
QStringList ConfigShortcutArguments(const QString &name, bool hasPassword);
// "Zorvek Edit³² 1.9 " + name + " Config" + ".desktop" in the desktop folder.
QString ConfigShortcutFile(const QString &name);
// Removes the configuration's desktop shortcuts: configuration names do not depend on case, so a
// shortcut written under the name as typed ("work") is found as well as the listed one ("WORK").
void RemoveConfigShortcuts(const QString &name);
// Writes the desktop shortcut. Throws EZQShellLink (platform/shelllink.h).
void WriteConfigShortcut(const QString &name, bool hasPassword);
// Asks question ("Create Zorvek Shortcut?", Yes/No) and on Yes writes the shortcut; a failure is
// shown as an error message. True when a shortcut was written.
//
// parent, here and below, owns the questions and messages: the configuration dialog stays on top
// of other windows, so what it asks must be its own or it is shown beneath it.
bool OfferConfigShortcutFor(const QString &name, bool hasPassword, const QString &question, QWidget *parent = nullptr);
// The question naming the configuration.
QString ShortcutQuestion(const QString &name);

// Clone: asks for the new name and password (login dialog), then copies the source's key,
// folder files, "clips" and "searchresults" and offers a shortcut. Returns the new name, empty
// when nothing was made (cancelled, unsafe name, existing configuration).
QString CloneConfig(const QString &source, QWidget *parent = nullptr);
// Clone without asking for the name (the login step done): false, with a message, for an unsafe
// or existing name.
bool CloneConfigAs(const QString &source, const QString &newName, const QString &newPassword,
                   QWidget *parent = nullptr);

// Delete: asks first (and for the stored password), removes the key, the folder's files and
// folders as answered, the speller section and the shortcut. True when the key was removed.
bool DeleteConfig(const QString &name, QWidget *parent = nullptr);
