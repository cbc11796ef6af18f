#pragma once
// The rules for the names of user toolbars as the builder makes and renames them, and their
// position keys in the registry, which follow a rename and go with a deletion. A name becomes a
// component name and part of a settings key, so only identifiers are taken.
//
// UI thread (the registry store is not shared across threads).

#include <QString>
#include <QStringList>

class TRegIniStore;

// Why a toolbar cannot be given this name, or empty: the refusal of a name that is no identifier
// of at most 103 characters, or "Error! You already have a toolbar named " + name + "!" when
// existing holds it in any letter case ("Default" among them).
QString ToolbarNameError(const QString &name, const QStringList &existing);
// The refusal of a name that is no identifier of at most 103 characters, or empty. The name
// dialog says it while it is still open, so the typed name can be corrected.
QString InvalidToolbarNameError(const QString &name);

// The key of every toolbar position of a configuration: its "Toolbars\Positions" key.
QString TBPositionsKey(const QString &configName);
// The section of a main-window toolbar's position below that key: "TMainForm." + name.
QString TBPositionSection(const QString &toolbarName);

// Moves the seven position values of toolbar oldName to newName (the new section is made when
// missing, the old one deleted). Nothing happens when the old one has no position. The caller
// validates the new name first: a refused rename must leave the position where it was.
void MoveToolbarPosition(TRegIniStore &store, const QString &positionsKey, const QString &oldName,
                         const QString &newName);
// Deletes a toolbar's position section with its values.
void DeleteToolbarPosition(TRegIniStore &store, const QString &positionsKey, const QString &name);
