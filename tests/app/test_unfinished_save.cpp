// A save written in place that the program did not finish (its process killed while it wrote):
// the next open of the file, by any way, names the copy that keeps the old text and offers it back.
#include "app/documents_fixture.h"
#include "app/mainform_run.h"
#include "common/killedsave.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace unfinishedsavetest {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Lines told apart by their first letter; larger than one write piece, so a save killed after
// its first piece leaves a file that starts new and ends old.
QByteArray linesOf(const char *word, int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += QByteArray(word) + ' ' + QByteArray::number(i).rightJustified(6, '0') + QByteArray(40, '.') + '\n';
    return text;
}

const QByteArray OldText = linesOf("old", 6000); // about 330 KB
const QByteArray NewText = linesOf("new", 7000);

QString copyOf(const QString &path)
{
    return path + QStringLiteral(" (old text of an unfinished save)");
}

QString questionFor(const QString &path)
{
    return QStringLiteral("The last save of %1 did not finish: the file may hold only a part of the new text.\n"
                          "Its text from before that save is kept in %2.\n\n"
                          "Put the old text back?\n\n"
                          "Yes: the file gets its old text back and the copy is deleted.\n"
                          "No: the file stays as it is and the copy is deleted.\n"
                          "Cancel: both stay as they are, and the file is not opened.")
        .arg(path, copyOf(path));
}

// A hard-linked file (saved in place) whose save was killed half-way; its name.
QString cutShort(const QString &dir)
{
    const QString path = dir + QStringLiteral("/doc.txt");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(OldText) == OldText.size());
    f.close();
    EXPECT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir + QStringLiteral("/alias")).constData()), 0);
    EXPECT_EQ(SaveKilledAt(TInPlaceStep::TextBegun, path, NewText), TSaveEnd::Killed);
    return path;
}

// ---- the answers, through the document manager's open ---------------------------------------

struct AnswerCase
{
    const char *name;
    TMsgDlgBtn answer;
    bool opens;
    bool fileOld;   // else it keeps the mix
    bool copyStays;
};

const AnswerCase AnswerCases[] = {
    {"Yes_puts_the_old_text_back", mbYes, true, true, false},
    {"No_keeps_the_file_and_deletes_the_copy", mbNo, true, false, false},
    {"Cancel_leaves_both_and_opens_nothing", mbCancel, false, false, true},
};

void PrintTo(const AnswerCase &c, std::ostream *os)
{
    *os << c.name;
}

class UnfinishedSaveOpen : public DocumentsTest, public ::testing::WithParamInterface<AnswerCase>
{
};

TEST_P(UnfinishedSaveOpen, AsksOnceAndDoesWhatTheAnswerSays)
{
    const AnswerCase &c = GetParam();
    const QString path = cutShort(Dir.path());
    const QByteArray mixed = read(path);
    ASSERT_TRUE(mixed.startsWith("new") && mixed.endsWith(OldText.right(1000)));

    Script.pushButton(c.answer);
    EXPECT_TRUE(Docs->LoadAFile(path));
    flush();
    ASSERT_EQ(Script.asked().size(), 1);
    EXPECT_EQ(Script.asked()[0].Text, questionFor(path));
    EXPECT_EQ(Script.asked()[0].Buttons, mbYesNoCancel);
    EXPECT_EQ(read(path), c.fileOld ? OldText : mixed);
    EXPECT_EQ(read(Dir.filePath("alias")), read(path));
    EXPECT_EQ(QFileInfo::exists(copyOf(path)), c.copyStays);
    ASSERT_EQ(Docs->Children().size(), c.opens ? 1 : 0);
    if (c.opens) {
        EXPECT_TRUE(Docs->Children()[0]->Editor().GetText().startsWith(c.fileOld ? "old" : "new"));
    }

    // Opened again: asked again only while the copy stays.
    Docs->Closeall1Click();
    flush();
    if (c.copyStays)
        Script.pushButton(mbCancel);
    EXPECT_TRUE(Docs->LoadAFile(path));
    EXPECT_EQ(Script.asked().size(), c.copyStays ? 2 : 1);
    EXPECT_EQ(Script.pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, UnfinishedSaveOpen, ::testing::ValuesIn(AnswerCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The old text cannot go back all through (the file may not grow past 100 KB here, as on a full
// disk): the user is told why and where the copy is, which stays, and nothing opens.
TEST_F(DocumentsTest, AnOldTextThatCannotGoBackIsReportedAndTheCopyKept)
{
    const QString path = cutShort(Dir.path());
    Script.pushButton(mbYes).pushButton(mbOK);
    {
        rlimit was{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
        const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit small = was;
        small.rlim_cur = 100 * 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        EXPECT_TRUE(Docs->LoadAFile(path));
        ::setrlimit(RLIMIT_FSIZE, &was);
        ::signal(SIGXFSZ, oldHandler);
    }
    flush();
    ASSERT_EQ(Script.asked().size(), 2);
    EXPECT_EQ(Script.asked()[1].Text, QStringLiteral("Unable to put back the old text of %1: File too large. It is kept in %2")
                                          .arg(path, copyOf(path)));
    EXPECT_EQ(read(copyOf(path)), OldText);
    EXPECT_TRUE(Docs->Children().isEmpty());
}

// ---- through the real windows -----------------------------------------------------------------

using UnfinishedSaveWindows = MainFormRunTest;

// Ctrl+O, the name typed into the real file dialog, Return; the real message box names the copy
// and Yes puts the old text back before the document opens.
TEST_F(UnfinishedSaveWindows, FileOpenOffersTheOldTextAndYesPutsItBack)
{
    TMainForm &f = start();
    const QString path = cutShort(dir.path());
    LastPath = dir.path(); // where the dialog starts
    TQtPrompts real;
    TPromptsScope dialogs(real);
    QString shown;
    bool typed = false;
    ctrlOWithDialog(f, [&](QFileDialog &, QLineEdit &box) {
        typed = true;
        QTest::keyClicks(&box, QStringLiteral("doc.txt"));
        QTimer::singleShot(0, [&] {
            auto *message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!message)
                return;
            shown = message->text();
            if (QAbstractButton *yes = message->button(QMessageBox::Yes))
                QTest::mouseClick(yes, Qt::LeftButton);
            else
                message->reject();
        });
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_TRUE(typed);
    EXPECT_EQ(shown, questionFor(path));
    EXPECT_EQ(readFile(path), OldText);
    EXPECT_EQ(readFile(dir.filePath("alias")), OldText);
    EXPECT_FALSE(QFileInfo::exists(copyOf(path)));
    ASSERT_EQ(f.Documents->Children().size(), 1);
    EXPECT_TRUE(f.Documents->Children()[0]->Editor().GetText().startsWith("old"));
}

// A file reopened at start from the last session is asked about the same way.
TEST_F(UnfinishedSaveWindows, ReopenAtStartOffersTheOldText)
{
    configKey().WriteBool({}, QStringLiteral("ReloadLastOpenFiles"), true);
    const QString path = write(QStringLiteral("doc.txt"), OldText);
    start();
    ASSERT_NE(open(path), nullptr);
    stop();
    QFile::remove(path);
    cutShort(dir.path());

    prompts.pushButton(mbNo);
    TMainForm &f = start();
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked()[0].Text, questionFor(path));
    EXPECT_FALSE(QFileInfo::exists(copyOf(path)));
    ASSERT_EQ(f.Documents->Children().size(), 1);
    EXPECT_TRUE(f.Documents->Children()[0]->Editor().GetText().startsWith("new"));
}

// A file whose whole path is 4,089 bytes: a letter typed and Ctrl+S save it (in place: no
// temporary name fits beside it), without a message.
TEST_F(UnfinishedSaveWindows, CtrlSSavesAFileWithTheLongestPath)
{
    QString folder = dir.path();
    while (4089 - folder.size() - 1 > 250) {
        folder += QLatin1Char('/') + QString(200, QLatin1Char('d'));
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    const QString path = folder + QLatin1Char('/') + QString(4089 - folder.size() - 1, QLatin1Char('f'));
    ASSERT_EQ(QFile::encodeName(path).size(), 4089);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("abc\r\n"), 5);
    }
    TMainForm &f = start();
    TMDIChild *child = open(path);
    ASSERT_NE(child, nullptr);
    QApplication::setActiveWindow(&f);
    child->Editor1->setFocus();
    QWidget *editor = child->Editor1->viewport();
    QTest::keyClicks(editor, QStringLiteral("x"));
    settle();
    ASSERT_TRUE(child->Editor().GetModified());
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(prompts.asked().isEmpty()) << prompts.asked().value(0).Text.right(200).toStdString();
    EXPECT_EQ(readFile(path), "xabc\r\n");
    EXPECT_FALSE(child->Editor().GetModified());
}

} // namespace
