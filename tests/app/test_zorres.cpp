#include "components/zorres.h"
#include "platform/sound.h"

#include <QFile>
#include <QResource>

#include <gtest/gtest.h>

namespace {

// Glyph keys the toolbars and tool windows bind by hint; each is in the bundle as "S_" + key
// (16 by 16) and "M_" + key (32 by 32).
const char *const GlyphKeys[] = {
    "ARRANGEICONS", "AUTOSCROLL", "BACKGROUNDFIND", "CASCADE", "CENTER", "CLEARMARKER", "CLEARALLMARKERS",
    "CLOSEALL", "CLOSECURRENTFILE", "VRNQWIKFOLDERS", "CONFIGTABS", "COPY", "COPYAPPEND", "COPYTONEWWINDOW",
    "CUT", "CUTAPPEND", "CUSTOMIZETOOLBAR", "DELETE", "DELETECURRENTFILE", "DELETELINE", "DELETETOEOL",
    "DELETETOBOL", "EXIT", "FILEFIND", "ZORVEK", "FILEINFORMATION", "FILEOPEN", "FIND", "FILETRACKER",
    "FINDRESULTS", "FINDNEXT", "FLUSHLEFT", "FLUSHRIGHT", "GOTOLINENUMBER", "GOTOMARKER", "HELP", "INSERTFILE",
    "INSERTLINEAFTER", "INSERTLINEBEFORE", "INDENT_W_SPACES", "INDENT_W_TABS", "LOWERCASE", "MINIMIZEALL", "NEW",
    "OPENSYSTEMFILES", "PAGESETUP", "PASTE", "PASTETONEWWINDOW", "PRINT", "PRINTSETUP", "PRIVATECLIPBOARD",
    "REDO", "REPEATLINE", "REPLACE", "ROT13", "SAVE", "SAVEALL", "SAVEASDOS", "SAVEASUNIX", "SAVEASMAC",
    "SEARCHHELP", "SELECTALL", "FONTS", "SETMARKER", "SORTLINES", "SPELLCHECK", "SPLITWINDOW", "SWAPCASE",
    "SYNCSCROLL", "THESAURUS", "TILEHORIZ", "TILEVERT", "TITLECASE", "UNDO", "UPPERCASE", "WINDOWMANAGER",
    "WRAPTOPARAGRAPH",
    // the results window, file tracker and private clipboard toolbars
    "CLEARTRACKER", "OPENLIST", "STOP", "NEWCLIP", "RENAMECLIP",
};

struct Named {
    const char *name;
    QSize size;  // empty: any non-empty picture
};

const Named Pictures[] = {
    {"ABOUTBMP", {}}, {"SPLASH", {}}, {"WARNING", {}}, {"EYESOPEN", {}}, {"EYESSHUT", {}},
    {"DRAG_CLIP", {}}, {"ZOOM_CURSOR", {}}, {"HAND_CURSOR", {}}, {"MAINICON", {}},
    {"MARKERS", {120, 12}},
    {"SBK_SYSTEMCLOSE_95", {8, 9}}, {"SBK_SYSTEMCLOSE_31", {26, 10}},
    {"SBK_MAXIMIZE_95", {8, 9}}, {"SBK_RESTORE_95", {8, 9}}, {"SBK_MINIMIZE_95", {8, 9}},
    {"SBK_MAXIMIZE_31", {13, 10}}, {"SBK_RESTORE_31", {13, 10}}, {"SBK_MINIMIZE_31", {13, 10}},
    {"SBK_SYSTEMMENU_31", {13, 10}},
    {"QJCAPTIONBAR_ONTOPBUTTONGLYPH", {56, 12}}, {"QJCAPTIONBAR_ROLLUPBUTTONGLYPH", {27, 7}},
    {"ZORVEKANIM", {9 * 32, 32}}, {"MINIMIZEANIM", {17 * 64, 64}}, {"KINDICONS", {4 * 19, 16}},
};

TEST(ResourceBundle, HoldsEveryNamedResource)
{
    TResourceLib lib;
    ASSERT_TRUE(lib.Loaded()) << "bundle: " << qPrintable(TResourceLib::BundleFile());
    for (const char *key : GlyphKeys) {
        for (const auto &[prefix, side] : {std::pair{"S_", 16}, std::pair{"M_", 32}}) {
            const QString name = QLatin1String(prefix) + QLatin1String(key);
            const QImage img = lib.Bitmap(name);
            EXPECT_EQ(img.size(), QSize(side, side)) << qPrintable(name);
        }
    }
    for (const Named &p : Pictures) {
        const QImage img = lib.Bitmap(QLatin1String(p.name));
        EXPECT_FALSE(img.isNull()) << p.name;
        if (!p.size.isEmpty()) {
            EXPECT_EQ(img.size(), p.size) << p.name;
        }
    }
    // The sound is a RIFF WAVE file.
    const QString bark = lib.SoundName(QStringLiteral("BARKSOUND"));
    ASSERT_FALSE(bark.isEmpty());
    QFile f(bark);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(12);
    EXPECT_TRUE(head.startsWith("RIFF") && head.endsWith("WAVE"));
    // The sound layer plays it from the bundle while the bundle is registered.
    TRecordingSoundOutput output;
    TSoundOutputScope sounds(output);
    EXPECT_TRUE(PlaySound(bark));
    EXPECT_EQ(output.Started, QStringList{bark});
    EXPECT_EQ(lib.Cursor(QStringLiteral("DRAG_CLIP")).shape(), Qt::BitmapCursor);
}

// The pictures are read by the one reader their bytes name, not by whichever reader answers
// first: each comes out as Qt's general detection reads it, pixel for pixel and in its format; a
// resource that is no picture gives none.
TEST(ResourceBundle, PicturesReadAsTheirBytesSay)
{
    TResourceLib lib;
    ASSERT_TRUE(lib.Loaded());
    QStringList names{QStringLiteral("BARKSOUND")};
    for (const Named &p : Pictures)
        names << QLatin1String(p.name);
    for (const char *key : GlyphKeys)
        names << QLatin1String("S_") + QLatin1String(key) << QLatin1String("M_") + QLatin1String(key);
    for (const QString &name : std::as_const(names)) {
        const QImage general(TResourceLib::ResourcePath(name));
        const QImage read = lib.Bitmap(name);
        EXPECT_EQ(read.format(), general.format()) << qPrintable(name);
        EXPECT_TRUE(read == general) << qPrintable(name);
    }
    EXPECT_TRUE(lib.Bitmap(QStringLiteral("BARKSOUND")).isNull());
}

TEST(ResourceBundle, UnknownNamesGiveNothing)
{
    TResourceLib lib;
    ASSERT_TRUE(lib.Loaded());
    for (const char *name : {"S_NOSUCHGLYPH", "s_copy", "", "../zorres/S_COPY", "BARKSOUND/x"})
        EXPECT_TRUE(lib.Bitmap(QLatin1String(name)).isNull()) << name;
    EXPECT_TRUE(lib.SoundName(QStringLiteral("NOSOUND")).isEmpty());
    EXPECT_EQ(lib.Cursor(QStringLiteral("NOCURSOR")).shape(), Qt::ArrowCursor);
}

TEST(ResourceBundle, RegisteredWhileALoaderLives)
{
    const QString path = TResourceLib::ResourcePath(QStringLiteral("ABOUTBMP"));
    EXPECT_FALSE(QResource(path).isValid());
    QImage kept;
    {
        TResourceLib outer;
        ASSERT_TRUE(outer.Loaded());
        {
            TResourceLib inner;
            EXPECT_TRUE(inner.Contains(QStringLiteral("ABOUTBMP")));
        }
        // The inner loader's release leaves the outer one's registration.
        EXPECT_TRUE(QResource(path).isValid());
        kept = outer.Bitmap(QStringLiteral("ABOUTBMP"));
    }
    EXPECT_FALSE(QResource(path).isValid());
    // A picture taken from the bundle outlives it.
    EXPECT_FALSE(kept.isNull());
    EXPECT_GT(kept.width(), 0);
}

} // namespace
