// Pictures of the tool windows: the toolbar buttons' glyphs by key and size mode, and the four
// line-end kind icons of the file lists. User-interface thread (pixmaps).
#pragma once

#include <QChar>
#include <QIcon>
#include <QList>
#include <QString>

// The glyph "S_" or "M_" + key of the resource bundle for mode 'S' or 'M'. Empty until the bundle
// of pictures exists; a button keeps its text then.
QIcon glyphFor(const QString &key, QChar mode);

// The small images of a file list, 19 by 16 pixels: 0 DOS, 1 MAC, 2 UNIX, 3 BINARY.
QList<QIcon> KindIcons();
