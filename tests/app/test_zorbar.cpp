// The toolbar layout file: the 8,000-byte record byte for byte, refused records, reading a file
// with bad records among good ones, and the atomic rewrite.
#include "mainwin/zorbar.h"

#include "common/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

// Little-endian 32-bit integer written by hand at an offset.
void le(QByteArray &b, int offset, std::uint32_t v)
{
    // Byte i takes bits 8*i to 8*i+7, lowest byte first, so 1 is written as 01 00 00 00 and the -3
    // of a left, passed as 0xFFFFFFFD, as FD FF FF FF.
    for (int i = 0; i < 4; ++i)
        b[offset + i] = char((v >> (8 * i)) & 0xFF);
}

void text(QByteArray &b, int offset, const char *s)
{
    // Copies the characters but not the terminating NUL; the terminator comes from the buffer
    // being zero-filled at that offset already, so this only suits a zeroed buffer or a field that
    // already holds a longer NUL-ended text.
    for (int i = 0; s[i]; ++i)
        b[offset + i] = s[i];
}

// Controls are given as hint, width, height, left, top and glyph count, as the golden bytes place
// them. Visible false and CaptionDefault true are the reverse of what an untouched record encodes,
// so both flags are checked with values other than their defaults.
TTBRec twoControls()
{
    TTBRec r;
    r.Name = "My_Bar2";
    r.Controls = {
        {"Save current file", 24, 22, 4, 5, 2},
        {"Spacer", 12, 12, -3, 10, 0},
    };
    r.Visible = false;
    r.CaptionDefault = true;
    return r;
}

TEST(ZorBarRecord, GoldenBytes)
{
    // Built from the format's table, not from the codec's constants.
    QByteArray want(8000, '\0');
    // The record's slots: a 104-byte name, the control count minus one at 104, 111 hints of 51
    // bytes from 108 ending at 5769, five arrays of 111 32-bit values at 5772, 6216, 6660, 7104
    // and 7548 (444 bytes apart), a visibility byte at 7992 and the caption flag at 7996, 8000
    // bytes in all.
    text(want, 0, "My_Bar2");
    le(want, 104, 1); // two controls
    text(want, 108, "Save current file");
    text(want, 108 + 51, "Spacer");
    le(want, 5772, 24), le(want, 5776, 12);          // widths
    le(want, 6216, 22), le(want, 6220, 12);          // heights
    le(want, 6660, 4), le(want, 6664, 0xFFFFFFFDu); // lefts, -3
    le(want, 7104, 2), le(want, 7108, 0);           // glyph counts
    le(want, 7548, 5), le(want, 7552, 10);          // tops
    want[7992] = 0;                                 // hidden
    le(want, 7996, 1);                              // caption shown

    // The loop compares byte by byte, so a failure stops at the first differing offset and names
    // it.
    const std::optional<QByteArray> got = EncodeTBRec(twoControls());
    ASSERT_TRUE(got);
    ASSERT_EQ(got->size(), 8000);
    for (int i = 0; i < 8000; ++i)
        ASSERT_EQ(quint8(got->at(i)), quint8(want[i])) << "byte " << i;
    // Decoding the hand-built bytes must give the same record back, so the decoder is checked
    // against the table too, not only against the encoder.
    EXPECT_EQ(DecodeTBRec(want), twoControls());
}

TEST(ZorBarRecord, EmptyToolbarStoresCountMinusOneAndRoundTrips)
{
    TTBRec r;
    r.Name = "Empty";
    r.CaptionDefault = false;
    const std::optional<QByteArray> got = EncodeTBRec(r);
    ASSERT_TRUE(got);
    // With no controls the stored count is -1, all four bytes 0xFF.
    EXPECT_EQ(got->mid(104, 4), QByteArray("\xFF\xFF\xFF\xFF", 4));
    // A record left with its default visibility writes 1 in the visibility byte, and
    // CaptionDefault false writes four zero bytes.
    EXPECT_EQ(quint8(got->at(7992)), 1);
    EXPECT_EQ(got->mid(7996, 4), QByteArray(4, '\0'));
    EXPECT_EQ(DecodeTBRec(*got), r);

    // A full toolbar of 111 controls with the longest hint and name.
    TTBRec full;
    // 103 characters fill the 104-byte name field and leave one byte for its NUL; the 50-character
    // hints fill their 51-byte slots in the same way, and 111 controls fill every array.
    full.Name = QByteArray(103, 'N');
    // Lefts run from 0 to 110 * 27 = 2970, so each control holds a different value and a slot
    // written in the wrong place would show in the round trip.
    for (int i = 0; i < 111; ++i)
        full.Controls << TTBControl{QByteArray(50, char('a' + i % 26)), 24, 22, i * 27, 5, 2};
    const std::optional<QByteArray> bytes = EncodeTBRec(full);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(DecodeTBRec(*bytes), full);
}

// Each case starts from twoControls and breaks one rule: a 112th control has no slot, a
// 51-character hint or 104-character name leaves no room for the NUL, an empty hint or one holding
// a NUL would not decode to the same record, and a name must be an identifier.
TEST(ZorBarRecord, RecordsThatDoNotFitAreRefused)
{
    using Edit = std::function<void(TTBRec &)>;
    struct Case {
        const char *name;
        Edit edit;
    } cases[] = {
        {"112 controls", [](TTBRec &r) { r.Controls = QList<TTBControl>(112, {"Spacer", 12, 12, 0, 0, 0}); }},
        {"a hint of 51 characters", [](TTBRec &r) { r.Controls[0].Hint = QByteArray(51, 'h'); }},
        {"an empty hint", [](TTBRec &r) { r.Controls[0].Hint.clear(); }},
        {"a NUL in a hint", [](TTBRec &r) { r.Controls[0].Hint = QByteArray("Sa\0ve", 5); }},
        {"a name of 104 characters", [](TTBRec &r) { r.Name = QByteArray(104, 'n'); }},
        {"an empty name", [](TTBRec &r) { r.Name.clear(); }},
        {"a name with a blank", [](TTBRec &r) { r.Name = "My Bar"; }},
        {"a name leaving its key", [](TTBRec &r) { r.Name = "..\\Evil"; }},
        {"a name beginning with a digit", [](TTBRec &r) { r.Name = "2Bar"; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TTBRec r = twoControls();
        c.edit(r);
        // The validator and the encoder must agree: a record that gets an error text is never
        // encoded.
        EXPECT_FALSE(TBRecError(r).isEmpty());
        EXPECT_FALSE(EncodeTBRec(r));
    }
}

TEST(ZorBarRecord, UnsoundBytesAreNotDecoded)
{
    using Edit = std::function<void(QByteArray &)>;
    struct Case {
        const char *name;
        Edit edit;
    } cases[] = {
        {"count past the arrays", [](QByteArray &b) { le(b, 104, 111); }},
        {"a huge count", [](QByteArray &b) { le(b, 104, 0x7FFFFFFF); }},
        {"a count below -1", [](QByteArray &b) { le(b, 104, 0xFFFFFFFEu); }},
        {"a name without its NUL", [](QByteArray &b) { b.replace(0, 104, QByteArray(104, 'A')); }},
        {"a name that is no identifier", [](QByteArray &b) { text(b, 0, "My.Bar"); }},
        {"a hint without its NUL", [](QByteArray &b) { b.replace(108, 51, QByteArray(51, 'h')); }},
        {"one byte short", [](QByteArray &b) { b.chop(1); }},
        // Could not be written back: an empty hint (found by fuzzing).
        {"an empty hint", [](QByteArray &b) { b.replace(108, 51, QByteArray(51, '\0')); }},
    };
    // Each case damages a copy of good bytes in one place: 111 at offset 104 means 112 controls,
    // one past the slots; 0xFFFFFFFE is -2; a name or hint filled to its last byte has no NUL; an
    // all-zero hint slot is an empty hint, which the encoder refuses.
    const QByteArray good = *EncodeTBRec(twoControls());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray b = good;
        c.edit(b);
        QString why;
        // A refusal must also give its reason through the out-parameter, not only an empty
        // optional.
        EXPECT_FALSE(DecodeTBRec(b, &why));
        EXPECT_FALSE(why.isEmpty());
    }
}

class LayoutFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // The path is only named here; the file exists only once put or ReadLayoutFile makes it.
    QString file = dir.filePath(QStringLiteral("ZorBar.dat"));

    TTBRec named(const char *name)
    {
        TTBRec r = twoControls();
        r.Name = name;
        return r;
    }
    void put(const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

TEST_F(LayoutFileTest, AMissingFileIsCreatedEmpty)
{
    const TLayoutFileRead read = ReadLayoutFile(file);
    EXPECT_TRUE(read.Created);
    EXPECT_TRUE(read.Records.isEmpty());
    // A missing file is made as an empty file, which holds zero records.
    EXPECT_EQ(QFileInfo(file).size(), 0);
    // The second read finds the file the first one made, so Created reports only a real creation.
    EXPECT_FALSE(ReadLayoutFile(file).Created);
}

TEST_F(LayoutFileTest, BadRecordsAreSkippedAndTheRestKept)
{
    // The file holds six 8,000-byte records and a 10-byte tail: First, a count of 500 far past the
    // arrays, a name with a blank, FIRST, the fixed toolbar's name, and Fourth.
    QByteArray overCount = *EncodeTBRec(named("Second"));
    le(overCount, 104, 500);
    QByteArray badName = *EncodeTBRec(named("Third"));
    text(badName, 0, "Th rd");
    put(*EncodeTBRec(named("First")) + overCount + badName + *EncodeTBRec(named("FIRST"))
        + *EncodeTBRec(named("default")) + *EncodeTBRec(named("Fourth")) + QByteArray(10, 'x'));

    const TLayoutFileRead read = ReadLayoutFile(file);
    // Only First and Fourth survive, in file order; each bad record is skipped at its own 8,000
    // bytes, so Fourth is still found at its record boundary.
    ASSERT_EQ(read.Records.size(), 2);
    EXPECT_EQ(read.Records[0].Name, "First");
    EXPECT_EQ(read.Records[1].Name, "Fourth");
    // the count, the name, the second "first", the fixed toolbar's name, the tail
    EXPECT_EQ(read.Skipped.size(), 5) << read.Skipped.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LayoutFileTest, WritingReplacesTheFileWholeOrNotAtAll)
{
    const QList<TTBRec> records{named("One"), named("Two")};
    EXPECT_EQ(WriteLayoutFile(file, records), QString());
    // Two records give exactly 2 * 8000 bytes, with nothing before or between them.
    EXPECT_EQ(QFileInfo(file).size(), 16000);
    EXPECT_EQ(ReadLayoutFile(file).Records, records);

    TTBRec tooLong = named("Three");
    tooLong.Controls[1].Hint = QByteArray(60, 'x');
    // One record that cannot be encoded, with a 60-character hint, refuses the whole write, and
    // the returned text says why.
    EXPECT_NE(WriteLayoutFile(file, {named("Four"), tooLong}), QString());
    // The refused write leaves the earlier file as it was, not partly rewritten with Four.
    EXPECT_EQ(ReadLayoutFile(file).Records, records);

    // A folder that takes no new file: a file that cannot be rewritten either keeps its records
    // and the write says why; a file that can is rewritten in place, whole.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    // With the file read-only too, neither a new file beside it nor an in-place rewrite is
    // possible.
    QFile::setPermissions(file, QFile::ReadOwner);
    RunUnprivileged({dir.path()}, [&] {
        EXPECT_NE(WriteLayoutFile(file, {named("Five")}), QString());
        EXPECT_EQ(ReadLayoutFile(file).Records, records);
        // Only the file becomes writable; the folder still takes no new entry, so this write can
        // only go in place.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(WriteLayoutFile(file, {named("Six")}), QString());
    });
    // Write permission on the folder comes back before the checks below and before QTemporaryDir
    // removes the folder, which needs it to delete entries.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(ReadLayoutFile(file).Records, QList<TTBRec>{named("Six")});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ZorBar.dat")}); // no copy left
}

} // namespace
