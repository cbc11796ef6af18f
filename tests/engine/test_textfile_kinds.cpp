// Detection of a file's line-ending kind from its first bytes.
#include "engine/filekinds.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// n copies of c, by default x, used to place a chosen byte at an exact offset.
QByteArray filled(qsizetype n, char c = 'x') { return QByteArray(n, c); }

struct KindCase
{
    const char *name;
    QByteArray bytes;
    TFileKind kind;
};

class DetectKindTest : public testing::TestWithParam<KindCase>
{
};

TEST_P(DetectKindTest, DecidesFromTheFirstBytes)
{
    EXPECT_EQ(DetectKind(GetParam().bytes), GetParam().kind) << GetParam().name;
}

// A NUL inside the first 255 bytes means binary (offset 254 yes, 255 no), while line ends count
// only within the first 1024 bytes (an LF at 1023 gives Unix, at 1024 it is not seen); with no
// line end seen, or CR and LF apart, the kind is Dos.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DetectKindTest,
    testing::Values(
        KindCase{"empty", {}, TFileKind::Dos},
        KindCase{"no line end", "abc", TFileKind::Dos},
        KindCase{"crlf", "a\r\nb", TFileKind::Dos},
        KindCase{"lf", "a\nb", TFileKind::Unix},
        KindCase{"cr", "a\rb", TFileKind::Mac},
        KindCase{"cr and lf apart", "a\rb\nc", TFileKind::Dos},
        KindCase{"nul at 254", filled(254) + QByteArray(1, '\0') + "\r\n", TFileKind::Binary},
        KindCase{"nul at 0 of a short file", QByteArray("\0ab", 3), TFileKind::Binary},
        KindCase{"nul at 255 is past the binary prefix", filled(255) + QByteArray(1, '\0'), TFileKind::Dos},
        KindCase{"nul at 300 then crlf", filled(300) + QByteArray(1, '\0') + "a\r\nb", TFileKind::Dos},
        KindCase{"lf before a nul at 300", "a\n" + filled(298) + QByteArray(1, '\0') + "\r\n", TFileKind::Unix},
        KindCase{"line end only after 1024 bytes", filled(1024) + "\n", TFileKind::Dos},
        KindCase{"lf at 1023", filled(1023) + "\n", TFileKind::Unix}),
    [](const testing::TestParamInfo<KindCase> &info) {
        // Test names allow only letters, digits and underscores, so every other character becomes
        // '_'; the cast keeps a negative char away from isalnum.
        std::string s = info.param.name;
        for (char &c : s)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return s;
    });

// Each kind has its caption tag, the bytes it writes as a line end (none for Binary) and an image
// index from 0 to 3.
TEST(FileKind, TagsLineEndsAndImages)
{
    const struct
    {
        TFileKind kind;
        const char *tag;
        QByteArray end;
        int image;
    } rows[] = {
        {TFileKind::Dos, " [DOS] ", "\r\n", 0},
        {TFileKind::Mac, " [MAC] ", "\r", 1},
        {TFileKind::Unix, " [UNIX] ", "\n", 2},
        {TFileKind::Binary, " [BINARY] ", "", 3},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(KindTag(r.kind), QString::fromLatin1(r.tag));
        EXPECT_EQ(KindLineEnd(r.kind), r.end);
        EXPECT_EQ(KindImageIndex(r.kind), r.image);
    }
}

// The file is 2001 bytes with its only LF at offset 2000, beyond the first 1024, so the probe
// reports Dos; the read-only bit follows the file's permissions, and a missing file throws.
TEST(FileKind, ProbeReadsSizeKindAndReadOnlyBit)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("a.txt");
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(filled(2000) + "\n");
    f.close();
    TFileProbe p = ProbeFile(name);
    EXPECT_EQ(p.Size, 2001);
    EXPECT_EQ(p.Kind, TFileKind::Dos); // the LF lies beyond the bytes looked at
    EXPECT_FALSE(p.ReadOnlyAttr);
    QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_TRUE(ProbeFile(name).ReadOnlyAttr);
    EXPECT_THROW(ProbeFile(dir.filePath("missing.txt")), ETextFileError);
}

} // namespace
