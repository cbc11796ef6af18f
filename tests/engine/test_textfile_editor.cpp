// The file editor: loading into the editor, saving with the kind's line ends, the options that
// change what is written, loads that could not keep the file, and background loads.
#include "engine/textfileeditor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Paras = std::vector<std::string>;

// Opening WriteOnly replaces any earlier contents, so rows that reuse one name start from exactly
// their own bytes; a failed ASSERT_TRUE only leaves this helper, and the caller's later checks
// then show the failure.
void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as "<missing>" rather than as empty bytes, so a save that
// never created its file cannot pass a row that expects "", such as the empty row.
QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Paragraphs are numbered from 1 through ParaCount; GetPara hands back a pointer and sets len, and
// the copy uses that length so bytes after an embedded NUL are kept.
Paras parasOf(TCustomTextFileEditor &e)
{
    Paras out;
    for (int i = 1; i <= e.ParaCount(); ++i) {
        int len = 0;
        const char *p = e.GetPara(i, len);
        out.emplace_back(p, static_cast<size_t>(len));
    }
    return out;
}

// Takes an explicit length so NUL bytes inside the literal survive; a plain string literal would
// be cut at its first NUL.
QByteArray B(const char *s, size_t n) { return QByteArray(s, static_cast<qsizetype>(n)); }

// Members are built in declaration order, so dir and settings exist before the editor initializer
// calls make(); every editor from make() shares the one settings object, so a test that changes a
// settings field affects the fixture editor and any fresh one alike.
struct Fixture : testing::Test
{
    QTemporaryDir dir;
    std::shared_ptr<TTextFileSettings> settings = std::make_shared<TTextFileSettings>();
    std::unique_ptr<TTextFileEditor> editor = make();

    std::unique_ptr<TTextFileEditor> make()
    {
        auto e = std::make_unique<TTextFileEditor>(nullptr, settings);
        e->SetTrimWhiteSpace(false); // documents keep trailing blanks
        return e;
    }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

using TextFileEditor = Fixture;

// Every row loads into the same editor, so each load must fully replace the previous row's text
// and kind. The rows expect every paragraph but the empty last one to get the kind's line end:
// "a\nb" loads as a, b, "" and saves as "a\nb\n", and the empty file saves as nothing.
TEST_F(TextFileEditor, LoadsAndSavesEachKindWithItsLineEnds)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        TFileKind kind;
        Paras paras; // with the empty last paragraph
        QByteArray saved;
    } rows[] = {
        {"dos no final end", "a\r\nb", TFileKind::Dos, {"a", "b", ""}, "a\r\nb\r\n"},
        {"dos", "one  \r\n\r\nthree\r\n", TFileKind::Dos, {"one  ", "", "three", ""}, "one  \r\n\r\nthree\r\n"},
        {"unix no final end", "a\nb", TFileKind::Unix, {"a", "b", ""}, "a\nb\n"},
        {"mac", "a\rb\r", TFileKind::Mac, {"a", "b", ""}, "a\rb\r"},
        {"empty", "", TFileKind::Dos, {""}, ""},
        {"binary view", B("hello\0hi\0world!\0", 16), TFileKind::Binary, {"hello", "world!", ""}, {}},
    };
    for (const auto &r : rows) {
        const QString name = path("in.txt");
        writeFile(name, r.bytes);
        editor->LoadFromFile(name);
        EXPECT_EQ(editor->Kind(), r.kind) << r.name;
        // Exactly one of the four kind flags must be set after any load.
        EXPECT_EQ(int(editor->IsDos) + int(editor->IsUnix) + int(editor->IsMac) + int(editor->IsBinary), 1);
        EXPECT_EQ(parasOf(*editor), r.paras) << r.name;
        EXPECT_TRUE(editor->IsOpen());
        EXPECT_FALSE(editor->GetModified());
        // FileBytes counts the raw bytes on disk, before any line ends are turned into paragraph
        // breaks.
        EXPECT_EQ(editor->FileBytes, r.bytes.size());
        // A binary view is read-only, and its save must throw before any output file is created.
        if (r.kind == TFileKind::Binary) {
            EXPECT_TRUE(editor->ReadOnly());
            EXPECT_EQ(editor->LoadedBytes, r.bytes.size());
            EXPECT_THROW(editor->SaveToFile(path("bin-out.txt")), ETextFileError);
            EXPECT_FALSE(QFile::exists(path("bin-out.txt")));
            continue;
        }
        EXPECT_FALSE(editor->ReadOnly()) << r.name;
        editor->SaveToFile(path("out.txt"));
        EXPECT_EQ(readFile(path("out.txt")), r.saved) << r.name;
    }
}

// SetKind changes only the line ends written out; the paragraphs loaded from the DOS file stay as
// they were, so switching back to Dos gives the input bytes again.
TEST_F(TextFileEditor, ExportChangesOnlyTheLineEnds)
{
    writeFile(path("a.txt"), "x\r\ny\r\n");
    editor->LoadFromFile(path("a.txt"));
    const struct
    {
        TFileKind kind;
        QByteArray saved;
    } rows[] = {{TFileKind::Unix, "x\ny\n"}, {TFileKind::Mac, "x\ry\r"}, {TFileKind::Dos, "x\r\ny\r\n"}};
    for (const auto &r : rows) {
        editor->SetKind(r.kind);
        editor->SaveToFile(path("b.txt"));
        EXPECT_EQ(readFile(path("b.txt")), r.saved);
    }
    // A new document without any kind flag is written as DOS, never without line ends.
    auto fresh = make();
    // The expected bytes show the inserted CR LF splitting the text into paragraphs p and q, with
    // q gaining a final CR LF on save.
    fresh->InsertText("p\r\nq");
    fresh->SaveToFile(path("c.txt"));
    EXPECT_EQ(readFile(path("c.txt")), "p\r\nq\r\n");
}

// Wrap column 20 splits the first paragraph after the blank that ends "aaaa bbbb cccc dddd " (four
// words of four letters plus four blanks, 20 characters). InsertCrLf writes each display line with
// its own CR LF, TrimOnSave drops trailing blanks and the tab, and with word wrap off there are no
// display lines, so InsertCrLf changes nothing.
TEST_F(TextFileEditor, SaveOptions)
{
    const QByteArray text = "aaaa bbbb cccc dddd eeee ffff gggg hhhh  \r\nshort \t\r\n";
    const struct
    {
        const char *name;
        bool insertCrLf;
        bool trim;
        bool wrap;
        QByteArray saved;
    } rows[] = {
        {"paragraphs", false, false, true, text},
        {"display lines at wrap column 20", true, false, true,
         "aaaa bbbb cccc dddd \r\neeee ffff gggg hhhh  \r\nshort \t\r\n"},
        {"display lines and trimming", true, true, true, "aaaa bbbb cccc dddd\r\neeee ffff gggg hhhh\r\nshort\r\n"},
        {"display lines without wrap are paragraphs", true, false, false, text},
        {"trimming", false, true, true, "aaaa bbbb cccc dddd eeee ffff gggg hhhh\r\nshort\r\n"},
    };
    for (const auto &r : rows) {
        writeFile(path("in.txt"), text);
        settings->InsertCrLf = r.insertCrLf;
        settings->TrimOnSave = r.trim;
        editor->SetWordWrap(r.wrap);
        editor->SetWrapColumn(20);
        editor->LoadFromFile(path("in.txt"));
        editor->SaveToFile(path("out.txt"));
        EXPECT_EQ(readFile(path("out.txt")), r.saved) << r.name;
    }
}

// The existing doc.BAK is replaced by what doc.txt held before the save, and a successful save
// clears the modified flag.
TEST_F(TextFileEditor, BackupOnSave)
{
    writeFile(path("doc.txt"), "old\r\n");
    writeFile(path("doc.BAK"), "older\r\n");
    editor->LoadFromFile(path("doc.txt"));
    editor->InsertText("new ");
    EXPECT_TRUE(editor->GetModified());
    editor->SetMakeBackup(true);
    editor->SaveToFile(path("doc.txt"));
    EXPECT_EQ(readFile(path("doc.txt")), "new old\r\n");
    EXPECT_EQ(readFile(path("doc.BAK")), "old\r\n");
    EXPECT_FALSE(editor->GetModified());
    // Only the first three characters are kept, so this value's slashes and dots never reach the
    // backup name.
    editor->SetBackupExt("OLDER/../x");
    EXPECT_EQ(editor->BackupExt(), "OLD");
}

// The backup step fails because doc.BAK is a folder that still holds a subfolder; the save then
// throws with doc.txt still holding its old bytes and the text still marked modified, so the user
// can try again without losing anything.
TEST_F(TextFileEditor, FailedSaveKeepsTheTextModifiedAndTheFileIntact)
{
    writeFile(path("doc.txt"), "old\r\n");
    editor->LoadFromFile(path("doc.txt"));
    editor->InsertText("new ");
    QDir(dir.path()).mkpath("doc.BAK/x"); // the old backup cannot be removed
    editor->SetMakeBackup(true);
    EXPECT_THROW(editor->SaveToFile(path("doc.txt")), ETextFileError);
    EXPECT_TRUE(editor->GetModified());
    EXPECT_EQ(readFile(path("doc.txt")), "old\r\n");
}

// Each altered row loses something on load, so both the editor and the file turn read-only and a
// notice explains why; a final ctrl-z loses nothing and stays editable. The NUL row puts its NUL
// at byte 303, past the first 255 bytes, so the file is read as DOS text rather than shown as
// binary.
TEST_F(TextFileEditor, LoadsThatCannotKeepTheFileOpenReadOnlyAndSayWhy)
{
    std::string longLine(40000, 'x');
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool altered;
    } rows[] = {
        {"line over 32767 characters", QByteArray::fromStdString(longLine) + "\r\n", true},
        {"nul inside a line", QByteArray(300, 'a') + "\r\n" + B("b\0c\r\n", 5), true},
        {"text after ctrl-z", "a\r\n\x1a" "b\r\n", true},
        {"final ctrl-z", "a\r\n\x1a", false},
        {"unix line over the paragraph limit", QByteArray(40000, 'y') + "\n", true},
    };
    for (const auto &r : rows) {
        QString notice;
        // The handler writes into this row's own notice, so a notice left over from an earlier row
        // cannot count here.
        editor->OnLoadNotice = [&](TCustomTextFileEditor *, const QString &m) { notice = m; };
        writeFile(path("f.txt"), r.bytes);
        editor->LoadFromFile(path("f.txt"));
        EXPECT_EQ(editor->ReadOnlyFile, r.altered) << r.name;
        EXPECT_EQ(editor->ReadOnly(), r.altered) << r.name;
        EXPECT_EQ(!notice.isEmpty(), r.altered) << r.name;
        if (!r.altered)
            continue;
        EXPECT_EQ(editor->InsertText("z"), 0);
        EXPECT_FALSE(editor->GetModified()) << r.name; // the edit was refused
        // Even an explicit save cannot write the shortened text over the file.
        EXPECT_THROW(editor->SaveToFile(path("f.txt")), ETextFileError) << r.name;
        EXPECT_EQ(readFile(path("f.txt")), r.bytes) << r.name;
        // Saving under another name is still allowed, so the shortened text can be kept without
        // touching the original.
        EXPECT_NO_THROW(editor->SaveToFile(path("elsewhere.txt")));
    }
}

// Mixed line ends lose nothing, but an untouched save writes the kind's own ends: the load says so
// and the text stays editable.
TEST_F(TextFileEditor, MixedLineEndsAreReportedAndTheTextStaysEditable)
{
    // In the mac and unix rows the 1100 filler bytes push the second kind of line end past the
    // first 1024 bytes, the only bytes detection looks at, so the kind follows the line end at
    // byte 1; the unix row's lone CR then stays inside its line with no notice, while the mac
    // row's CR LF is reported and saved as CR.
    const struct
    {
        const char *name;
        QByteArray bytes;
        QByteArray savedUntouched; // empty: saved byte for byte
        const char *noticeHas;     // nullptr: no notice
    } rows[] = {
        {"dos", "a\r\nb\r\n", "", nullptr},
        {"dos with a lone cr", "a\r\nb\rc\r\n", "a\r\nb\r\nc\r\n", "1 line(s) end with CR alone instead of CR LF"},
        {"dos ending in a lone cr", "a\r\nb\r", "a\r\nb\r\n", "1 line(s) end with CR alone"},
        {"mac", "m\r" + QByteArray(1100, 'm') + "\rx\r", "", nullptr},
        {"mac with cr lf after the first 1024 bytes", "m\r" + QByteArray(1100, 'm') + "\rx\r\ny\r",
         "m\r" + QByteArray(1100, 'm') + "\rx\ry\r", "1 line(s) end with CR LF instead of CR alone"},
        {"unix with a cr inside a line", "a\n" + QByteArray(1100, 'u') + "\rb\n", "", nullptr},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        QString notice;
        editor->OnLoadNotice = [&](TCustomTextFileEditor *, const QString &m) { notice = m; };
        writeFile(path("f.txt"), r.bytes);
        editor->LoadFromFile(path("f.txt"));
        EXPECT_FALSE(editor->ReadOnly());
        if (r.noticeHas)
            EXPECT_TRUE(notice.contains(QLatin1String(r.noticeHas))) << notice.toStdString();
        else
            EXPECT_TRUE(notice.isEmpty()) << notice.toStdString();
        // Saving untouched text back over the same file rewrites every line end as the kind's own;
        // savedUntouched shows where that differs from the input, as a lone CR becoming CR LF in
        // the dos rows.
        editor->SaveToFile(path("f.txt"));
        EXPECT_EQ(readFile(path("f.txt")), r.savedUntouched.isEmpty() ? r.bytes : r.savedUntouched);
    }
}

// ro.txt loses its write permission, so loading it makes the editor read-only; each row's next
// step (another load, Clear, or closing) must drop that state, and replacing the whole selection
// with "fresh" proves edits go through again.
TEST_F(TextFileEditor, ReadOnlyStateDoesNotOutliveItsText)
{
    writeFile(path("ro.txt"), "locked\r\n");
    QFile::setPermissions(path("ro.txt"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    writeFile(path("rw.txt"), "open\r\n");
    const struct
    {
        const char *name;
        std::function<void(TTextFileEditor &)> next;
    } rows[] = {
        {"another load", [&](TTextFileEditor &e) { e.LoadFromFile(path("rw.txt")); }},
        {"cleared for reuse", [](TTextFileEditor &e) { e.Clear(); }},
        {"closed", [](TTextFileEditor &e) { e.SetIsOpen(false); }},
    };
    for (const auto &r : rows) {
        editor->LoadFromFile(path("ro.txt"));
        ASSERT_TRUE(editor->ReadOnly()) << r.name;
        r.next(*editor);
        EXPECT_FALSE(editor->ReadOnly()) << r.name;
        editor->SelectAll(true);
        editor->InsertText("fresh");
        EXPECT_EQ(parasOf(*editor).front(), "fresh") << r.name;
    }
}

// The trailing dot is dropped from the name. A name alone does not open the file: SetIsOpen(true)
// loads it, a new name closes but keeps the text, SetIsOpen(false) empties it to one empty
// paragraph, and opening a missing file throws and leaves the editor closed.
TEST_F(TextFileEditor, FileNameAndIsOpen)
{
    writeFile(path("a.txt"), "A\r\n");
    writeFile(path("b.txt"), "B\r\n");
    editor->SetFileName(path("a.txt."));
    EXPECT_EQ(editor->FileName(), path("a.txt"));
    EXPECT_FALSE(editor->IsOpen());
    editor->SetIsOpen(true);
    EXPECT_EQ(parasOf(*editor), (Paras{"A", ""}));
    editor->SetFileName(path("b.txt")); // a new name closes, the text stays
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_EQ(parasOf(*editor), (Paras{"A", ""}));
    editor->SetIsOpen(true);
    EXPECT_EQ(parasOf(*editor), (Paras{"B", ""}));
    editor->SetIsOpen(false);
    EXPECT_EQ(parasOf(*editor), (Paras{""}));
    editor->SetFileName(path("missing.txt"));
    EXPECT_THROW(editor->SetIsOpen(true), ETextFileError);
    EXPECT_FALSE(editor->IsOpen());
}

// IsClip is set for a file inside the clips folder under ConfigDir, and loading a file elsewhere
// in ConfigDir clears it again.
TEST_F(TextFileEditor, ClipFilesAreRecognisedByTheirFolder)
{
    settings->ConfigDir = dir.filePath("ZORVEK");
    QDir(dir.path()).mkpath("ZORVEK/clips");
    writeFile(path("ZORVEK/clips/note"), "n\r\n");
    writeFile(path("ZORVEK/other.txt"), "o\r\n");
    editor->LoadFromFile(path("ZORVEK/clips/note"));
    EXPECT_TRUE(editor->IsClip);
    editor->LoadFromFile(path("ZORVEK/other.txt"));
    EXPECT_FALSE(editor->IsClip);
}

// --- background loads -----------------------------------------------------------------------------

struct Host : LoaderHost
{
    // Starts from the editor's own loading caption; the read-only copy test supplies a different
    // one and expects it to become the editor's file name.
    QString caption = QString::fromLatin1(TCustomTextFileEditor::LoadingCaption);
    int finishes = 0;
    TLoaderOutcome outcome;
    // Runs from inside LoaderFinished after the outcome is stored, so a test may destroy the
    // editor here and still read the outcome afterwards.
    std::function<void(TCustomTextFileEditor &)> onFinish;
    QString LoaderCaption() override { return caption; }
    void LoaderFinished(TCustomTextFileEditor &e, const TLoaderOutcome &o) override
    {
        ++finishes;
        outcome = o;
        if (onFinish)
            onFinish(e);
    }
};

// Polls done while processing events in 5 ms slices for up to ms milliseconds, one minute by
// default; it returns a final check, so a timeout yields false and callers can ASSERT on it.
bool waitFor(const std::function<bool()> &done, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Appends whole numbered lines until the size is reached, so the result is at least size bytes and
// ends with a complete line and its end; a target of 3000000 ends a little past that.
QByteArray bigText(qint64 size, const char *end)
{
    QByteArray out;
    for (int i = 0; out.size() < size; ++i)
        out += "line " + QByteArray::number(i) + " of some text to fill the file" + end;
    return out;
}

// Each file is loaded twice, by a fresh editor from make() without ExpectedSize set and by the
// fixture editor in the background, and both must give the same paragraphs.
TEST_F(TextFileEditor, BackgroundLoadMatchesAForegroundLoad)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
    } rows[] = {
        {"unix.txt", bigText(3000000, "\n") + "last line without LF"},
        {"dos.txt", bigText(3000000, "\r\n")},
        {"bin.dat", QByteArray("\0", 1) + bigText(1500000, QByteArray("\0", 1).constData())},
    };
    settings->BackgroundOpen = true;
    for (const auto &r : rows) {
        const QString name = path(r.name);
        writeFile(name, r.bytes);
        auto foreground = make();
        foreground->LoadFromFile(name);

        Host host;
        editor->SetLoaderHost(&host);
        // An ExpectedSize above 1000000 is what selects a background load, as
        // ExpectedSizeDecidesBackgroundLoading shows; here it is the real size, about 3 MB or 1.5
        // MB.
        editor->ExpectedSize = r.bytes.size();
        editor->SetFileName(name);
        editor->SetIsOpen(true);
        // At least one loader must exist right after opening, which shows the load went to the
        // background.
        EXPECT_NE(editor->DosLoader() || editor->UnixLoader() || editor->BinaryLoader(), false) << r.name;
        EXPECT_TRUE(editor->ReadOnly()); // no edits while the loader appends
        ASSERT_TRUE(waitFor([&] { return host.finishes == 1; })) << r.name;
        EXPECT_EQ(parasOf(*editor), parasOf(*foreground)) << r.name;
        EXPECT_FALSE(host.outcome.Cancelled);
        EXPECT_FALSE(host.outcome.Failed);
        EXPECT_TRUE(host.outcome.ApplyHistory);
        EXPECT_FALSE(editor->BackgroundLoading);
        EXPECT_EQ(editor->DosLoader(), nullptr);
        EXPECT_TRUE(editor->IsOpen());
        // Once the load is done, only the binary view stays read-only.
        EXPECT_EQ(editor->ReadOnly(), editor->IsBinary) << r.name;
        const QString folder = QDir::toNativeSeparators(dir.path());
        // For unix.txt this is "unix.txt" + " [UNIX] " + the native folder, and the binary file
        // adds four blanks and READ-ONLY.
        EXPECT_EQ(host.outcome.Caption, QString::fromLatin1(r.name) + KindTag(editor->Kind()) + folder +
                                            (editor->IsBinary ? "    READ-ONLY" : "")) << r.name;
        // The Host is destroyed at the end of this iteration, so the editor is detached from it
        // first.
        editor->SetLoaderHost(nullptr);
    }
}

// The threshold lies between an ExpectedSize of 1000000 and 1000001, whatever the real 3-byte
// size; either way the text must come out as a, "".
TEST_F(TextFileEditor, ExpectedSizeDecidesBackgroundLoading)
{
    settings->BackgroundOpen = true;
    writeFile(path("a.txt"), "a\r\n");
    const struct
    {
        qint64 size;
        bool background;
    } rows[] = {{1000000, false}, {1000001, true}};
    for (const auto &r : rows) {
        Host host;
        editor->SetLoaderHost(&host);
        editor->ExpectedSize = r.size;
        editor->LoadFromFile(path("a.txt"));
        EXPECT_EQ(editor->DosLoader() != nullptr, r.background);
        // Only a background load needs waiting for; a foreground one has finished when
        // LoadFromFile returns, since the check below runs at once.
        waitFor([&] { return !r.background || host.finishes == 1; });
        EXPECT_EQ(parasOf(*editor), (Paras{"a", ""}));
        editor->SetLoaderHost(nullptr);
    }
}

// The source has only the owner's read bit, yet the caption this host supplies turns the finished
// editor into an editable, modified text named after that caption in the same folder, with no
// read-only mark in its caption.
TEST_F(TextFileEditor, EditableCopyOfAReadOnlyFileLoadedInTheBackground)
{
    settings->BackgroundOpen = true;
    writeFile(path("src.txt"), bigText(1200000, "\r\n"));
    QFile::setPermissions(path("src.txt"), QFileDevice::ReadOwner);
    Host host;
    host.caption = "Copy of src.txt";
    editor->SetLoaderHost(&host);
    editor->ExpectedSize = 1200000;
    editor->SetFileName(path("src.txt"));
    editor->SetIsOpen(true);
    ASSERT_TRUE(waitFor([&] { return host.finishes == 1; }));
    EXPECT_FALSE(editor->ReadOnly());
    EXPECT_FALSE(editor->ReadOnlyFile);
    EXPECT_TRUE(editor->GetModified());
    EXPECT_EQ(editor->FileName(), path("Copy of src.txt"));
    EXPECT_EQ(host.outcome.Caption, "Copy of src.txt [DOS] " + QDir::toNativeSeparators(dir.path()));
    editor->SetLoaderHost(nullptr);
}

// The first status shown during the load clears KeepLoading, which cancels it; the finish step
// then destroys the editor from inside its own callback, and the outcome, stored before onFinish
// runs, must say cancelled and ask for a refresh of the window list.
TEST_F(TextFileEditor, CancelledBackgroundLoadClosesItsWindowFromTheFinishStep)
{
    settings->BackgroundOpen = true;
    writeFile(path("big.txt"), bigText(3000000, "\n"));
    Host host;
    bool closed = false;
    editor->OnShowStatus = [&](TCustomEditor *, int, int) { editor->KeepLoading = false; };
    host.onFinish = [&](TCustomTextFileEditor &) {
        closed = true;
        editor.reset(); // the window goes, and its editor with it
    };
    editor->SetLoaderHost(&host);
    editor->ExpectedSize = 3000000;
    editor->LoadFromFile(path("big.txt"));
    ASSERT_TRUE(waitFor([&] { return closed; }));
    EXPECT_TRUE(host.outcome.Cancelled);
    EXPECT_TRUE(host.outcome.RefreshWindowList);
    // Let the loader that outlived its editor end and free itself.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Thirty rounds mix waits of 0 to 6 event slices, a cancel every third round and a second load
// every fifth, before the editor is destroyed mid-load; host is declared before e, so it outlives
// the editor in each round.
TEST_F(TextFileEditor, DestroyingEditorsWhileTheyLoad)
{
    settings->BackgroundOpen = true;
    writeFile(path("big.txt"), bigText(2000000, "\r\n"));
    for (int round = 0; round < 30; ++round) {
        Host host;
        auto e = make();
        e->SetLoaderHost(&host);
        e->ExpectedSize = 2000000;
        e->LoadFromFile(path("big.txt"));
        for (int i = 0; i < round % 7; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        if (round % 3 == 0)
            e->KeepLoading = false;
        if (round % 5 == 0)
            e->LoadFromFile(path("big.txt")); // a new load stops the old one first
        e.reset();
    }
}

} // namespace
