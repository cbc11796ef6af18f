/*
 * Checks how fonts are read from and written to text, how a missing face falls back, and how
 * temporary file names are numbered. FontFromString takes "name,colour,size,pitch,styles" and
 * returns false, leaving the font untouched, when the text does not parse. The temporary file test
 * sets ConfigDir and TempFileCount itself and clears them after.
 */
#include "components/zorvekvar.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FontText, FontFromString)
{
    struct Case
    {
        const char *text;
        bool applied;
        TFont expect; // compared only when applied
    };
    auto font = [](const char *name, TColor color, int size, TFontPitch pitch, bool b, bool i, bool u, bool s) {
        TFont f;
        f.Name = QString::fromLatin1(name);
        f.Color = color;
        f.Size = size;
        f.Pitch = pitch;
        f.Bold = b;
        f.Italic = i;
        f.Underline = u;
        f.StrikeOut = s;
        return f;
    };
    using P = TFontPitch;
    // Colour names match in any case and numbers may be decimal or $hex; pitch and style letters
    // count only in lower case, and unknown ones are ignored or give the default. Fewer than five
    // fields, an unknown colour name, a size that is not a number, or empty text are refused.
    const Case cases[] = {
        {"Courier New,clBlack,10,f,bi", true, font("Courier New", clBlack, 10, P::fpFixed, true, true, false, false)},
        {"MS LineDraw,clWindowText,10,d,", true, font("MS LineDraw", clWindowText, 10, P::fpDefault, false, false, false, false)},
        {"Arial,clred,12,v,usx", true, font("Arial", 0x0000FF, 12, P::fpVariable, false, false, true, true)},
        {"Arial,255,9,q,", true, font("Arial", 255, 9, P::fpDefault, false, false, false, false)},
        {"Arial,$00FF0000,9,F,B", true, font("Arial", 0xFF0000, 9, P::fpDefault, false, false, false, false)},
        {"A,clBlack,8,d,b,i", true, font("A", clBlack, 8, P::fpDefault, true, true, false, false)},
        {"Arial,clBlack,10,f", false, {}},
        {"Arial,clNoSuch,10,f,b", false, {}},
        {"Arial,clBlack,ten,f,b", false, {}},
        {"", false, {}},
    };
    // Odd values, so that a refused text that still changed any field shows up.
    const TFont before = font("Untouched", clWhite, 33, P::fpVariable, true, false, false, true);
    for (const auto &c : cases) {
        TFont f = before;
        EXPECT_EQ(FontFromString(QString::fromLatin1(c.text), f), c.applied) << c.text;
        EXPECT_EQ(f, c.applied ? c.expect : before) << c.text;
    }
    TFont longName;
    // A face name longer than 255 characters is cut to 255 rather than refused.
    ASSERT_TRUE(FontFromString(QString(300, QLatin1Char('x')) + QStringLiteral(",clBlack,10,d,"), longName));
    EXPECT_EQ(longName.Name.size(), 255);
}

TEST(FontText, FontToStringReadsBack)
{
    TFont f;
    ASSERT_TRUE(FontFromString(QStringLiteral("Courier New,clBlack,10,f,bius"), f));
    EXPECT_EQ(FontToString(f), QStringLiteral("Courier New,clBlack,10,f,bius"));
    f.Color = 0x123456;
    TFont back;
    // A colour with no name must still read back to the same value.
    ASSERT_TRUE(FontFromString(FontToString(f), back));
    EXPECT_EQ(back, f);
    // Colour values keep blue in the high byte: 0x0000FF is red.
    EXPECT_EQ(ColorToQColor(0x0000FF), QColor(255, 0, 0)); // colour values are BGR
}

TEST(FontText, MissingFaceFallsBackToAFixedFont)
{
    TFont f;
    f.Name = QStringLiteral("No Such Face Anywhere");
    f.Size = 11;
    f.Bold = true;
    const QFont q = f.QtFont();
    // The family differs from the missing name, while size and bold still come through.
    EXPECT_NE(q.family(), f.Name);
    EXPECT_EQ(q.pointSize(), 11);
    EXPECT_TRUE(q.bold());
}

TEST(TempFiles, NumberedInTheConfigFolderAndNeverExisting)
{
    QTemporaryDir dir;
    ConfigDir = dir.path();
    TempFileCount = 0;
    EXPECT_EQ(NewTempFileName(), dir.filePath(QStringLiteral("0.trd")));
    EXPECT_EQ(NewTempFileName(), dir.filePath(QStringLiteral("1.trd")));
    // Names already taken on disk are skipped: 2 and 3 exist, so the next name is 4.
    QFile(dir.filePath(QStringLiteral("2.trd"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("3.trd"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(NewTempFileName(), dir.filePath(QStringLiteral("4.trd")));
    // Every number tried uses up a count, the skipped ones too: 0, 1, 2, 3 and 4 give 5.
    EXPECT_EQ(TempFileCount, 5);
    // Resets the globals so that later tests start from an empty folder name and a count of 0.
    ConfigDir.clear();
    TempFileCount = 0;
}

} // namespace
