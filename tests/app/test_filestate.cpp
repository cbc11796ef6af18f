// Per-file state: the line a closing document leaves in the history file and what opening the
// file again takes back from it; bad lines and unusable paths; the font text reader.
#include "../platform/scopedenv.h"
#include "engine/editor.h"
#include "engine/textfileeditor.h"
#include "tools/filestate.h"
#include "platform/prompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE here returns only from this helper, so the calling test carries on after a failed
// open; its later checks then see the file's old contents.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Five lines of text, the last long enough for a caret well to the right.
const QByteArray DocText = "alpha\nbeta\ngamma\ndelta\nepsilon epsilon epsilon epsilon\n";

const QDateTime Closed(QDate(2024, 3, 7), QTime(14, 5, 9));

// Members are initialized in declaration order. dir comes first, so dir.filePath is usable by the
// environment overrides, the history path and docPath. scope comes after prompts, so it has an
// object to route questions to.
class FileStateTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScopedEnv home{"ZORVEK_HOME", dir.filePath("home").toUtf8()};
    ScopedEnv reg{"ZORVEK_REGISTRY", dir.filePath("user.reg").toUtf8()};
    TScriptedPrompts prompts;
    TPromptsScope scope{prompts};
    TFileHistory history{dir.filePath("zorvekfilehistory.ft")};
    QString docPath = dir.filePath("Notes.TXT");
    TFont docFont;

    // SetUp writes the document under a mixed-case name, which the name-matching test relies on.
    // It also gives docFont a fixed-pitch Courier base, and shape later adds bold and underline to
    // that base.
    void SetUp() override
    {
        writeBytes(docPath, DocText);
        docFont.Name = "Courier New";
        docFont.Color = clBlack;
        docFont.Size = 10;
        docFont.Pitch = TFontPitch::fpFixed;
    }

    static void load(TCustomEditor &e, const QByteArray &text = DocText)
    {
        e.DeleteAll(false);
        e.InsertText(text);
        e.SetCaretPosition(1, 1);
    }

    // An editor showing the document with every per-file value away from its default.
    void shape(TCustomEditor &e)
    {
        load(e);
        e.SetTabType(ttSmart);
        e.SetTabSize(4);
        e.SetWrapColumn(72);
        e.SetWordWrap(true);
        e.SetAutoIndent(true);
        e.SetBookmarkAt(0, 2, 3);
        e.SetBookmarkAt(9, 5, 9);
        e.SetCaretPosition(4, 5);
        // The bold and underline styles change docFont rather than the editor, and they appear as
        // "bu" at the end of field 11.
        docFont.Bold = true;
        docFont.Underline = true;
    }

    // Splitting on '\n' leaves an empty piece after the last line end, and this drops it. Each
    // line still keeps its '\r'.
    QList<QByteArray> historyLines() const
    {
        QList<QByteArray> lines = readBytes(history.FileName()).split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // notices counts calls to the changed-size callback that GetFileState is given, not prompts.
    int notices = 0;
    std::function<void(const QString &)> countNotice = [this](const QString &) { ++notices; };
};

TEST_F(FileStateTest, ClosingWritesEveryFieldInItsForm)
{
    TCustomEditor e;
    shape(e);
    const TSaveStateResult r = SaveFileState(history, e, docPath, "UNIX", docFont, Closed);
    ASSERT_TRUE(r.Written);
    EXPECT_TRUE(prompts.asked().isEmpty());

    const QByteArray all = readBytes(history.FileName());
    ASSERT_TRUE(all.endsWith("\r\n"));
    // The trailing "\r\n" is cut before splitting on tabs, so field 15 compares as a bare "5".
    const QList<QByteArray> f = all.chopped(2).split('\t');
    ASSERT_EQ(f.size(), 15);
    // Field order: 3 is the tab type as a number (ttSmart gives 2), 4 is the byte size, 5 is the
    // creation time, 6 is the close time, 7 is the wrap column, and 8 to 10 are T/F for word wrap,
    // wrap to window and auto indent. Field 11 is the font text, 12 the tab size, 13 holds ten
    // set/line/column triples, and 14 and 15 are the caret line and column.
    const QByteArray expected[15] = {
        QFile::encodeName(docPath), // kept as the file system has it, not lower-cased
        "UNIX",
        "2",
        QByteArray::number(DocText.size()),
        ListDates::FormatCreated(QFileInfo(docPath).birthTime()),
        "03/07/2024 02:05:09 PM",
        "72",
        "T",
        "F",
        "T",
        "Courier New,clBlack,10,f,bu",
        "4",
        "T,2,3,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,T,5,9",
        "4",
        "5",
    };
    // Fields are reported counting from 1, the same numbering lineWith uses in the bad-line test.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(f[i], expected[i]) << "field " << i + 1;
}

TEST_F(FileStateTest, ReopeningAnUnchangedFileRestoresEveryValue)
{
    TCustomEditor before;
    shape(before);
    ASSERT_TRUE(SaveFileState(history, before, docPath, "DOS", docFont, Closed).Written);

    TCustomEditor after;
    load(after);
    // The font starts out default-constructed. After the call it must equal docFont, so the font
    // text replaces every attribute rather than only some.
    TFont font; // the window's font before the line is applied
    const TAppliedState s = GetFileState(history, after, docPath, DocText.size(), font, countNotice);
    EXPECT_EQ(s.Lines, 1);
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(s.RefusedPositions, 0);
    EXPECT_TRUE(prompts.asked().isEmpty());

    struct Check {
        const char *what;
        std::function<int(const TCustomEditor &)> value;
    };
    // Each value is compared with the closing editor rather than a fixed number, so a change to
    // shape still checks whatever it sets.
    const Check checks[] = {
        {"tab type", [](const TCustomEditor &e) { return int(e.TabType()); }},
        {"tab size", [](const TCustomEditor &e) { return e.TabSize(); }},
        {"wrap column", [](const TCustomEditor &e) { return e.WrapColumn(); }},
        {"word wrap", [](const TCustomEditor &e) { return int(e.WordWrap()); }},
        {"wrap to window", [](const TCustomEditor &e) { return int(e.WrapToWindow()); }},
        {"auto indent", [](const TCustomEditor &e) { return int(e.AutoIndent()); }},
        {"caret line", [](const TCustomEditor &e) { int c; return e.GetCaretPosition(c); }},
        {"caret column", [](const TCustomEditor &e) { int c; e.GetCaretPosition(c); return c; }},
    };
    for (const Check &c : checks)
        EXPECT_EQ(c.value(after), c.value(before)) << c.what;
    // All ten markers are compared, including the eight left unset. Restoring must therefore not
    // set a marker whose triple begins with F.
    for (int i = 0; i < 10; ++i) {
        int colBefore = 0, colAfter = 0;
        const int lineBefore = before.GetBookmark(i, colBefore);
        const int lineAfter = after.GetBookmark(i, colAfter);
        EXPECT_EQ(lineAfter, lineBefore) << "marker " << i;
        EXPECT_EQ(colAfter, colBefore) << "marker " << i;
    }
    EXPECT_TRUE(s.FontTaken);
    EXPECT_EQ(font, docFont);
    // The font reaches the editor's fixed font as well as the out parameter.
    EXPECT_EQ(after.FixedFont(), docFont.QtFont());
}

TEST_F(FileStateTest, ChangedSizeKeepsMarkersAndCaretAndNoticesOncePerOpen)
{
    TCustomEditor before;
    shape(before);
    ASSERT_TRUE(SaveFileState(history, before, docPath, "DOS", docFont, Closed).Written);
    // A second line of the same file (a file listed twice), also for the old size.
    QByteArray twice = readBytes(history.FileName());
    writeBytes(history.FileName(), twice + twice);

    // Adding "more\n" makes the text five bytes longer, so the size passed in no longer matches
    // field 4.
    const QByteArray edited = DocText + "more\n";
    TCustomEditor after;
    load(after, edited);
    // The caret is moved off 1,1 first, so the later checks show a changed size leaves the caret
    // where the load put it, rather than resetting it.
    after.SetCaretPosition(2, 2);
    TFont font;
    const TAppliedState s = GetFileState(history, after, docPath, edited.size(), font, countNotice);
    EXPECT_EQ(s.Lines, 2);
    EXPECT_TRUE(s.SizeChanged);
    EXPECT_EQ(notices, 1);
    int col = 0;
    EXPECT_EQ(after.GetCaretPosition(col), 2);
    EXPECT_EQ(col, 2);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(after.BookmarkIsSet(i)) << i;
    // The rest is restored all the same.
    EXPECT_EQ(after.TabSize(), 4);
    EXPECT_EQ(after.TabType(), ttSmart);
    EXPECT_TRUE(after.WordWrap());
    EXPECT_EQ(font, docFont);
}

TEST_F(FileStateTest, LaterLineOfAFileListedTwiceWins)
{
    TCustomEditor e;
    shape(e);
    ASSERT_TRUE(SaveFileState(history, e, docPath, "DOS", docFont, Closed).Written);
    // first holds the line for tab size 4 and caret 4,5. The second close records tab size 3 and
    // caret 3,2.
    const QByteArray first = readBytes(history.FileName());
    e.SetTabSize(3);
    e.SetCaretPosition(3, 2);
    ASSERT_TRUE(SaveFileState(history, e, docPath, "DOS", docFont, Closed).Written);
    ASSERT_EQ(historyLines().size(), 1); // a close replaces the file's line
    // The older line is placed before the newer one. Both are applied (Lines is 2), and the values
    // from the later line are what remain.
    writeBytes(history.FileName(), first + readBytes(history.FileName()));

    TCustomEditor after;
    load(after);
    TFont font;
    EXPECT_EQ(GetFileState(history, after, docPath, DocText.size(), font, countNotice).Lines, 2);
    EXPECT_EQ(after.TabSize(), 3);
    int col = 0;
    EXPECT_EQ(after.GetCaretPosition(col), 3);
    EXPECT_EQ(col, 2);
}

TEST_F(FileStateTest, BadLinesAreNeverApplied)
{
    // Field 13 with both markers at their places; fields 14 and 15 the caret.
    const QByteArray markers = "T,2,3,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0";
    const QByteArray size = QByteArray::number(DocText.size());
    // lineWith builds a complete, valid line and replaces the field at a 1-based index. Index 0
    // leaves every field as built, which the last part of the test uses.
    auto lineWith = [&](int field, const QByteArray &value) {
        QList<QByteArray> f = {QFile::encodeName(docPath), "DOS", "1", size, "(unknown)",
                               "01/02/2024 09:00:00 AM", "60", "T", "F", "T", "Arial,clBlack,12,v,i", "6",
                               markers, "3", "2"};
        if (field > 0)
            f[field - 1] = value;
        return f.join('\t') + "\r\n";
    };
    struct Case {
        const char *why;
        QByteArray line;
    };
    // The cases cover each way a line can fail. Tab type 3 lies past the last kind. The
    // overflowing caret line does not fit an int. "nine markers" has 27 values instead of 30, and
    // dropping "DOS" leaves 14 fields. A field of "\t" gives path, "", "", "1" and so on: 16
    // fields, each later one shifted a place.
    const Case cases[] = {
        {"tab type out of range", lineWith(3, "3")},
        {"tab size 0", lineWith(12, "0")},
        {"tab size beyond the editor's", lineWith(12, "256")},
        {"wrap column 0", lineWith(7, "0")},
        {"negative wrap column", lineWith(7, "-5")},
        {"font size 0", lineWith(11, "Arial,clBlack,0,v,i")},
        {"font size not a number", lineWith(11, "Arial,clBlack,big,v,i")},
        {"font text cut short", lineWith(11, "Arial,clBlack,12")},
        {"caret line 0", lineWith(14, "0")},
        {"caret column not a number", lineWith(15, "2x")},
        {"caret line overflowing", lineWith(14, "99999999999999")},
        {"size not a number", lineWith(4, "12k")},
        {"marker line not a number", lineWith(13, "T,x,3,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0")},
        {"nine markers", lineWith(13, "T,2,3,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0")},
        {"a field missing", lineWith(0, "").replace("\tDOS\t", "\t")},
        {"an empty field (fields shift)", lineWith(2, "\t")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        writeBytes(history.FileName(), c.line);
        TCustomEditor e;
        load(e);
        // The font starts as docFont, and every check below compares against a fresh editor's
        // defaults. Any partly applied line would therefore show up; a refused line changes
        // nothing.
        TFont font = docFont;
        const TAppliedState s = GetFileState(history, e, docPath, DocText.size(), font, countNotice);
        EXPECT_EQ(s.Lines, 0);
        EXPECT_EQ(e.TabType(), ttReal);
        EXPECT_EQ(e.TabSize(), TCustomEditor().TabSize());
        EXPECT_EQ(e.WrapColumn(), TCustomEditor().WrapColumn());
        EXPECT_FALSE(e.AutoIndent());
        EXPECT_FALSE(e.BookmarkIsSet(0));
        EXPECT_EQ(font, docFont);
        int col = 0;
        EXPECT_EQ(e.GetCaretPosition(col), 1);
    }
    // Refused lines neither call the notice nor ask anything; they are dropped silently.
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(prompts.asked().isEmpty());

    // The untouched line itself applies, and a bad line before it does not stop it.
    writeBytes(history.FileName(), lineWith(12, "0") + lineWith(0, ""));
    TCustomEditor e;
    load(e);
    TFont font;
    EXPECT_EQ(GetFileState(history, e, docPath, DocText.size(), font, countNotice).Lines, 1);
    EXPECT_EQ(e.TabSize(), 6);
    EXPECT_EQ(e.WrapColumn(), 60);
    int col = 0;
    EXPECT_EQ(e.GetCaretPosition(col), 3);
    EXPECT_EQ(font.Name, "Arial");
}

TEST_F(FileStateTest, PositionsTheTextNoLongerHoldsAreSkipped)
{
    // Same size, other shape: the lines the markers and caret stood on are gone.
    TCustomEditor before;
    shape(before);
    ASSERT_TRUE(SaveFileState(history, before, docPath, "DOS", docFont, Closed).Written);
    // Replacing each line end with a space keeps the byte count, so the size check passes. The
    // text is now a single line, though.
    QByteArray oneLine = DocText;
    oneLine.replace('\n', ' ');
    TCustomEditor after;
    load(after, oneLine);
    TFont font;
    TAppliedState s;
    // Positions past the text are counted in RefusedPositions rather than throwing, and the rest
    // of the line is still applied.
    ASSERT_NO_THROW(s = GetFileState(history, after, docPath, oneLine.size(), font, countNotice));
    EXPECT_EQ(s.RefusedPositions, 3); // markers 0 (line 2) and 9 (line 5), the caret (line 4)
    EXPECT_FALSE(after.BookmarkIsSet(0));
    EXPECT_FALSE(after.BookmarkIsSet(9));
    EXPECT_EQ(after.TabSize(), 4);
}

TEST_F(FileStateTest, PathsThatWouldBreakTheLineAreNotWritten)
{
    TCustomEditor e;
    load(e);
    ASSERT_TRUE(SaveFileState(history, e, docPath, "DOS", docFont, Closed).Written);
    const QByteArray before = readBytes(history.FileName());
    // A tab separates fields and CR or LF ends a line, so these paths would split the record. The
    // save refuses them, and the history stays byte for byte as it was.
    for (const char *name : {"tab\there.txt", "cr\rhere.txt", "lf\nhere.txt"}) {
        // Percent-encoding keeps the control characters out of the test output.
        SCOPED_TRACE(QByteArray(name).toPercentEncoding().constData());
        const QString path = dir.filePath(QString::fromLatin1(name));
        writeBytes(path, "x\n");
        EXPECT_FALSE(SaveFileState(history, e, path, "DOS", docFont, Closed).Written);
        EXPECT_EQ(readBytes(history.FileName()), before);
    }
    EXPECT_TRUE(prompts.asked().isEmpty());
}

TEST_F(FileStateTest, LinesBelongToTheNameAsTheFileSystemHasIt)
{
    // notes.txt and Notes.TXT are kept as two files with two lines. Reopening the lower-case one
    // takes only its own line (tab size 2, no marker 0), so paths are matched exactly, not without
    // regard to case.
    const QString lower = dir.filePath("notes.txt");
    writeBytes(lower, DocText);
    TCustomEditor upperEd, lowerEd;
    shape(upperEd);
    load(lowerEd);
    lowerEd.SetTabSize(2);
    ASSERT_TRUE(SaveFileState(history, upperEd, docPath, "DOS", docFont, Closed).Written);
    ASSERT_TRUE(SaveFileState(history, lowerEd, lower, "DOS", docFont, Closed).Written);
    EXPECT_EQ(historyLines().size(), 2);

    TCustomEditor reopened;
    load(reopened);
    TFont font;
    EXPECT_EQ(GetFileState(history, reopened, lower, DocText.size(), font, countNotice).Lines, 1);
    EXPECT_EQ(reopened.TabSize(), 2);
    EXPECT_FALSE(reopened.BookmarkIsSet(0));
}

TEST_F(FileStateTest, HistoryFileFailuresAreShownAndNeverStopTheWindow)
{
    TCustomEditor e;
    shape(e);
    // No history file: nothing happens, nothing is asked.
    TFont font;
    // While no history file exists, reading applies nothing and asks nothing.
    EXPECT_EQ(GetFileState(history, e, docPath, DocText.size(), font, countNotice).Lines, 0);
    EXPECT_TRUE(prompts.asked().isEmpty());

    // A history "file" that is a folder can be neither read nor replaced.
    ASSERT_TRUE(QDir().mkpath(history.FileName()));
    // Two OK answers are queued, one for the failed save and one for the failed read.
    prompts.pushButton(mbOK).pushButton(mbOK);
    EXPECT_FALSE(SaveFileState(history, e, docPath, "DOS", docFont, Closed).Written);
    EXPECT_EQ(GetFileState(history, e, docPath, DocText.size(), font, countNotice).Lines, 0);
    ASSERT_EQ(prompts.asked().size(), 2);
    for (const TPromptRecord &r : prompts.asked()) {
        EXPECT_EQ(r.Caption, "File Tracker Error");
        // The name as the file system has it, and why.
        QFile folder(history.FileName());
        EXPECT_FALSE(folder.open(QIODevice::ReadOnly));
        EXPECT_EQ(r.Text, "Unable to open " + history.FileName() + "!\n\n" + folder.errorString());
        EXPECT_EQ(r.Type, mtWarning);
    }
    EXPECT_TRUE(prompts.errors().isEmpty());
}

TEST_F(FileStateTest, AFileGoneBeforeItsLineIsWrittenIsReportedAndNotRecorded)
{
    TCustomEditor e;
    load(e);
    // With the document gone, the save shows an error (mtError, unlike the history file's
    // mtWarning) naming the path. It also creates no history file.
    QFile::remove(docPath);
    prompts.pushButton(mbOK);
    EXPECT_FALSE(SaveFileState(history, e, docPath, "DOS", docFont, Closed).Written);
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked()[0].Type, mtError);
    EXPECT_TRUE(prompts.asked()[0].Text.contains(docPath));
    EXPECT_FALSE(history.Exists());
}

TEST_F(FileStateTest, AFileEditorClosedAndOpenedAgain)
{
    // The LF-only text makes the editor report IsUnix. Its size is 4 + 4 + 6 = 14 bytes, the
    // fourth field in the prefix checked below.
    const QByteArray unixText = "one\ntwo\nthree\n";
    writeBytes(docPath, unixText);
    auto settings = std::make_shared<TTextFileSettings>();
    settings->ConfigDir = dir.filePath("home/ZORVEK");
    // ExpectedSize comes from the file on disk. The shorter SaveFileState and GetFileState forms
    // get path, type and size from the editor, as the prefix check shows.
    auto open = [&](TCustomTextFileEditor &e) {
        e.SetFileName(docPath);
        e.ExpectedSize = QFileInfo(docPath).size();
        e.SetIsOpen(true);
    };
    {
        TCustomTextFileEditor e(nullptr, settings);
        open(e);
        ASSERT_TRUE(e.IsUnix);
        e.SetTabSize(5);
        e.SetBookmarkAt(3, 2, 2);
        e.SetCaretPosition(3, 4);
        ASSERT_TRUE(SaveFileState(history, e, docFont, Closed).Written);
        ASSERT_EQ(historyLines().size(), 1);
        // The prefix is the path, UNIX from IsUnix, tab type 0 for the untouched default, and 14
        // bytes.
        EXPECT_TRUE(historyLines()[0].startsWith(QFile::encodeName(docPath) + "\tUNIX\t0\t14\t"));
    }
    TCustomTextFileEditor e(nullptr, settings);
    open(e);
    TFont font;
    EXPECT_EQ(GetFileState(history, e, font, countNotice).Lines, 1);
    EXPECT_EQ(e.TabSize(), 5);
    int col = 0;
    EXPECT_EQ(e.GetBookmark(3, col), 2);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(e.GetCaretPosition(col), 3);
    EXPECT_EQ(col, 4);
    EXPECT_EQ(notices, 0);

    // Changed on disk since: the notice, and the caret stays where the load left it.
    writeBytes(docPath, unixText + "four\n");
    TCustomTextFileEditor changed(nullptr, settings);
    open(changed);
    EXPECT_TRUE(GetFileState(history, changed, font, countNotice).SizeChanged);
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(changed.BookmarkIsSet(3));
}

// The flags are checked in the order dos, mac, unix, binary, and the first one set decides. With
// none set the text is "DOS".
TEST(FileStateText, KindFlagsTheFirstSetOneDecides)
{
    struct Case {
        bool dos, mac, unix_, binary;
        const char *text;
    };
    const Case cases[] = {
        {true, true, true, true, "DOS"},     {false, true, true, false, "MAC"},
        {false, false, true, true, "UNIX"},  {false, false, false, true, "BINARY"},
        {false, false, false, false, "DOS"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileTypeText(c.dos, c.mac, c.unix_, c.binary), c.text);
}

TEST(FileStateText, FontTextOfADocumentFont)
{
    TFont f;
    f.Name = "Courier New";
    f.Color = clWindowText;
    f.Size = 10;
    f.Pitch = TFontPitch::fpFixed;
    f.Bold = true;
    EXPECT_EQ(FontAttrOf(f), "Courier New,clWindowText,10,f,b");
    f.Bold = false;
    f.Pitch = TFontPitch::fpVariable;
    f.Name = "Arial";
    f.Color = clBlack;
    // A font with no styles still ends with the comma, leaving the fifth part empty.
    EXPECT_EQ(FontAttrOf(f), "Arial,clBlack,10,v,"); // plain: ends with the comma
    f.Name = QString(40, QLatin1Char('W'));
    f.Color = TColor(0x00123456);
    f.StrikeOut = f.Italic = f.Underline = true;
    // The name is cut to 31 characters before its comma. A colour without a name is written as $
    // and eight hex digits. Styles come out in the order i, u, s whatever order they were set.
    EXPECT_EQ(FontAttrOf(f), QByteArray(31, 'W') + ",$00123456,10,v,ius"); // the comma survives the cut
    f.Name = QStringLiteral("Caf\u00e9 Mono");
    EXPECT_EQ(FontAttrOf(f).left(10), "Caf\xe9 Mono,"); // 8-bit, as the file is
}

TEST(FileStateText, ReadFontTakesOnlyCompleteTexts)
{
    TFont base;
    base.Name = "Base";
    base.Color = clWhite;
    base.Size = 9;
    base.Pitch = TFontPitch::fpVariable;
    base.Italic = true;

    struct Case {
        const char *text;
        bool taken;
        const char *name;
        TColor color;
        int size;
        TFontPitch pitch;
        const char *styles; // b i u s as set
    };
    // Style letters may come in any order, and unknown ones are skipped ("uq" gives u only). An
    // unknown pitch letter keeps the base pitch while the rest is taken. Each refused text leaves
    // the base font whole.
    const Case cases[] = {
        {"Courier New,clWindowText,10,f,b", true, "Courier New", clWindowText, 10, TFontPitch::fpFixed, "b"},
        {"Arial,clBlack,12,d,", true, "Arial", clBlack, 12, TFontPitch::fpDefault, ""},
        {"Arial,$00FF0000,8,v,suib", true, "Arial", TColor(0xFF0000), 8, TFontPitch::fpVariable, "bius"},
        {"Arial,clBlack,12,x,uq", true, "Arial", clBlack, 12, TFontPitch::fpVariable, "u"}, // pitch kept
        {"Arial,clBlack,12,f", false, "Base", clWhite, 9, TFontPitch::fpVariable, "i"},
        {"Arial,clNoSuchColour,12,f,", false, "Base", clWhite, 9, TFontPitch::fpVariable, "i"},
        {"Arial,clBlack,0,f,", false, "Base", clWhite, 9, TFontPitch::fpVariable, "i"},
        {"Arial,clBlack,-3,f,", false, "Base", clWhite, 9, TFontPitch::fpVariable, "i"},
        {"Arial,clBlack,1e3,f,", false, "Base", clWhite, 9, TFontPitch::fpVariable, "i"},
        {",clBlack,10,f,", false, "Base", clWhite, 9, TFontPitch::fpVariable, "i"},
        {"", false, "Base", clWhite, 9, TFontPitch::fpVariable, "i"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // base has italic set, so a taken text without 'i' shows that styles are replaced, not
        // merged.
        TFont f = base;
        EXPECT_EQ(ReadFontText(c.text, f), c.taken);
        EXPECT_EQ(f.Name, c.name);
        EXPECT_EQ(f.Color, c.color);
        EXPECT_EQ(f.Size, c.size);
        EXPECT_EQ(f.Pitch, c.pitch);
        const QByteArray styles = c.styles;
        EXPECT_EQ(f.Bold, styles.contains('b'));
        EXPECT_EQ(f.Italic, styles.contains('i'));
        EXPECT_EQ(f.Underline, styles.contains('u'));
        EXPECT_EQ(f.StrikeOut, styles.contains('s'));
        // ReadFont changes its argument in the same way as ReadFontText and returns a reference to
        // that argument.
        TFont g = base;
        EXPECT_EQ(&ReadFont(c.text, g), &g);
        EXPECT_EQ(g, f);
    }
}

} // namespace
