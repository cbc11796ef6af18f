#include "platform/inifile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("VRNQWK.INI"));

    void put(const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray get() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(IniFileTest, ReadsLikeTheProfileCalls)
{
    put("; comment=not a key\r\n[VRNQwk]\r\n  VRNDir = C:\\VRN  \r\nAutoSaveFolder=\"C:\\Saved Here\"\r\n"
        "Days=14\r\nBad=x1\r\nFlag=0\r\n\r\n[Other]\r\nVRNDir=elsewhere\r\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString(QStringLiteral("vrnqwk"), QStringLiteral("vrndir"), {}), QStringLiteral("C:\\VRN"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("VRNQwk"), QStringLiteral("AutoSaveFolder"), {}),
              QStringLiteral("C:\\Saved Here"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("VRNQwk"), QStringLiteral("Days"), 0), 14);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("VRNQwk"), QStringLiteral("Bad"), -1), -1);
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("VRNQwk"), QStringLiteral("Flag"), true));
    EXPECT_EQ(ini.ReadString(QStringLiteral("VRNQwk"), QStringLiteral("Missing"), QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Nowhere"), QStringLiteral("VRNDir"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_FALSE(ini.ValueExists(QString(), QStringLiteral("; comment")));
    EXPECT_EQ(ini.ReadSections(), (QStringList{"VRNQwk", "Other"}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("VRNQWK")), (QStringList{"VRNDir", "AutoSaveFolder", "Days", "Bad", "Flag"}));
}

TEST_F(IniFileTest, WritesKeepEverythingElseByteForByte)
{
    const QByteArray original = "; speller\r\n[ZORVEK]\r\nMain=american.dct\r\n\r\n[TEST]\r\nUser=\xe9t\xe9.udt\r\n";
    put(original);
    {
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadString(QStringLiteral("TEST"), QStringLiteral("User"), {}), QStringLiteral("été.udt"));
    }
    EXPECT_EQ(get(), original); // nothing changed, nothing written
    {
        TIniFile ini(path);
        ini.WriteString(QStringLiteral("zorvek"), QStringLiteral("MAIN"), QStringLiteral("other.dct"));
        ini.WriteInteger(QStringLiteral("ZORVEK"), QStringLiteral("Options"), 5);
        ini.WriteBool(QStringLiteral("New"), QStringLiteral("On"), true);
    }
    EXPECT_EQ(get(), QByteArray("; speller\r\n[ZORVEK]\r\nMain=other.dct\r\nOptions=5\r\n\r\n[TEST]\r\n"
                                "User=\xe9t\xe9.udt\r\n[New]\r\nOn=1\r\n"));
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey)
{
    put("[A]\nx=1\ny=2\n[B]\nz=3\n");
    {
        TIniFile ini(path);
        ini.EraseSection(QStringLiteral("b"));
        ini.DeleteKey(QStringLiteral("a"), QStringLiteral("X"));
        EXPECT_FALSE(ini.SectionExists(QStringLiteral("B")));
        EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("A")), QStringList{QStringLiteral("y=2")});
    }
    EXPECT_EQ(get(), QByteArray("[A]\ny=2\n"));
}

TEST_F(IniFileTest, MissingFileIsEmptyAndCreatedOnWrite)
{
    TIniFile ini(path);
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(get(), QByteArray("[S]\nk=v\n"));
}

} // namespace
