// Pictures of the tool windows: the toolbar buttons' glyphs by key and size mode, and the four
// line-end kind icons of the file lists. User-interface thread (pixmaps).
#pragma once

#include <QChar>
#include <QIcon>
#include <QList>
#include <QString>

class TResourceLib;

// The glyph "S_" (mode 'S') or "M_" (any other mode) + key from the resource bundle, taken from
// lib when the caller holds the bundle open, else from a registration made for this call. Empty
// when the bundle or the glyph is missing.
QIcon glyphFor(const QString &key, QChar mode, const TResourceLib *lib = nullptr);

// The small images of a file list, 19 by 16 pixels: 0 DOS, 1 MAC, 2 UNIX, 3 BINARY.
QList<QIcon> KindIcons();
