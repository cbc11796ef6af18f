#pragma once
// Fixed-pitch fonts: which families are, and the font the editor draws with when the one it is
// given is not. The editor lays text out in equal cells, so a proportional font would draw its
// wide letters over their neighbours.

#include <QFont>
#include <QString>

// A family every character of which advances the same width: the font database says it is fixed
// pitch, and measuring a few narrow and wide characters agrees (a family that claims fixed pitch
// and is not drawn that way is no fixed-pitch family here).
bool IsFixedPitchFamily(const QString &family);

// Whether the font, as it is drawn, advances every character the same width.
bool DrawsFixedPitch(const QFont &font);

// The font itself when it draws fixed pitch; otherwise the system's fixed-pitch font with the
// font's size and styles (bold, italic, underline, strikeout).
QFont DrawableFixedFont(const QFont &font);
