// A name that is a named pipe, a device or a socket is refused wherever the user can open a file,
// with the program's message, without a window for it, and without the program waiting on it.
#include "app/mainform_run.h"

#include "common/nonregularfiles.h"

#include "components/MRUList.h"
#include "components/coollist1.h"
#include "tools/powfinder.h"
#include "tools/tracker.h"
#include "tools/zorclip.h"

#include <QDeadlineTimer>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

class OpenSpecialTest;

// Where the user opens a file: `prepare` runs before the special name exists (a row that still
// names an ordinary file), `open` is what the user does.
struct EntryPoint
{
    const char *name;
    // Which names reach it: any name, a name in the entry point's own folder or list, or only a
    // link there (the clip list shows ordinary files and links, never a pipe or a socket itself).
    enum { Anywhere, Listed, LinksOnly } reach;
    bool picksFile; // the name is picked in a file dialog
    std::function<QString(OpenSpecialTest &)> where;
    std::function<void(OpenSpecialTest &, const QString &)> prepare;
    std::function<void(OpenSpecialTest &, const QString &)> open;
};

struct OpenCase
{
    const EntryPoint *entry;
    TSpecialKind kind;
};

class OpenSpecialTest : public MainFormRunTest, public ::testing::WithParamInterface<OpenCase>
{
public:
    // What the entry points' steps use.
    using MainFormRunTest::form;
    using MainFormRunTest::open;
    using MainFormRunTest::prompts;
    using MainFormRunTest::settle;
    using MainFormRunTest::start;
    using MainFormRunTest::write;
    TSpecialFiles files{dir.path()};
    QString docs() const { return dir.filePath(QStringLiteral("docs")); }
    TMDIChild *other = nullptr; // a document open before, where an entry point needs one
};

QString inDocs(OpenSpecialTest &t) { return t.docs() + QStringLiteral("/target.txt"); }

void noPreparation(OpenSpecialTest &, const QString &) {}

const EntryPoint EntryPoints[] = {
    {"OpenCommand", EntryPoint::Anywhere, true, inDocs, noPreparation,
     [](OpenSpecialTest &t, const QString &) {
         QApplication::setActiveWindow(t.form.get());
         QTest::keyClick(t.form.get(), Qt::Key_O, Qt::ControlModifier);
     }},
    {"CommandLine", EntryPoint::Anywhere, false, inDocs, noPreparation,
     [](OpenSpecialTest &t, const QString &name) { t.start({name}); }},
    {"SecondStart", EntryPoint::Anywhere, false, inDocs, noPreparation,
     [](OpenSpecialTest &t, const QString &name) { t.form->HandOver(name); }},
    {"Reopen", EntryPoint::Anywhere, false, inDocs, noPreparation,
     [](OpenSpecialTest &t, const QString &name) {
         t.form->MRUFileList1->AddFile(name);
         t.form->MRUFileList1MRUItemClick(nullptr, name);
     }},
    {"InsertFile", EntryPoint::Anywhere, true, inDocs,
     [](OpenSpecialTest &t, const QString &) { t.other = t.open(t.write(QStringLiteral("doc.txt"), "kept\r\n")); },
     [](OpenSpecialTest &t, const QString &) {
         t.form->RunHandler(QStringLiteral("InsertFile1Click"));
     }},
    {"Drop", EntryPoint::Anywhere, false, inDocs, noPreparation,
     [](OpenSpecialTest &t, const QString &name) {
         QMimeData mime;
         mime.setUrls({QUrl::fromLocalFile(name)});
         QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
         t.form->FormDragOver(&enter);
         ASSERT_TRUE(enter.isAccepted());
         QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
         t.form->FormDragDrop(&drop);
     }},
    {"ResultsWindow", EntryPoint::Anywhere, false, inDocs, noPreparation,
     [](OpenSpecialTest &t, const QString &name) {
         t.form->RunHandler(QStringLiteral("Findresults1Click"));
         ASSERT_NE(FinderResults, nullptr);
         TResultRow row;
         row.Name = QFileInfo(name).fileName();
         row.Folder = QFileInfo(name).absolutePath();
         FinderResults->AddItem(row);
         FinderResults->PFList->selectAll();
         FinderResults->OpenBtn->click();
     }},
    {"ResultsListFile", EntryPoint::Anywhere, true, inDocs, noPreparation,
     [](OpenSpecialTest &t, const QString &) {
         t.form->RunHandler(QStringLiteral("Findresults1Click"));
         ASSERT_NE(FinderResults, nullptr);
         FinderResults->OpenListBtnClick();
     }},
    // A file that was opened, closed, and then replaced by something else under its name.
    {"FileTracker", EntryPoint::Listed, false, inDocs,
     [](OpenSpecialTest &t, const QString &name) {
         t.write(QStringLiteral("docs/target.txt"), "was a file\r\n");
         TMDIChild *child = t.open(name);
         ASSERT_NE(child, nullptr);
         child->close();
         t.settle();
         ASSERT_TRUE(QFile::remove(name));
     },
     [](OpenSpecialTest &t, const QString &) {
         t.form->RunHandler(QStringLiteral("FileTracker1Click"));
         ASSERT_NE(Filetracker, nullptr);
         Filetracker->LoadList();
         ASSERT_EQ(Filetracker->FTList->Items().Count(), 1);
         Filetracker->FTList->selectAll();
         ASSERT_TRUE(Filetracker->OpenBtn->isEnabled());
         Filetracker->OpenBtn->click();
     }},
    // Reading a clip for "paste to a new document".
    {"PrivateClip", EntryPoint::LinksOnly, false, [](OpenSpecialTest &) { return ConfigDir + QStringLiteral("/clips/clip"); }, noPreparation,
     [](OpenSpecialTest &, const QString &) {
         ASSERT_NE(PrivateClip, nullptr);
         PrivateClip->LoadList();
         ASSERT_EQ(PrivateClip->PCList->Items().Count(), 1);
         PrivateClip->PCList->SelectRow(0);
         PrivateClip->PasteNewbtnClick();
     }},
};

// The message names the kind; the name is the one the user gave, links not resolved.
QString refusal(const QString &name, TSpecialKind kind)
{
    return QDir::toNativeSeparators(name) + QStringLiteral("\nis not a regular file (it is ") + SpecialKindWords(kind)
           + QStringLiteral(") and can not be opened.");
}

TEST_P(OpenSpecialTest, RefusedWithAMessageAndNoWindow)
{
    const OpenCase c = GetParam();
    const EntryPoint &entry = *c.entry;
    Maximize = false;
    const bool startsWithName = QLatin1String(entry.name) == QLatin1String("CommandLine");
    if (!startsWithName)
        start();
    QDir().mkpath(docs());
    QString name = entry.where(*this);
    entry.prepare(*this, name);
    if (HasFatalFailure())
        return;
    name = files.make(c.kind, name); // the devices are the system's own names
    const int windowsBefore = startsWithName ? 0 : int(form->Documents->Children().size());
    const QByteArray otherText = other ? other->Editor().GetText() : QByteArray();
    if (entry.picksFile)
        prompts.pushFiles({name});
    prompts.pushButton(mbOK);
    const auto messages = [this] {
        QStringList texts;
        for (const TPromptRecord &asked : prompts.asked())
            if (asked.Kind == TPromptKind::Message)
                texts << asked.Text;
        return texts;
    };

    THangWatchdog watchdog(std::string(entry.name) + "/" + SpecialKindName(c.kind), files.Pipes());
    entry.open(*this, name);
    // A drop opens its names once the drag source is let go: the message comes a little later.
    QDeadlineTimer deadline(10000);
    while (messages().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    settle();
    watchdog.Finish();

    EXPECT_FALSE(watchdog.Fired()) << "the program waited on the name";
    EXPECT_EQ(messages().join("|").toStdString(), refusal(name, c.kind).toStdString());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Documents->FindChildren(name).isEmpty());
    EXPECT_EQ(form->Documents->Children().size(), windowsBefore);
    if (other) {
        // Insert file left the document as it was.
        EXPECT_EQ(other->Editor().GetText(), otherText);
        EXPECT_FALSE(other->Editor().GetModified());
    }
}

std::vector<OpenCase> openCases()
{
    std::vector<OpenCase> cases;
    for (const EntryPoint &entry : EntryPoints)
        for (TSpecialKind kind : {TSpecialKind::Fifo, TSpecialKind::LinkToFifo, TSpecialKind::Socket,
                                  TSpecialKind::LinkToDevice, TSpecialKind::DevNull, TSpecialKind::DevZero})
        {
            const bool device = kind == TSpecialKind::DevNull || kind == TSpecialKind::DevZero;
            const bool link = kind == TSpecialKind::LinkToFifo || kind == TSpecialKind::LinkToDevice;
            if (entry.reach == EntryPoint::Anywhere || (entry.reach == EntryPoint::Listed && !device)
                || (entry.reach == EntryPoint::LinksOnly && link))
                cases.push_back({&entry, kind});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EntryPointsAndKinds, OpenSpecialTest, ::testing::ValuesIn(openCases()),
                         [](const auto &info) {
                             return std::string(info.param.entry->name) + "_" + SpecialKindName(info.param.kind);
                         });

// The whole way a user takes: Ctrl+O, the name of a pipe typed into the real file dialog, Return.
// The program's own message box says why, and OK leaves the program as it was.
using OpenDialogTest = MainFormRunTest;

TEST_F(OpenDialogTest, PipeTypedIntoTheOpenDialogIsRefused)
{
    TMainForm &f = start();
    TSpecialFiles files(dir.path());
    const QString pipe = files.make(TSpecialKind::Fifo, QStringLiteral("pipe.txt"));
    LastPath = dir.path(); // where the dialog starts
    TQtPrompts real;
    TPromptsScope dialogs(real);
    QStringList messages;
    bool typed = false;
    THangWatchdog watchdog("the open dialog", files.Pipes());
    ctrlOWithDialog(f, [&](QFileDialog &, QLineEdit &box) {
        typed = true;
        QTest::keyClicks(&box, QStringLiteral("pipe.txt"));
        // The message that follows the dialog is read and closed with its button.
        QTimer::singleShot(0, [&] {
            auto *message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!message)
                return;
            messages << message->text();
            if (QAbstractButton *ok = message->button(QMessageBox::Ok))
                ok->click();
            else
                message->reject();
        });
        QTest::keyClick(&box, Qt::Key_Return);
    });
    watchdog.Finish();
    EXPECT_FALSE(watchdog.Fired()) << "the program waited on the pipe";
    EXPECT_TRUE(typed);
    EXPECT_EQ(messages, QStringList{refusal(pipe, TSpecialKind::Fifo)});
    EXPECT_TRUE(f.Documents->Children().isEmpty());
}

} // namespace
