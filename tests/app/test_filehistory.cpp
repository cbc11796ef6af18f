// The file-history file: line format, bad lines, the limit of 100, duplicates, atomic rewrites,
// and the list date texts it shares with the tool windows.
#include "tools/filehistory.h"
#include "components/listdates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// An unopenable or missing file gives an empty array, so callers cannot tell a missing history
// file from an empty one.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates any earlier content. The ASSERT inside this void helper returns only from
// the helper, so the calling test keeps running after a failed open.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Fifteen TAB-separated fields, in the index order the refusal table uses: 0 path, 1 kind, 2 tab
// type, 3 size, 4 created, 5 closed, 6 wrap column, 7 to 9 three T/F flags, 10 font, 11 tab size,
// 12 ten marker triples (flag, line, column: thirty values), 13 caret line, 14 caret column. There
// is no line terminator.
const QByteArray GoodLine =
    "/home/ann/text/notes.txt\tUNIX\t1\t1234\t03/07/1998 02:05:09 PM\t12/31/2001 11:59:58 PM\t72\tT\tF\tT\t"
    "Courier New,clWindowText,10,f,b\t4\tT,3,7,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,T,120,1\t15\t9";

// A valid line for `path` closed at the given time.
TFileHistoryLine lineFor(const QString &path, const QByteArray &closed = "01/01/2020 10:00:00 AM")
{
    // Only path, font and closing time are set. Created keeps its default, which ToLine writes as
    // "(unknown)", and the other defaults must pass ToLine's checks. The font ends in an empty
    // style part.
    TFileHistoryLine l;
    l.FName = path;
    l.FontAttr = "Courier New,clBlack,10,f,";
    l.TimeDate = closed;
    return l;
}

// "mm/dd/yyyy hh:mm:ss AM" for minute n after 2020-01-01 00:00, so later n is closed later.
QByteArray closedAt(int n)
{
    // Worked values: n = 0 gives "01/01/2020 12:00:00 AM", n = 720 gives "01/01/2020 12:00:00 PM",
    // and n = 781 gives "01/01/2020 01:01:00 PM".
    return ListDates::FormatListDate(QDateTime(QDate(2020, 1, 1), QTime(0, 0)).addSecs(qint64(n) * 60));
}

// `dir` is declared before `history`, so the temporary folder exists when `history` is built from
// a path inside it. Each test gets a fresh folder and no history file until something writes one.
class FileHistoryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString historyPath() const { return dir.filePath("zorvekfilehistory.ft"); }
    TFileHistory history{dir.filePath("zorvekfilehistory.ft")};

    // The docs folder is never created for these paths. Lines about them are stored and matched
    // without the files existing.
    QString doc(int i) const { return dir.filePath(QString("docs/file%1.txt").arg(i)); }

    // Fills the file with `n` lines, file i closed at minute `order(i)`.
    void fill(int n, const std::function<int(int)> &order = [](int i) { return i; })
    {
        // WriteAll replaces the whole file, so every call to fill starts from exactly `n` lines in
        // index order.
        QList<TFileHistoryLine> lines;
        for (int i = 0; i < n; ++i)
            lines.append(lineFor(doc(i), closedAt(order(i))));
        ASSERT_TRUE(history.WriteAll(lines));
    }

    QStringList paths() const
    {
        // EXPECT, not ASSERT, because gtest's ASSERT needs a void function. A failed Load shows up
        // as a failure and an empty list.
        QList<TFileHistoryLine> lines;
        EXPECT_TRUE(history.Load(lines));
        QStringList out;
        for (const auto &l : lines)
            out << l.FName;
        return out;
    }
};

} // namespace

// ---- one line ----------------------------------------------------------------------------------

TEST(FileHistoryLine, ReadsEveryFieldAndWritesTheSameTextBack)
{
    // Parse accepts a trailing CR, which a CRLF file leaves on each line once it is split at LF.
    const auto l = TFileHistoryLine::Parse(GoodLine + "\r");
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(l->FName, "/home/ann/text/notes.txt");
    EXPECT_EQ(l->FileType, "UNIX");
    EXPECT_EQ(l->TType, 1);
    EXPECT_EQ(l->FileSize, 1234);
    EXPECT_EQ(l->Created, "03/07/1998 02:05:09 PM");
    EXPECT_EQ(l->TimeDate, "12/31/2001 11:59:58 PM");
    EXPECT_EQ(l->WrapCol, 72);
    EXPECT_TRUE(l->WrapOn);
    EXPECT_FALSE(l->WrapWindow);
    EXPECT_TRUE(l->IndentOn);
    EXPECT_EQ(l->FontAttr, "Courier New,clWindowText,10,f,b");
    EXPECT_EQ(l->TSize, 4);
    // A marker compares as the triple {Set, line, column}. Only slots 0 and 9 are set in GoodLine.
    EXPECT_EQ(l->Markers[0], (THistoryMarker{true, 3, 7}));
    for (int i = 1; i < 9; ++i)
        EXPECT_FALSE(l->Markers[i].Set) << i;
    EXPECT_EQ(l->Markers[9], (THistoryMarker{true, 120, 1}));
    EXPECT_EQ(l->CursLine, 15);
    EXPECT_EQ(l->CursCol, 9);

    // ToLine reproduces the parsed text byte for byte and without the CR.
    EXPECT_EQ(l->ToLine(), GoodLine);
}

TEST(FileHistoryLine, WrittenFormsOfFontsMarkersAndUnknownDates)
{
    // MakeFontAttr writes face, colour, size and pitch letter, then one letter per true style flag
    // in the order b, i, u, s. With no styles it ends in a bare comma.
    TFileHistoryLine l = lineFor("/a/b.txt");
    l.FontAttr = TFileHistoryLine::MakeFontAttr("Arial", "clBlack", 10, 'v', false, false, false, false);
    EXPECT_EQ(l.FontAttr, "Arial,clBlack,10,v,");
    EXPECT_EQ(TFileHistoryLine::MakeFontAttr("Courier New", "clWindowText", 10, 'f', true, true, true, true),
              "Courier New,clWindowText,10,f,bius");

    const auto text = l.ToLine();
    ASSERT_TRUE(text.has_value());
    const auto fields = TFileHistoryLine::SplitFields(*text);
    ASSERT_EQ(fields.size(), 15);
    // Field 4 is the creation date, which lineFor leaves unset.
    EXPECT_EQ(fields[4], "(unknown)");
    EXPECT_EQ(fields[10], "Arial,clBlack,10,v,");
    // Ten unset markers are written as thirty values, so the field has 29 commas.
    EXPECT_EQ(fields[12].toByteArray().count(','), 29);
    EXPECT_EQ(fields[12], "F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0");

    // A marker the editor reports at line or column 0 is written as unset.
    l.Markers[2] = {true, 0, 5};
    l.Markers[3] = {true, 4, 0};
    l.Markers[4] = {true, 8, 2};
    const auto back = TFileHistoryLine::Parse(*l.ToLine());
    ASSERT_TRUE(back.has_value());
    EXPECT_FALSE(back->Markers[2].Set);
    EXPECT_FALSE(back->Markers[3].Set);
    EXPECT_EQ(back->Markers[4], (THistoryMarker{true, 8, 2}));
}

TEST(FileHistoryLine, LongFaceNameIsCutAndKeepsItsComma)
{
    // The face is cut to 31 characters whether FontAttr is set directly or built, and the comma
    // after the face stays. A face of 40 'W' characters therefore comes back as 31.
    struct Case {
        int faceLength;
        int keptLength;
        bool built; // through MakeFontAttr, else set directly
    } cases[] = {
        {31, 31, false}, {32, 31, false}, {40, 31, false}, {40, 31, true}, {5, 5, true},
    };
    for (const Case &c : cases) {
        const QByteArray face(c.faceLength, 'W');
        TFileHistoryLine l = lineFor("/a/b.txt");
        // The built form passes italic as true, so both branches end in ",v,i" and share one
        // expected value.
        l.FontAttr = c.built ? TFileHistoryLine::MakeFontAttr(face, "clBlack", 12, 'v', false, true, false, false)
                             : face + ",clBlack,12,v,i";
        const auto text = l.ToLine();
        ASSERT_TRUE(text.has_value()) << c.faceLength;
        const auto back = TFileHistoryLine::Parse(*text);
        ASSERT_TRUE(back.has_value()) << c.faceLength;
        EXPECT_EQ(back->FontAttr, QByteArray(c.keptLength, 'W') + ",clBlack,12,v,i") << c.faceLength;
    }
}

TEST(FileHistoryLine, BadLinesAreRefused)
{
    // Each case replaces one field of a good line (or mangles the line), by field index.
    struct Case {
        const char *what;
        // A field of -1 means `text` is the entire line. Otherwise `text` replaces that field of
        // GoodLine.
        int field; // -1: the whole line is `text`
        QByteArray text;
    } cases[] = {
        {"tab size 0", 11, "0"},
        {"tab size above a byte", 11, "256"},
        {"wrap column 0", 6, "0"},
        {"font size 0", 10, "Arial,clBlack,0,v,"},
        {"font size not a number", 10, "Arial,clBlack,ten,v,"},
        {"font with three commas", 10, "Arial,clBlack,10"},
        {"font without a face", 10, ",clBlack,10,v,"},
        {"tab type 3", 2, "3"},
        {"negative size", 3, "-5"},
        {"size with a blank", 3, " 5"},
        {"size too large", 3, "99999999999999999999"},
        {"19 digits past the 64-bit limit", 3, "9999999999999999999"},
        {"caret line 0", 13, "0"},
        {"caret column overflows", 14, "2147483648"},
        {"unknown kind", 1, "dos"},
        {"relative path", 0, "text/notes.txt"},
        {"date with dots", 4, "03.07.1998 14:05:09"},
        {"date with hour 13", 5, "12/31/2001 13:59:58 PM"},
        {"date of 30 February", 5, "02/30/2001 11:59:58 PM"},
        {"29 marker values", 12, "F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0"},
        {"set marker at line 0", 12, "T,0,7,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0"},
        {"marker flag X", 12, "X,1,1,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0"},
        {"14 fields", -1, GoodLine.left(GoodLine.lastIndexOf('\t'))},
        {"16 fields", -1, GoodLine + "\t1"},
        {"empty field (two TABs)", 7, ""},
        {"empty line", -1, ""},
    };
    for (const Case &c : cases) {
        // A field index splits GoodLine at TABs, swaps the one field and joins the line again. An
        // empty replacement, as in the field-7 case, leaves two adjacent TABs.
        QByteArray line = c.text;
        if (c.field >= 0) {
            QList<QByteArray> f = GoodLine.split('\t');
            f[c.field] = c.text;
            line = f.join('\t');
        }
        EXPECT_FALSE(TFileHistoryLine::Parse(line).has_value()) << c.what;
    }
    // The unmodified line still parses, so each refusal above comes from its one edit.
    EXPECT_TRUE(TFileHistoryLine::Parse(GoodLine).has_value());
}

TEST(FileHistoryLine, LinesThatWouldBreakTheFileAreNotWritten)
{
    // ToLine returns no text when a path or font would add a field or line break, or when path or
    // font is empty, so such a line never reaches the file.
    struct Case {
        const char *what;
        QString path;
        QByteArray font;
    } cases[] = {
        {"TAB in path", "/a/b\tc.txt", "Arial,clBlack,10,v,"},
        {"CR in path", "/a/b\rc.txt", "Arial,clBlack,10,v,"},
        {"LF in path", "/a/b\nc.txt", "Arial,clBlack,10,v,"},
        {"empty path", "", "Arial,clBlack,10,v,"},
        {"TAB in font", "/a/b.txt", "Ar\tial,clBlack,10,v,"},
        {"empty font", "/a/b.txt", ""},
    };
    for (const Case &c : cases) {
        TFileHistoryLine l = lineFor(c.path);
        l.FontAttr = c.font;
        EXPECT_FALSE(l.ToLine().has_value()) << c.what;
    }
    TFileHistoryLine bad = lineFor("/a/b.txt");
    // The unary plus turns each captureless lambda into a plain function pointer, so all three
    // share one type in the initializer list.
    for (auto set : {+[](TFileHistoryLine &l) { l.TSize = 0; }, +[](TFileHistoryLine &l) { l.WrapCol = 0; },
                     +[](TFileHistoryLine &l) { l.TimeDate = "yesterday"; }}) {
        // Each setter works on a fresh copy, so only one value is invalid per check: tab size 0,
        // wrap column 0, or a closing time that is not a list date.
        TFileHistoryLine l = bad;
        set(l);
        EXPECT_FALSE(l.ToLine().has_value());
    }
}

// ---- the file ------------------------------------------------------------------------------------

TEST_F(FileHistoryTest, LinesAreWrittenWithCrLfAndReadBack)
{
    // GoodLine is known to parse, so the optional is dereferenced without a check.
    TFileHistoryLine a = *TFileHistoryLine::Parse(GoodLine);
    a.FName = doc(1);
    ASSERT_TRUE(history.AddToFile(a));
    ASSERT_TRUE(history.AddToFile(lineFor(doc(2))));

    const QByteArray bytes = readBytes(historyPath());
    // Two lines give two CRLF pairs, and because the LF count matches, no LF appears without a CR.
    EXPECT_EQ(bytes.count("\r\n"), 2);
    EXPECT_EQ(bytes.count('\n'), 2);
    EXPECT_TRUE(bytes.endsWith("\r\n"));

    QList<TFileHistoryLine> lines;
    ASSERT_TRUE(history.Load(lines));
    ASSERT_EQ(lines.size(), 2);
    // Load returns lines in file order, and full equality shows every field survives the write and
    // the read.
    EXPECT_EQ(lines[0], a);
    EXPECT_EQ(lines[1], lineFor(doc(2)));
}

TEST_F(FileHistoryTest, BadLinesAreSkippedAndTheRestRead)
{
    // The file holds five lines: a good line, a line with tab size 0, "garbage", an empty line,
    // and a good line that ends in LF only.
    QByteArray bytes = GoodLine + "\r\n";
    bytes += "/x/tabs.txt\tDOS\t0\t10\t(unknown)\t(unknown)\t80\tF\tF\tF\tArial,clBlack,10,v,\t0\t"
             "F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0\t1\t1\r\n"; // tab size 0
    bytes += "garbage\r\n\r\n";
    bytes += QByteArray(GoodLine).replace("/home/ann/text/notes.txt", "/home/ann/b.txt") + "\n"; // LF only
    writeBytes(historyPath(), bytes);

    QList<TFileHistoryLine> lines;
    int skipped = -1;
    ASSERT_TRUE(history.Load(lines, &skipped));
    // Only the tab-size-0 line and "garbage" count as skipped. The empty line is not counted, and
    // the LF-only line is read.
    EXPECT_EQ(skipped, 2);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].FName, "/home/ann/text/notes.txt");
    EXPECT_EQ(lines[1].FName, "/home/ann/b.txt");

    // A file whose only line is bad has nothing to apply.
    QList<TFileHistoryLine> mine;
    // LinesOf succeeds with an empty list when the file's only line cannot be read.
    ASSERT_TRUE(history.LinesOf("/x/tabs.txt", mine));
    EXPECT_TRUE(mine.isEmpty());

    // Rewrites keep lines they cannot read (they belong to nobody they are told about).
    ASSERT_TRUE(history.DeleteFromFile("/home/ann/b.txt"));
    // DeleteFromFile copies lines it cannot parse back into the file unchanged.
    EXPECT_TRUE(readBytes(historyPath()).contains("garbage\r\n"));
}

TEST_F(FileHistoryTest, DuplicatesOfOneFile)
{
    // Two lines for doc(1) with doc(2) between them, told apart by tab size.
    TFileHistoryLine first = lineFor(doc(1), closedAt(1));
    first.TSize = 2;
    TFileHistoryLine second = lineFor(doc(1), closedAt(3));
    second.TSize = 6;
    ASSERT_TRUE(history.WriteAll({first, lineFor(doc(2), closedAt(2)), second}));

    // Both lines apply, in file order, the later last.
    QList<TFileHistoryLine> mine;
    ASSERT_TRUE(history.LinesOf(doc(1), mine));
    ASSERT_EQ(mine.size(), 2);
    EXPECT_EQ(mine[0].TSize, 2);
    EXPECT_EQ(mine[1].TSize, 6);

    // Recording the file again leaves exactly one line for it, at the end.
    TFileHistoryLine now = lineFor(doc(1), closedAt(4));
    now.TSize = 3;
    // Record removes every earlier line of doc(1) and appends the new one, so doc(1) moves behind
    // doc(2).
    ASSERT_TRUE(history.Record(now));
    EXPECT_EQ(paths(), QStringList({doc(2), doc(1)}));
    ASSERT_TRUE(history.LinesOf(doc(1), mine));
    ASSERT_EQ(mine.size(), 1);
    EXPECT_EQ(mine[0].TSize, 3);

    // Deleting removes every line of the file.
    ASSERT_TRUE(history.WriteAll({first, second, lineFor(doc(2))}));
    ASSERT_TRUE(history.DeleteFromFile(doc(1)));
    EXPECT_EQ(paths(), QStringList({doc(2)}));
}

TEST_F(FileHistoryTest, PathsMatchAsTheFileSystemHasThem)
{
    // The two paths differ only in letter case and neither file exists. The path is stored as
    // QFile::encodeName bytes.
    const QString upper = dir.filePath("docs/Notes.TXT");
    const QString lower = dir.filePath("docs/notes.txt");
    ASSERT_TRUE(history.WriteAll({lineFor(upper), lineFor(lower)}));
    EXPECT_TRUE(readBytes(historyPath()).contains(QFile::encodeName(upper)));

    QList<TFileHistoryLine> mine;
    ASSERT_TRUE(history.LinesOf(upper, mine));
    ASSERT_EQ(mine.size(), 1);
    EXPECT_EQ(mine[0].FName, upper);

    // The same file named through "." and ".." is the same file.
    ASSERT_TRUE(history.LinesOf(dir.filePath("docs/./sub/../Notes.TXT"), mine));
    EXPECT_EQ(mine.size(), 1);

    // Deleting the lower-case name leaves the upper-case line, so matching keeps case.
    ASSERT_TRUE(history.DeleteFromFile(lower));
    EXPECT_EQ(paths(), QStringList({upper}));
}

TEST_F(FileHistoryTest, ConvertedLowerCaseLinesApplyToTheFileTheyName)
{
    // The converter writes older versions' lines lower-cased; the file has capitals.
    enum Spelling { WholePathLowered, OtherFile, LinkToTheFile };
    struct Case {
        const char *what;
        Spelling spelling;    // what the converted line's own spelling is on disk
        bool exactLine;       // the editor's own line for the file stands after it
        int expectTSize;      // the tab size applied on open, 0: no line applies
        bool convertedStays;  // the converted line is still there after the file is recorded
    } cases[] = {
        {"only a converted line applies", WholePathLowered, false, 3, false},
        {"the exact line wins over the converted one", WholePathLowered, true, 5, false},
        {"a lower-case file of its own keeps its line", OtherFile, false, 0, true},
        {"a lower-case name that reaches the same file", LinkToTheFile, false, 3, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its files under its own root. The history file is shared, but WriteAll
        // replaces it on every pass.
        QTemporaryDir root;
        const QString real = root.filePath("Docs/Notes.TXT");
        ASSERT_TRUE(QDir().mkpath(root.filePath("Docs")));
        writeBytes(real, "text\r\n");
        // toLower lowers the whole path, including the temporary root, so the WholePathLowered
        // spelling names nothing on disk.
        QString spelled = real.toLower();
        if (c.spelling != WholePathLowered) {
            // For the other two spellings only the last name is lowered. It becomes a separate
            // file with its own content, or a symbolic link to the real file.
            spelled = root.filePath("Docs/notes.txt");
            if (c.spelling == OtherFile)
                writeBytes(spelled, "other\r\n");
            else
                ASSERT_TRUE(QFile::link(real, spelled));
        }
        TFileHistoryLine converted = lineFor(spelled, closedAt(1));
        converted.TSize = 3;
        // doc(1), closed earlier, stands first and must survive every Record below.
        QList<TFileHistoryLine> lines{lineFor(doc(1), closedAt(2)), converted};
        if (c.exactLine) {
            TFileHistoryLine own = lineFor(real, closedAt(3));
            own.TSize = 5;
            lines << own;
        }
        ASSERT_TRUE(history.WriteAll(lines));

        QList<TFileHistoryLine> mine;
        ASSERT_TRUE(history.LinesOf(real, mine));
        // An expected tab size of 0 means no line applies to the real file.
        if (c.expectTSize == 0) {
            EXPECT_TRUE(mine.isEmpty());
        } else {
            ASSERT_EQ(mine.size(), 1);
            EXPECT_EQ(mine[0].TSize, c.expectTSize);
        }

        // Closing the file records it once; a converted line for it goes with its old lines.
        ASSERT_TRUE(history.Record(lineFor(real, closedAt(4))));
        const QStringList now = paths();
        EXPECT_EQ(now.count(real), 1);
        EXPECT_EQ(now.contains(spelled), c.convertedStays);
        EXPECT_TRUE(now.contains(doc(1)));
    }
}

TEST_F(FileHistoryTest, LimitKeepsOneHundred)
{
    struct Case {
        const char *what;
        // Each case fills doc(0) to doc(n-1) with doc(i) closed at minute i, so doc(0) is the
        // oldest.
        int lines;        // lines in the file before closing
        int closing;      // index of the file closed, or -1 for a file not yet tracked
        int expectLines;  // lines afterwards
        int expectDropped; // index dropped for the limit, or -1
    } cases[] = {
        {"new file at 100 drops the oldest", 100, -1, 100, 0},
        {"tracked file at 100 drops only its own line", 100, 57, 100, -1},
        {"new file at 99 drops nothing", 99, -1, 100, -1},
        {"more than 100 (converted) is not shortened", 120, -1, 121, -1},
    };
    for (const Case &c : cases) {
        fill(c.lines);
        const QString closing = c.closing >= 0 ? doc(c.closing) : dir.filePath("docs/new.txt");
        // The value starts as "unchanged" so the checks below prove Record clears it to empty when
        // nothing is dropped.
        QString dropped = "unchanged";
        // Minute 100000 is later than every filled line, so the recorded file is newest.
        ASSERT_TRUE(history.Record(lineFor(closing, closedAt(100000)), &dropped)) << c.what;
        const QStringList now = paths();
        EXPECT_EQ(now.size(), c.expectLines) << c.what;
        // In every case the closed file ends up last and only once. That holds even when it was
        // tracked at index 57, where replacing its own line keeps the count at 100 without a drop.
        EXPECT_EQ(now.last(), closing) << c.what;
        EXPECT_EQ(now.count(closing), 1) << c.what;
        if (c.expectDropped >= 0) {
            EXPECT_EQ(dropped, doc(c.expectDropped)) << c.what;
            EXPECT_FALSE(now.contains(doc(c.expectDropped))) << c.what;
        } else {
            EXPECT_TRUE(dropped.isEmpty()) << c.what;
        }
    }
}

TEST_F(FileHistoryTest, LimitDropsTheFileClosedLongestAgoNotTheFirstLine)
{
    // File order is not closing order: file 37 was closed first. Afternoon sorts after morning.
    fill(100, [](int i) { return i == 37 ? 0 : 720 + i; }); // 720 minutes: noon
    QString dropped;
    ASSERT_TRUE(history.Record(lineFor(dir.filePath("docs/new.txt"), closedAt(5000)), &dropped));
    EXPECT_EQ(dropped, doc(37));
    EXPECT_EQ(paths().size(), 100);

    // "(unknown)" counts as closed before every date; all lines of the dropped file go.
    QList<TFileHistoryLine> lines;
    for (int i = 0; i < 99; ++i)
        lines.append(lineFor(doc(i), closedAt(i + 10)));
    // The second line for doc(50) has an unknown closing time, which ranks below doc(0)'s minute
    // 10.
    lines.append(lineFor(doc(50), "(unknown)")); // the same file again: 100 lines
    ASSERT_TRUE(history.WriteAll(lines));
    ASSERT_TRUE(history.Record(lineFor(dir.filePath("docs/new.txt"), closedAt(5000)), &dropped));
    EXPECT_EQ(dropped, doc(50));
    // Both doc(50) lines go, so 100 lines minus 2 plus the new line gives 99.
    EXPECT_EQ(paths().size(), 99);
    EXPECT_FALSE(paths().contains(doc(50)));
}

TEST_F(FileHistoryTest, RewritesKeepTheFileAndItsOtherNames)
{
    ASSERT_TRUE(history.WriteAll({lineFor(doc(1)), lineFor(doc(2))}));

    // A second name for the file is the same file: it is rewritten in place, so both names see
    // the new lines.
    const QString otherName = dir.filePath("old.link");
    // A hard link is a second directory entry for the same inode. A rename-based rewrite would
    // leave it pointing at the old content.
    ASSERT_EQ(::link(QFile::encodeName(historyPath()).constData(), QFile::encodeName(otherName).constData()), 0);
    struct stat oldStat {};
    ASSERT_EQ(::stat(QFile::encodeName(historyPath()).constData(), &oldStat), 0);

    ASSERT_TRUE(history.Record(lineFor(doc(3))));
    ASSERT_TRUE(history.DeleteFromFile(doc(1)));

    EXPECT_EQ(readBytes(otherName), readBytes(historyPath()));
    struct stat newStat {};
    ASSERT_EQ(::stat(QFile::encodeName(historyPath()).constData(), &newStat), 0);
    // The same inode and a link count of 2 show the file was rewritten in place, not replaced.
    EXPECT_EQ(newStat.st_ino, oldStat.st_ino);
    EXPECT_EQ(newStat.st_nlink, 2u);
    EXPECT_EQ(paths(), QStringList({doc(2), doc(3)}));

    // No temporary file or safe copy is left behind.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList({"old.link", "zorvekfilehistory.ft"}));
}

TEST_F(FileHistoryTest, MissingFileAndFailures)
{
    // A missing file reads as empty and is not created by reading.
    QList<TFileHistoryLine> lines;
    // Loading a missing file succeeds with no lines, and Clear on a missing file succeeds without
    // creating it.
    EXPECT_TRUE(history.Load(lines));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(history.Exists());
    EXPECT_TRUE(history.Clear());
    EXPECT_FALSE(history.Exists());
    ASSERT_TRUE(history.EnsureExists());
    // EnsureExists creates an empty file.
    EXPECT_EQ(QFileInfo(historyPath()).size(), 0);

    // An invalid line leaves the file as it was.
    ASSERT_TRUE(history.AddToFile(lineFor(doc(1))));
    const QByteArray before = readBytes(historyPath());
    // Both calls fail before writing: a TAB in the path, and "soon" as a closing time, which is
    // not a list date.
    EXPECT_FALSE(history.AddToFile(lineFor("/a/b\tc.txt")));
    EXPECT_FALSE(history.Record(lineFor(doc(1), "soon")));
    EXPECT_EQ(readBytes(historyPath()), before);

    // A folder that does not exist cannot take the file; the failing path is reported.
    TFileHistory nowhere(dir.filePath("missing/zorvekfilehistory.ft"));
    EXPECT_FALSE(nowhere.AddToFile(lineFor(doc(1))));
    // ErrorPath reports the full history path that could not be written.
    EXPECT_EQ(nowhere.ErrorPath(), dir.filePath("missing/zorvekfilehistory.ft"));

    // Clearing empties it.
    ASSERT_TRUE(history.Clear());
    // Clear on an existing file keeps the file and truncates it to zero bytes.
    EXPECT_TRUE(history.Exists());
    EXPECT_EQ(QFileInfo(historyPath()).size(), 0);
}

TEST(FileHistoryName, PerConfiguration)
{
    struct Case {
        QString name;
        QString expected; // empty: refused
    } cases[] = {
        {"ZORVEK", "/data/ZORVEK/zorvekfilehistory.ft"},
        {"Test2", "/data/ZORVEK/test2filehistory.ft"},
        {"", ""},
        {"..", ""},
        {"a/b", ""},
        {"a\nb", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TFileHistory::FileNameFor("/data/ZORVEK", c.name), c.expected) << c.name.toStdString();
}

// ---- dates ---------------------------------------------------------------------------------------

class ListDatesTest : public ::testing::Test {
protected:
    // A locale with "." dates, a 24-hour clock and no AM/PM, to show that none of it leaks in.
    void SetUp() override
    {
        // The default locale is saved here and restored in TearDown, so the German default does
        // not reach other tests.
        saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { QLocale::setDefault(saved); }
    QLocale saved;
};

TEST_F(ListDatesTest, FormatIgnoresTheLocale)
{
    struct Case {
        QDateTime t;
        QByteArray expected;
    } cases[] = {
        {QDateTime(QDate(1998, 3, 7), QTime(14, 5, 9)), "03/07/1998 02:05:09 PM"},
        {QDateTime(QDate(2001, 12, 31), QTime(0, 0, 0)), "12/31/2001 12:00:00 AM"},
        {QDateTime(QDate(2001, 12, 31), QTime(12, 0, 1)), "12/31/2001 12:00:01 PM"},
        {QDateTime(QDate(2010, 1, 2), QTime(11, 59, 59)), "01/02/2010 11:59:59 AM"},
        {QDateTime(), "(unknown)"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ListDates::FormatListDate(c.t), c.expected);
        if (c.t.isValid()) {
            // Each valid time parses back to the same QDateTime, so format and parse are inverse.
            EXPECT_EQ(ListDates::ParseListDate(c.expected), c.t) << c.expected.constData();
        }
    }
}

TEST_F(ListDatesTest, CreationTimesAsDosKeepsThem)
{
    // Odd seconds are rounded down to even, in the two-second DOS resolution, so :09 becomes :08
    // while :10 stays. Times before 1980, where DOS dates begin, and invalid times give
    // "(unknown)".
    EXPECT_EQ(ListDates::FormatCreated(QDateTime(QDate(1998, 3, 7), QTime(14, 5, 9))), "03/07/1998 02:05:08 PM");
    EXPECT_EQ(ListDates::FormatCreated(QDateTime(QDate(1998, 3, 7), QTime(14, 5, 10))), "03/07/1998 02:05:10 PM");
    EXPECT_EQ(ListDates::FormatCreated(QDateTime(QDate(1979, 12, 31), QTime(23, 0))), "(unknown)");
    EXPECT_EQ(ListDates::FormatCreated(QDateTime()), "(unknown)");
}

TEST_F(ListDatesTest, ParseIsStrict)
{
    // Parse refuses single-digit parts, dots, a 24-hour hour, hour 00, a lower-case "pm", second
    // 60, month 13, trailing text, the empty string and "(unknown)".
    for (const char *bad : {"(unknown)", "3/7/1998 2:05:09 PM", "03.07.1998 14:05:09", "03/07/1998 14:05:09",
                            "03/07/1998 00:05:09 AM", "03/07/1998 02:05:09 pm", "03/07/1998 02:05:60 PM",
                            "13/07/1998 02:05:09 PM", "03/07/1998 02:05:09 PMx", ""})
        EXPECT_FALSE(ListDates::ParseListDate(bad).has_value()) << bad;
    // IsDateField accepts "(unknown)" only in exactly that case, even though ParseListDate refuses
    // it.
    EXPECT_TRUE(ListDates::IsDateField("(unknown)"));
    EXPECT_FALSE(ListDates::IsDateField("(UNKNOWN)"));
}

TEST_F(ListDatesTest, ListOrder)
{
    struct Case {
        const char *a;
        const char *b;
        int sign;
    } cases[] = {
        {"01/01/2020 11:00:00 AM", "01/01/2020 01:00:00 PM", -1}, // text order would say otherwise
        {"01/01/2020 12:30:00 AM", "01/01/2020 01:00:00 AM", -1}, // 12 AM is just after midnight
        {"12/31/1999 11:59:59 PM", "01/01/2000 12:00:00 AM", -1},
        {"02/02/2002 02:02:02 PM", "02/02/2002 02:02:02 PM", 0},
        {"(unknown)", "01/01/1980 12:00:00 AM", -1},
        {"(unknown)", "(UNKNOWN)", 0},
    };
    for (const Case &c : cases) {
        const int r = ListDates::CompareListTexts(c.a, c.b);
        const int back = ListDates::CompareListTexts(c.b, c.a);
        // Only the sign of the result is checked, and both argument orders are tested, so the
        // order must be antisymmetric. "(unknown)" sorts before every date and equals "(UNKNOWN)".
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
}
