// Program-wide values and small shared routines: the run's configuration, font texts and
// temporary view-file names.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

#include <cstdint>

// Set once by the start-up's configuration choice and fixed for the run.
extern QString ProgramDir;     // Paths::ProgramDir() at start-up
extern QString ConfigName;     // name of the run's configuration, "ZORVEK" unless one is chosen
extern QString ConfigDir;      // the configuration's folder (Paths::ConfigFolder(ConfigName))
extern QString ConfigPassword; // the password typed or given for the run, in clear, memory only

// Number of the next temporary view file; 0 at start-up.
extern int TempFileCount;

// A colour value of the class library: 0x00BBGGRR, or 0x80000000 + a system colour index.
using TColor = std::int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clWindow = TColor(0x80000005);
constexpr TColor clWindowText = TColor(0x80000008);

// "clBlack" / "$00FF0000" / "255" to a colour; false when the text is neither a colour name
// (compared without case) nor a number.
bool StringToColor(const QString &text, TColor &color);
// A colour's name when it has one, else "$" and eight hex digits.
QString ColorToString(TColor color);
// The colour on screen (system colours through the application's palette).
QColor ColorToQColor(TColor color);
// The colour value of a screen colour (blue, green, red from the low byte up).
TColor QColorToColor(const QColor &color);

enum class TFontPitch { fpDefault, fpVariable, fpFixed };

// A font with the attributes a font text carries (the class library's font has a colour).
struct TFont
{
    QString Name = QStringLiteral("MS Sans Serif");
    TColor Color = clWindowText;
    int Size = 8; // points
    TFontPitch Pitch = TFontPitch::fpDefault;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    bool operator==(const TFont &) const = default;

    // The font to draw with. A face this machine lacks (e.g. "MS LineDraw", "Courier New")
    // falls back to the system's fixed-pitch font; the face name kept here stays as chosen.
    QFont QtFont() const;
};

// A font text "face,colour,size,pitch,styles" taken apart: the one reading of it for the settings,
// the history file and the per-file state. Nullopt without its four commas. Colour and size are
// set only when they convert (a size is an optional "-" and digits); the pitch only for d, v or f;
// other style letters than b, i, u, s are ignored.
struct TFontText
{
    QString Name;
    QString ColorText;
    std::optional<TColor> Color;
    std::optional<int> Size;
    std::optional<TFontPitch> Pitch;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};
std::optional<TFontText> ParseFontText(const QString &text);

// Fills font from a font text "name,colour,size,pitch,styles" (pitch d/v/f, styles any of
// b/i/u/s). Only when the text has four separators and colour and size convert is the font
// changed (a pitch other than d/v/f gives the default pitch); returns whether it was.
bool FontFromString(const QString &text, TFont &font);
// The font text of a font (the inverse of FontFromString).
QString FontToString(const TFont &font);

// ConfigDir + "/" + TempFileCount + ".trd", then TempFileCount is incremented. Numbers whose
// file exists already are skipped, so an existing file is never handed out.
QString NewTempFileName();
