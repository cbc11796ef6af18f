/*
 * Tests how documents are opened. TestFile reports a file's status, size and binary and read-only
 * marks, and DecideOpen turns those marks and the user's answers into a TOpenAction. Small rules
 * choose background loading, the dialog filter and untitled numbers. The rest goes through the
 * manager Docs and checks windows, captions, the Rows record and the files on disk, with every
 * answer or chosen file pushed to Script before the call that asks for it.
 */
#include "documents_fixture.h"

#include "common/unprivileged.h"

#include <QFileInfo>

#include <unistd.h>

namespace {

// ---- the file test and its questions --------------------------------------------------------------

struct FileTestCase
{
    const char *name;
    QByteArray bytes;
    // readOnly takes the owner's write bit away before the test; expectReadOnly is what TestFile
    // must report.
    bool readOnly;
    bool binary;
    bool expectReadOnly;
};

// 600 bytes of 'a' with one NUL at offset. The table expects a NUL at 254 to make the file binary
// and a NUL at 255 not to, so only the bytes before offset 255 count.
QByteArray nulAt(int offset)
{
    QByteArray b(600, 'a');
    b[offset] = '\0';
    return b;
}

class FileTestTable : public DocumentsTest, public ::testing::WithParamInterface<FileTestCase>
{
};

TEST_P(FileTestTable, DecidesBinaryAndReadOnly)
{
    const FileTestCase &c = GetParam();
    const QString p = write(QStringLiteral("case.txt"), c.bytes);
    // Group and others may write while the owner may only read, and the OwnerWriteClear case still
    // expects read-only.
    if (c.readOnly)
        QFile::setPermissions(p, QFile::ReadOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::WriteOther);
    const TFileTest test = TestFile(p);
    EXPECT_EQ(test.Status, TFileTest::Ok);
    EXPECT_EQ(test.Binary, c.binary);
    EXPECT_EQ(test.ReadOnly, c.expectReadOnly);
    EXPECT_EQ(test.Size, c.bytes.size());
    QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileTestTable,
    ::testing::Values(FileTestCase{"NulAt0", nulAt(0), false, true, false},
                      FileTestCase{"NulAt254", nulAt(254), false, true, false},
                      FileTestCase{"NulAt255", nulAt(255), false, false, false},
                      FileTestCase{"ShortFileWithNul", QByteArray("ab\0", 3), false, true, false},
                      FileTestCase{"Empty", QByteArray(), false, false, false},
                      // Only the owner's write bit counts, whatever the others may do.
                      FileTestCase{"OwnerWriteClear", QByteArray("text\r\n"), true, false, true},
                      FileTestCase{"ReadOnlyBinary", nulAt(10), true, true, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DocumentsTest, MissingAndFolderFailTheTest)
{
    EXPECT_EQ(TestFile(path("nothing.txt")).Status, TFileTest::Missing);
    QDir().mkpath(path("folder"));
    EXPECT_EQ(TestFile(path("folder")).Status, TFileTest::Unreadable);
}

struct QuestionCase
{
    const char *name;
    bool binary;
    bool readOnly;
    // mbNone means no answer is pushed and DecideOpen must ask nothing.
    TMsgDlgBtn answer; // mbNone: no question expected
    TOpenAction expected;
    const char *questionStart;
};

class QuestionTable : public DocumentsTest, public ::testing::WithParamInterface<QuestionCase>
{
};

TEST_P(QuestionTable, AnswersLeadToActions)
{
    const QuestionCase &c = GetParam();
    // The file test is built by hand, so DecideOpen is checked apart from any file; /x/f.txt need
    // not exist.
    TFileTest test;
    test.Status = TFileTest::Ok;
    test.Binary = c.binary;
    test.ReadOnly = c.readOnly;
    if (c.answer != mbNone)
        Script.pushButton(c.answer);
    EXPECT_EQ(DecideOpen(QStringLiteral("/x/f.txt"), test, Script), c.expected);
    if (c.answer == mbNone) {
        EXPECT_TRUE(Script.asked().isEmpty());
    } else {
        ASSERT_EQ(Script.asked().size(), 1);
        EXPECT_EQ(Script.asked().first().Caption, QStringLiteral("File Open"));
        EXPECT_TRUE(Script.asked().first().Text.startsWith(QLatin1String(c.questionStart)));
    }
    EXPECT_TRUE(Script.errors().isEmpty()) << Script.errors().join('\n').toStdString();
}

const char *const BinaryQ = "The file you are trying to open is a binary file";
const char *const ReadOnlyQ = "The file you are trying to open is a readonly file";

// The binary question comes first and alone, so a read-only binary file gets only that question.
// For a read-only file, Yes opens a copy, No opens the file itself and Cancel does nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionTable,
    ::testing::Values(QuestionCase{"PlainText", false, false, mbNone, TOpenAction::Open, ""},
                      QuestionCase{"BinaryYes", true, false, mbYes, TOpenAction::Open, BinaryQ},
                      QuestionCase{"BinaryNo", true, false, mbNo, TOpenAction::Nothing, BinaryQ},
                      QuestionCase{"ReadOnlyBinaryAsksOnlyBinary", true, true, mbYes, TOpenAction::Open, BinaryQ},
                      QuestionCase{"ReadOnlyYesCopies", false, true, mbYes, TOpenAction::OpenAsCopy, ReadOnlyQ},
                      QuestionCase{"ReadOnlyNoOpens", false, true, mbNo, TOpenAction::Open, ReadOnlyQ},
                      QuestionCase{"ReadOnlyCancel", false, true, mbCancel, TOpenAction::Nothing, ReadOnlyQ}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DocumentRules, BackgroundThreshold)
{
    // A file loads in the background only above 1,000,000 bytes and only when the second argument
    // is true. Exactly 1,000,000 bytes stays in the foreground, and with the argument false even
    // 50,000,000 does.
    EXPECT_FALSE(LoadsInBackground(1000000, true));
    EXPECT_TRUE(LoadsInBackground(1000001, true));
    EXPECT_FALSE(LoadsInBackground(50000000, false));
}

TEST(DocumentRules, FilterPutsTheDefaultMaskFirst)
{
    // The list alternates descriptions and masks, split by this character, and the trailing "odd"
    // has no mask, so it is dropped. The mask matching "*.txt" in any case goes first, and each
    // pair is written as "desc (mask)|mask".
    const QChar s(0xE3);
    const QString list = QStringLiteral("Basic files") + s + "*.bas" + s + "Text files" + s + "*.TXT" + s + "odd";
    EXPECT_EQ(FileDialogFilter(list, "*.txt"), "Text files (*.TXT)|*.TXT|Basic files (*.bas)|*.bas");
    EXPECT_EQ(FileDialogFilter(QString(), "*.txt"), QString());
    // The save extension is the mask after "*.". It is empty for "*.*" or for a name without "*.",
    // and it is cut to ten characters: "*.abcdefghijkl" gives "abcdefghij".
    EXPECT_EQ(DefaultSaveExtension("*.txt"), "txt");
    EXPECT_EQ(DefaultSaveExtension("*.*"), QString());
    EXPECT_EQ(DefaultSaveExtension("readme"), QString());
    EXPECT_EQ(DefaultSaveExtension("*.abcdefghijkl"), "abcdefghij");
}

TEST(DocumentRules, NonameNumbersTakeTheLowestFree)
{
    TNonameNumbers n;
    // Each call takes the lowest free number and marks it: first 1, then 2. Once 1 is freed, it
    // comes back before 3.
    EXPECT_EQ(TakeNonameNumber(n), 1);
    EXPECT_EQ(TakeNonameNumber(n), 2);
    n.reset(1);
    EXPECT_EQ(TakeNonameNumber(n), 1);
    for (int i = 3; i <= 255; ++i)
        EXPECT_EQ(TakeNonameNumber(n), i);
    // When 1 to 255 are all in use, the call returns 1 and leaves the set unchanged.
    const auto before = n;
    EXPECT_EQ(TakeNonameNumber(n), 1); // all in use
    EXPECT_EQ(n, before);
}

// ---- opening through the manager ---------------------------------------------------------------------

TEST_F(DocumentsTest, EmptyFileOpensAsDosWithItsCaption)
{
    const QString p = write("empty.txt", {});
    ASSERT_TRUE(Docs->LoadAFile(p));
    ASSERT_EQ(Docs->Children().size(), 1);
    TMDIChild *child = Docs->Children().first();
    // An empty file has no line ends, yet it counts as DOS. The caption is the name, the kind in
    // brackets and the folder in native separators.
    EXPECT_EQ(child->windowTitle(), "empty.txt [DOS] " + QDir::toNativeSeparators(Dir.path()));
    EXPECT_TRUE(child->Editor().IsDos);
    EXPECT_EQ(Rows.Rows, QList<TMDIChild *>{child});
}

TEST_F(DocumentsTest, CaptionsCarryKindAndReadOnlyMark)
{
    // The kind follows the line ends: "\n" alone gives UNIX, "\r" alone gives MAC and "\r\n" gives
    // DOS.
    const QString unix = write("u.txt", "a\nb\n");
    const QString mac = write("m.txt", "a\rb\r");
    const QString ro = write("r.txt", "a\r\n");
    QFile::setPermissions(ro, QFile::ReadOwner);
    // No to the read-only question opens the file itself, read-only, with "    READ-ONLY" after
    // the folder in its caption.
    Script.pushButton(mbNo); // open the read-only file read-only
    Docs->LoadAFile(unix);
    Docs->LoadAFile(mac);
    Docs->LoadAFile(ro);
    const QString folder = QDir::toNativeSeparators(Dir.path());
    EXPECT_EQ(titles(), (QStringList{"u.txt [UNIX] " + folder, "m.txt [MAC] " + folder,
                                     "r.txt [DOS] " + folder + "    READ-ONLY"}));
    EXPECT_TRUE(Docs->Children().last()->Editor().ReadOnly());
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(DocumentsTest, MissingFileReturnsFalseAndLeavesTheLists)
{
    const QString p = path("gone.txt");
    EXPECT_FALSE(Docs->LoadAFile(p));
    EXPECT_TRUE(Docs->Children().isEmpty());
    // A missing file is taken off the recent list and reported to Rows as missing, and LoadAFile
    // returns false.
    EXPECT_EQ(RecentRemoved, QStringList{p});
    EXPECT_EQ(Rows.Missing, QStringList{p});
}

TEST_F(DocumentsTest, SizeDecidesForegroundOrBackgroundLoad)
{
    BackgroundOpen = true;
    WordWrap = false;
    // 10,000 lines of 100 bytes, and one byte more.
    QByteArray lines;
    for (int i = 0; i < 10000; ++i)
        lines += QByteArray(98, 'x') + "\r\n";
    const QString atLimit = write("limit.txt", lines);
    const QString above = write("above.txt", lines + "y");
    ASSERT_EQ(QFileInfo(atLimit).size(), 1000000);
    ASSERT_EQ(QFileInfo(above).size(), 1000001);

    int histories = 0;
    // Counts calls of the GetAttributes service; each of the two documents has called it once by
    // the time its load is over.
    Docs->Services.GetAttributes = [&](TMDIChild &) { ++histories; };
    Docs->LoadAFile(atLimit);
    TMDIChild *fore = Docs->Children().last();
    EXPECT_FALSE(fore->LoadingInBackground());
    EXPECT_FALSE(fore->Meter->isVisible());
    EXPECT_TRUE(fore->windowTitle().startsWith("limit.txt [DOS] "));
    EXPECT_EQ(histories, 1);

    Docs->LoadAFile(above);
    TMDIChild *back = Docs->Children().last();
    EXPECT_TRUE(back->Meter->isVisible());
    EXPECT_TRUE(back->Editor().ReadOnly()); // nothing may change the text while it loads
    ASSERT_TRUE(waitForLoad(back));
    EXPECT_TRUE(back->windowTitle().startsWith("above.txt [DOS] "));
    EXPECT_FALSE(back->Meter->isVisible());
    EXPECT_EQ(back->Editor().GetLine(10001), "y");
    EXPECT_FALSE(back->Editor().ReadOnly());
    EXPECT_EQ(histories, 2);
}

TEST_F(DocumentsTest, OpenFileIsOnlyBroughtForward)
{
    const QString p = write("once.txt", "x\r\n");
    Docs->LoadAFile(p);
    // Opening the same file again, or by a path through "./sub/..", returns true and only brings
    // the open window forward.
    EXPECT_TRUE(Docs->LoadAFile(p));
    EXPECT_TRUE(Docs->LoadAFile(QDir(Dir.path()).filePath("./sub/../once.txt")));
    EXPECT_EQ(Docs->Children().size(), 1);
}

TEST_F(DocumentsTest, SameNameInTwoFoldersStaysApart)
{
    const QString a = write("a/notes.txt", "from a\r\n");
    const QString b = write("b/notes.txt", "from b\r\n");
    Docs->LoadAFile(a);
    Docs->LoadAFile(b);
    ASSERT_EQ(Docs->Children().size(), 2);
    // FindChildren matches on the whole path, so each notes.txt finds only its own window.
    TMDIChild *ca = Docs->FindChildren(a).value(0);
    TMDIChild *cb = Docs->FindChildren(b).value(0);
    ASSERT_TRUE(ca && cb);
    EXPECT_NE(ca, cb);
    EXPECT_EQ(Docs->FindChildren(a).size(), 1);

    // Changing one refreshes only its own row; closing one removes only its own row.
    Rows.Updated.clear();
    // Typing into b updates only b's row. Once marked unmodified, b closes without saving, so b's
    // file keeps its text.
    type(cb, "more ");
    EXPECT_TRUE(Rows.Updated.contains(cb));
    EXPECT_FALSE(Rows.Updated.contains(ca));
    cb->Editor().SetModified(false);
    cb->close();
    flush();
    EXPECT_EQ(Rows.Rows, QList<TMDIChild *>{ca});
    EXPECT_EQ(read(b), "from b\r\n");
}

// ---- one file under two names ------------------------------------------------------------------

enum class SecondName { Symlink, HardLink, LinkedFolder, Copy };
enum class OpenWay { ByName, OpenDialog, Drop };

struct TwoNamesCase
{
    const char *name;
    SecondName second;
    OpenWay way;
    bool oneDocument; // the second name brings the first window forward
};

class TwoNamesTable : public DocumentsTest, public ::testing::WithParamInterface<TwoNamesCase>
{
protected:
    // The second name of first, made the way the case says.
    QString makeSecondName(const QString &first, SecondName how) const
    {
        const QString other = path(QStringLiteral("other/name.txt"));
        QDir().mkpath(QFileInfo(other).absolutePath());
        switch (how) {
        case SecondName::Symlink:
            EXPECT_TRUE(QFile::link(first, other));
            return other;
        case SecondName::HardLink:
            // A hard link made with POSIX link(), which returns 0 on success, gives one file two
            // directory entries.
            EXPECT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(other).constData()), 0);
            return other;
        case SecondName::LinkedFolder: {
            // The folder holding first is linked as alias, and the second name reaches the same
            // file through it.
            const QString folder = path(QStringLiteral("alias"));
            EXPECT_TRUE(QFile::link(QFileInfo(first).absolutePath(), folder));
            return folder + QStringLiteral("/") + QFileInfo(first).fileName();
        }
        case SecondName::Copy:
            EXPECT_TRUE(QFile::copy(first, other));
            return other;
        }
        return {};
    }

    void open(const QString &name, OpenWay way)
    {
        switch (way) {
        case OpenWay::ByName:
            EXPECT_TRUE(Docs->LoadAFile(name));
            break;
        case OpenWay::OpenDialog:
            Script.pushFiles({name});
            Docs->Open1Click();
            break;
        case OpenWay::Drop:
            Docs->FilesDropped({name});
            break;
        }
    }
};

TEST_P(TwoNamesTable, SecondNameOfAnOpenFileActivatesItsWindow)
{
    const TwoNamesCase &c = GetParam();
    const QString first = write(QStringLiteral("real/doc.txt"), "one\r\n");
    const QString second = makeSecondName(first, c.second);
    const QString unrelated = write(QStringLiteral("unrelated.txt"), "u\r\n");

    ASSERT_TRUE(Docs->LoadAFile(first));
    TMDIChild *original = Docs->ActiveChild();
    ASSERT_TRUE(original);
    ASSERT_TRUE(Docs->LoadAFile(unrelated));
    ASSERT_NE(Docs->ActiveChild(), original);

    open(second, c.way);
    if (c.oneDocument) {
        ASSERT_EQ(Docs->Children().size(), 2);
        EXPECT_EQ(Docs->ActiveChild(), original);
        // The window keeps the first name and saves through it: typing "x" at the start turns
        // "one\r\n" into "xone\r\n".
        EXPECT_EQ(original->Editor().FileName(), first);
        EXPECT_EQ(Docs->FindChildren(second), QList<TMDIChild *>{original});
        // The one window saves under its own name.
        type(original, "x");
        Docs->Save1Click();
        EXPECT_EQ(read(first), "xone\r\n");
        EXPECT_EQ(Docs->Children().size(), 2);
    } else {
        // A copy gets a third window, which becomes active and is the only one FindChildren gives
        // for its name.
        ASSERT_EQ(Docs->Children().size(), 3);
        EXPECT_NE(Docs->ActiveChild(), original);
        EXPECT_EQ(Docs->FindChildren(second), QList<TMDIChild *>{Docs->ActiveChild()});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoNamesTable,
    ::testing::Values(TwoNamesCase{"SymlinkByName", SecondName::Symlink, OpenWay::ByName, true},
                      TwoNamesCase{"SymlinkOpenDialog", SecondName::Symlink, OpenWay::OpenDialog, true},
                      TwoNamesCase{"HardLinkByName", SecondName::HardLink, OpenWay::ByName, true},
                      TwoNamesCase{"HardLinkOpenDialog", SecondName::HardLink, OpenWay::OpenDialog, true},
                      TwoNamesCase{"HardLinkDropped", SecondName::HardLink, OpenWay::Drop, true},
                      TwoNamesCase{"LinkedFolderByName", SecondName::LinkedFolder, OpenWay::ByName, true},
                      // A copy is another file: it gets its own window.
                      TwoNamesCase{"CopyByName", SecondName::Copy, OpenWay::ByName, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DocumentsTest, OpenDialogOpensSeveralAndCreatesMissing)
{
    const QString one = write("one.txt", "1\r\n");
    const QString fresh = path("fresh.txt");
    Script.pushFiles({one, fresh});
    Docs->Open1Click();
    ASSERT_EQ(Docs->Children().size(), 2);
    // The missing fresh.txt is created on disk and opened along with one.txt, and LastPath becomes
    // the folder they came from.
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_EQ(LastPath, QDir::toNativeSeparators(Dir.path()));
    ASSERT_FALSE(Script.asked().isEmpty());
    EXPECT_TRUE(Script.asked().first().File.Options.testFlag(ofAllowMultiSelect));
    EXPECT_EQ(Sounds.count(10), 1);
}

TEST_F(DocumentsTest, ReadOnlyCopyIsSavedOnlyWhereTheUserChooses)
{
    const QString src = write("locked.txt", "keep\r\n");
    QFile::setPermissions(src, QFile::ReadOwner);
    Script.pushButton(mbYes); // create a new file from it
    Docs->LoadAFile(src);
    ASSERT_EQ(Docs->Children().size(), 1);
    TMDIChild *copy = Docs->Children().first();
    // Yes to the read-only question opens a modified, writable copy whose caption starts with
    // "Copy of" and the name.
    EXPECT_TRUE(copy->IsCopy);
    EXPECT_TRUE(copy->Editor().GetModified());
    EXPECT_FALSE(copy->Editor().ReadOnly());
    EXPECT_TRUE(copy->windowTitle().startsWith("Copy of locked.txt [DOS] "));

    // Save asks for a name; cancelling writes nothing anywhere.
    Script.pushFiles({});
    // Saving a copy asks for a name. An empty choice cancels, so nothing is written and the window
    // stays a copy.
    Docs->Save1Click();
    ASSERT_EQ(Script.asked().last().Kind, TPromptKind::SaveFile);
    EXPECT_FALSE(QFileInfo::exists(path("Copy of locked.txt")));
    EXPECT_TRUE(copy->IsCopy);

    const QString target = path("mine.txt");
    Script.pushFiles({target});
    // Once saved under a chosen name, the window is no longer a copy, and the read-only source
    // keeps its text.
    Docs->Save1Click();
    EXPECT_EQ(read(target), "keep\r\n");
    EXPECT_FALSE(copy->IsCopy);
    EXPECT_EQ(read(src), "keep\r\n");
    QFile::setPermissions(src, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(DocumentsTest, DroppedNamesAreTakenWhole)
{
    // A 124-character name, which must come through the drop whole.
    const QString longName = QString(120, QLatin1Char('n')) + QStringLiteral(".txt");
    const QString p = write(longName, "long\r\n");
    int raised = 0;
    Docs->Services.RaiseMainWindow = [&] { ++raised; };
    // The same name dropped twice opens one window, and the main window is raised once for the
    // whole drop.
    Docs->FilesDropped({p, p});
    ASSERT_EQ(Docs->Children().size(), 1);
    EXPECT_EQ(Docs->Children().first()->Editor().FileName(), p);
    EXPECT_EQ(raised, 1);
}

TEST_F(DocumentsTest, InsertFilePastesAtTheCaretThroughTheClipboard)
{
    const QString target = write("target.txt", "AB\r\n");
    const QString piece = write("piece.txt", "xy\r\n");
    Docs->LoadAFile(target);
    TMDIChild *child = Docs->Children().first();
    child->Editor().SetCaretPosition(1, 2);
    Script.pushFiles({piece});
    Docs->InsertFile1Click();
    EXPECT_EQ(child->Editor().GetLine(1), "Axy");
    EXPECT_EQ(child->Editor().GetLine(2), "B");
    EXPECT_EQ(child->Editor().View().ClipboardText(), "xy\r\n");
}

TEST_F(DocumentsTest, UnreadableFileIsReportedAndOpensNothing)
{
    const QString p = write("secret.txt", "x");
    // The file has no permission bits at all. The load runs unprivileged, where the probe first
    // makes sure the file really cannot be read.
    QFile::setPermissions(p, QFileDevice::Permissions());
    RunUnprivileged({Dir.path()}, [&] {
        QFile probe(p);
        ASSERT_FALSE(probe.open(QIODevice::ReadOnly)) << "the file is readable";
        Script.pushButton(mbOK);
        // Unlike a missing file, an unreadable one makes LoadAFile return true, after one message
        // naming the path and the system's reason.
        EXPECT_TRUE(Docs->LoadAFile(p));
        EXPECT_TRUE(Docs->Children().isEmpty());
        ASSERT_EQ(Script.asked().size(), 1);
        EXPECT_EQ(Script.asked().first().Text, "Unable to open " + p + "!\n\nPermission denied");
    });
    QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace
