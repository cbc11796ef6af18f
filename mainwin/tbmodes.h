#pragma once
// The main window's toolbar values kept per configuration in its "Toolbars" registry key (the
// button size "S" or "M", the fixed toolbar's caption and visibility, the minimized-exit flag)
// and the sizes each mode gives buttons and spacers. The tool windows' own modes are read and
// written by config/settings.
//
// UI thread (the registry store is not shared across threads).

#include <QList>
#include <QSize>
#include <QString>

#include <optional>

// Sizes of the controls of a toolbar in one button-size mode.
struct TTBModeSizes
{
    QSize Button;      // a speed button
    QSize Spacer;      // a spacer
    int ControlHeight; // height of a button row
    QSize Glyph;       // the picture inside a button
};

// "M": large buttons; every other text small, as "S".
TTBModeSizes TBModeSizes(const QString &mode);
// The glyph prefix letter of a mode: 'M' for "M", else 'S'.
QChar TBGlyphMode(const QString &mode);

// The values of the "Toolbars" key with their defaults.
struct TTBModes
{
    QString TBMode = QStringLiteral("S");
    int DefCaptionType = 1; // 1 the fixed toolbar's floating caption is shown, 0 none
    int DefVisible = 1;     // the fixed toolbar is visible
    bool ByPassVisArray = false;

    bool operator==(const TTBModes &) const = default;
};

// GetTBMode / SaveTBMode: the configuration's "Toolbars" key, created when missing.
TTBModes ReadTBModes(const QString &configName);
void WriteTBModes(const QString &configName, const TTBModes &modes);

// The visibility of the main window's toolbars at the last minimize: the subkey
// "Toolbars\VisArray", one Boolean per toolbar named by its place ("0", "1", ...). Writing
// replaces the whole subkey; a place without a value (nullopt) is left out but still counted.
void WriteVisArray(const QString &configName, const QList<std::optional<bool>> &visible);
// count values by place; a missing one reads as true.
QList<bool> ReadVisArray(const QString &configName, int count);
