// A name that is a named pipe, a device or a socket is refused wherever the user can open a file,
// with the program's message, without a window for it, and without the program waiting on it.
#include "app/mainform_run.h"

#include "common/specialfiles.h"

#include "components/MRUList.h"
#include "components/coollist1.h"
#include "tools/powfinder.h"
#include "tools/tracker.h"
#include "tools/zorclip.h"

#include <QDropEvent>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>

namespace {

class OpenSpecialTest;

// Where the user opens a file: `prepare` runs before the special name exists (a row that still
// names an ordinary file), `open` is what the user does.
struct EntryPoint
{
    const char *name;
    bool anywhere; // takes a name in any folder; otherwise the name lies where the entry point lists it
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
    TSpecialFiles files{dir.path()};
    QString docs() const { return dir.filePath(QStringLiteral("docs")); }
    TMDIChild *other = nullptr; // a document open before, where an entry point needs one
};

QString inDocs(OpenSpecialTest &t) { return t.docs() + QStringLiteral("/target.txt"); }

void noPreparation(OpenSpecialTest &, const QString &) {}

const EntryPoint EntryPoints[] = {
    {"OpenCommand", true, inDocs, noPreparation,
     [](OpenSpecialTest &t, const QString &name) {
         t.prompts.pushFiles({name});
         QApplication::setActiveWindow(t.form.get());
         QTest::keyClick(t.form.get(), Qt::Key_O, Qt::ControlModifier);
     }},
    {"CommandLine", true, inDocs, noPreparation,
     [](OpenSpecialTest &t, const QString &name) { t.start({name}); }},
    {"SecondStart", true, inDocs, noPreparation,
     [](OpenSpecialTest &t, const QString &name) { t.form->HandOver(name); }},
    {"Reopen", true, inDocs, noPreparation,
     [](OpenSpecialTest &t, const QString &name) {
         t.form->MRUFileList1->AddFile(name);
         t.form->MRUFileList1MRUItemClick(nullptr, name);
     }},
    {"InsertFile", true, inDocs,
     [](OpenSpecialTest &t, const QString &) { t.other = t.open(t.write(QStringLiteral("doc.txt"), "kept\r\n")); },
     [](OpenSpecialTest &t, const QString &name) {
         t.prompts.pushFiles({name});
         t.form->RunHandler(QStringLiteral("InsertFile1Click"));
     }},
    {"Drop", true, inDocs, noPreparation,
     [](OpenSpecialTest &t, const QString &name) {
         QMimeData mime;
         mime.setUrls({QUrl::fromLocalFile(name)});
         QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(t.form.get(), &drop);
         t.settle(); // the drop's names open once the drag source is let go
     }},
    {"ResultsWindow", true, inDocs, noPreparation,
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
    {"ResultsListFile", true, inDocs, noPreparation,
     [](OpenSpecialTest &t, const QString &name) {
         t.form->RunHandler(QStringLiteral("Findresults1Click"));
         ASSERT_NE(FinderResults, nullptr);
         t.prompts.pushFiles({name});
         FinderResults->OpenListBtnClick();
     }},
    // A file that was opened, closed, and then replaced by something else under its name.
    {"FileTracker", false, inDocs,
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
    {"PrivateClip", false, [](OpenSpecialTest &) { return ConfigDir + QStringLiteral("/clips/clip"); }, noPreparation,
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
    prompts.pushButton(mbOK);

    THangWatchdog watchdog(std::string(entry.name) + "/" + SpecialKindName(c.kind), files.Pipes());
    entry.open(*this, name);
    settle();
    watchdog.Finish();

    EXPECT_FALSE(watchdog.Fired()) << "the program waited on the name";
    QStringList messages;
    for (const TPromptRecord &asked : prompts.asked())
        if (asked.Kind == TPromptKind::Message)
            messages << asked.Text;
    EXPECT_EQ(messages, QStringList{refusal(name, c.kind)});
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Documents->FindChildren(name).isEmpty());
    EXPECT_EQ(form->Documents->Children().size(), windowsBefore);
    if (other) {
        // Insert file left the document as it was.
        other->Editor().SelectAll(true);
        EXPECT_EQ(other->Editor().GetSelText(), QByteArray("kept\r\n"));
        EXPECT_FALSE(other->Editor().GetModified());
    }
}

std::vector<OpenCase> openCases()
{
    std::vector<OpenCase> cases;
    for (const EntryPoint &entry : EntryPoints)
        for (TSpecialKind kind : {TSpecialKind::Fifo, TSpecialKind::LinkToFifo, TSpecialKind::Socket,
                                  TSpecialKind::LinkToDevice, TSpecialKind::DevNull, TSpecialKind::DevZero})
            if (entry.anywhere || (kind != TSpecialKind::DevNull && kind != TSpecialKind::DevZero))
                cases.push_back({&entry, kind});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EntryPointsAndKinds, OpenSpecialTest, ::testing::ValuesIn(openCases()),
                         [](const auto &info) {
                             return std::string(info.param.entry->name) + "_" + SpecialKindName(info.param.kind);
                         });

} // namespace
