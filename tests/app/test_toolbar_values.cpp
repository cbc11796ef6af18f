// The toolbars' button sizes by mode, the configuration's toolbar values, the builder's name rules
// and the position keys that follow a rename or go with a deletion.
#include "../platform/scopedenv.h"

#include "config/settings.h"
#include "mainwin/tbmodes.h"
#include "mainwin/tbnames.h"
#include "platform/registry.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

TEST(ToolbarModes, SizesByMode)
{
    struct Case {
        const char *mode;
        QSize button, spacer;
        int controlHeight;
        QChar glyph;
    } cases[] = {
        {"S", {24, 22}, {12, 12}, 24, QLatin1Char('S')},
        {"M", {38, 38}, {19, 19}, 38, QLatin1Char('M')},
        {"", {24, 22}, {12, 12}, 24, QLatin1Char('S')},
        {"m", {24, 22}, {12, 12}, 24, QLatin1Char('S')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        // An empty mode and a lower-case "m" both get the small sizes, so only an exact "M"
        // selects the medium ones.
        const TTBModeSizes s = TBModeSizes(QString::fromLatin1(c.mode));
        EXPECT_EQ(s.Button, c.button);
        EXPECT_EQ(s.Spacer, c.spacer);
        EXPECT_EQ(s.ControlHeight, c.controlHeight);
        EXPECT_EQ(TBGlyphMode(QString::fromLatin1(c.mode)), c.glyph);
    }
}

class ToolbarStoreTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Members are built in declaration order, so dir exists before reg takes a path inside it.
    ScopedEnv reg{"ZORVEK_REGISTRY", QFile::encodeName(dir.filePath(QStringLiteral("user.reg")))};
};

TEST_F(ToolbarStoreTest, ModesDefaultAndRoundTrip)
{
    EXPECT_EQ(ReadTBModes(QStringLiteral("ZORVEK")), TTBModes{});
    TRegIniStore probe;
    // Reading the modes with nothing stored gives the defaults and also leaves the Toolbars key in
    // the store.
    EXPECT_TRUE(probe.KeyExists(ConfigKeyPath(QStringLiteral("ZORVEK")) + QStringLiteral("\\Toolbars")));

    TTBModes m;
    m.TBMode = QStringLiteral("M");
    m.DefCaptionType = 0;
    m.DefVisible = 0;
    m.ByPassVisArray = true;
    WriteTBModes(QStringLiteral("ZORVEK"), m);
    // The values still match when read back under a lower-case name, so the configuration name is
    // looked up without regard to case; another name sees only the defaults.
    EXPECT_EQ(ReadTBModes(QStringLiteral("zorvek")), m);
    EXPECT_EQ(ReadTBModes(QStringLiteral("OTHER")), TTBModes{});
}

TEST(ToolbarNames, NewNamesAreIdentifiersNotYetTaken)
{
    const QStringList existing{QStringLiteral("Default"), QStringLiteral("Mine")};
    struct Case {
        const char *name;
        const char *error; // "" accepted; "*" some refusal other than the duplicate one
    } cases[] = {
        {"Tools_2", ""},
        {"_x", ""},
        {"MINE", "Error! You already have a toolbar named MINE!"},
        {"default", "Error! You already have a toolbar named default!"},
        {"My Bar", "*"},
        {"2Bar", "*"},
        {"", "*"},
        {"..\\Positions", "*"},
        {"Bar\xC3\xA9", "*"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The duplicate check ignores case, so "MINE" and "default" clash, and the message quotes
        // the name as typed. A name that is not an identifier gets some other message: one with a
        // space, a leading digit, path characters or a non-ASCII letter, or an empty one.
        const QString error = ToolbarNameError(QString::fromUtf8(c.name), existing);
        if (QLatin1String(c.error) == QLatin1String("*")) {
            EXPECT_FALSE(error.isEmpty());
            EXPECT_FALSE(error.startsWith(QStringLiteral("Error! You already")));
        } else {
            EXPECT_EQ(error, QString::fromLatin1(c.error));
        }
    }
    // 103 characters is the longest name accepted; 104 is refused.
    EXPECT_TRUE(ToolbarNameError(QString(103, QLatin1Char('n')), existing).isEmpty());
    EXPECT_FALSE(ToolbarNameError(QString(104, QLatin1Char('n')), existing).isEmpty());
}

TEST_F(ToolbarStoreTest, RenameMovesThePositionAndDeleteRemovesIt)
{
    const QString key = TBPositionsKey(QStringLiteral("ZORVEK"));
    const QString oldSection = key + QStringLiteral("\\TMainForm.Old");
    TRegIniStore store;
    store.WriteString(oldSection, QStringLiteral("FloatIndex"), QStringLiteral("1"));
    store.WriteString(oldSection, QStringLiteral("Status"), QStringLiteral("4"));
    store.WriteString(oldSection, QStringLiteral("DockTop"), QStringLiteral("33"));
    store.WriteString(key + QStringLiteral("\\TMainForm.Other"), QStringLiteral("Status"), QStringLiteral("2"));

    // Every value of the old section moves, in its stored order, to the section named after the
    // new toolbar, and the old section is gone.
    MoveToolbarPosition(store, key, QStringLiteral("Old"), QStringLiteral("New"));
    const QString newSection = key + QStringLiteral("\\TMainForm.New");
    EXPECT_FALSE(store.KeyExists(oldSection));
    EXPECT_EQ(store.ReadSectionValues(newSection),
              (QStringList{QStringLiteral("FloatIndex=1"), QStringLiteral("Status=4"), QStringLiteral("DockTop=33")}));

    // A toolbar that never saved a position has none to move.
    MoveToolbarPosition(store, key, QStringLiteral("Never"), QStringLiteral("Other"));
    // Moving a name that has no section leaves an existing target section untouched.
    EXPECT_EQ(store.ReadString(key + QStringLiteral("\\TMainForm.Other"), QStringLiteral("Status"), {}),
              QStringLiteral("2"));

    // Deleting removes only that toolbar's section; other sections under the same key remain.
    DeleteToolbarPosition(store, key, QStringLiteral("New"));
    EXPECT_FALSE(store.KeyExists(newSection));
    EXPECT_TRUE(store.KeyExists(key + QStringLiteral("\\TMainForm.Other")));
}

} // namespace
