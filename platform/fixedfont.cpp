/*
 * Decides fixed pitch by measuring. DrawsFixedPitch compares a few characters' advances with that
 * of '0', within 0.02. IsFixedPitchFamily runs that test at 12 points only after the database
 * claims fixed pitch. DrawableFixedFont keeps a font that passes the test, or else substitutes the
 * system fixed font with the original's size and styles.
 */
#include "platform/fixedfont.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <cmath>

bool DrawsFixedPitch(const QFont &font)
{
    // Narrow and wide letters, digits, punctuation and the space: a proportional font gives at
    // least two of them different advances.
    const QFontMetricsF fm(font);
    const qreal cell = fm.horizontalAdvance(QLatin1Char('0'));
    if (cell <= 0)
        return false;
    for (const char c : {'i', 'l', 'M', 'W', 'm', '.', ' ', '_'})
        if (std::abs(fm.horizontalAdvance(QLatin1Char(c)) - cell) > 0.02)
            return false;
    return true;
}

bool IsFixedPitchFamily(const QString &family)
{
    if (!QFontDatabase::isFixedPitch(family))
        return false;
    QFont font(family);
    font.setPointSize(12);
    return DrawsFixedPitch(font);
}

QFont DrawableFixedFont(const QFont &font)
{
    if (DrawsFixedPitch(font))
        return font;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Pixel size wins over point size; a font with neither keeps the system font's size.
    if (font.pixelSize() > 0)
        fixed.setPixelSize(font.pixelSize());
    else if (font.pointSizeF() > 0)
        fixed.setPointSizeF(font.pointSizeF());
    fixed.setWeight(font.weight());
    fixed.setStyle(font.style());
    fixed.setUnderline(font.underline());
    fixed.setStrikeOut(font.strikeOut());
    return fixed;
}
