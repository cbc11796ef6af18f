// Pipes, devices and sockets are never read as documents: the look at a name does not open it, and
// the editor's load, its loader thread and the readers refuse one without waiting on it.
#include "engine/loaderthread.h"
#include "engine/regularfile.h"
#include "engine/textfileeditor.h"

#include "common/nonregularfiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// ---- the look at a name ---------------------------------------------------------------------------

struct NodeCase
{
    // Shown in the test's trace and used as the parameter's name in the test's full name, so each
    // entry needs a distinct name made of letters and digits only.
    const char *name;
    // Builds the name to look at inside the case's temporary folder, or through the special-files
    // helper for pipes, devices and sockets.
    std::function<QString(const QTemporaryDir &, TSpecialFiles &)> make;
    // The kind FileNodeOf must report; a link counts as what it points to, so a dangling link is
    // Missing.
    TFileNode node;
    bool special;        // a pipe, a device or a socket
    // For a Fifo the refusal reads "<name>\nis not a regular file (it is a named pipe) and can not
    // be opened."; with nullptr the error must instead begin "Unable to open <name>: ".
    const char *refusal; // what the refusal names it; nullptr: an open failure of its own
};

// Writes the six bytes "text\r\n"; the QFile closes when it leaves scope, so the bytes are on disk
// before a test opens the path and expects exactly them back.
QString regular(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("plain.txt"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("text\r\n");
    return path;
}

QString special(TSpecialFiles &files, TSpecialKind kind) { return files.make(kind); }

// Regular files and links to them must open; every other entry must fail, and only the folder and
// the special kinds carry a refusal text.
const NodeCase NodeCases[] = {
    {"RegularFile", [](const QTemporaryDir &d, TSpecialFiles &) { return regular(d); }, TFileNode::Regular, false, nullptr},
    {"LinkToRegularFile",
     [](const QTemporaryDir &d, TSpecialFiles &) {
         const QString link = d.filePath(QStringLiteral("link.txt"));
         TSpecialFiles::link(regular(d), link);
         return link;
     },
     TFileNode::Regular, false, nullptr},
    {"Folder", [](const QTemporaryDir &d, TSpecialFiles &) { return d.path(); }, TFileNode::Folder, false, "a folder"},
    {"Missing", [](const QTemporaryDir &d, TSpecialFiles &) { return d.filePath(QStringLiteral("none")); },
     TFileNode::Missing, false, nullptr},
    {"DanglingLink",
     [](const QTemporaryDir &d, TSpecialFiles &) {
         const QString link = d.filePath(QStringLiteral("dangling.txt"));
         TSpecialFiles::link(d.filePath(QStringLiteral("none")), link);
         return link;
     },
     TFileNode::Missing, false, nullptr},
    {"Fifo", [](const QTemporaryDir &, TSpecialFiles &f) { return special(f, TSpecialKind::Fifo); }, TFileNode::Pipe, true,
     "a named pipe"},
    {"LinkToFifo", [](const QTemporaryDir &, TSpecialFiles &f) { return special(f, TSpecialKind::LinkToFifo); },
     TFileNode::Pipe, true, "a named pipe"},
    {"DevNull", [](const QTemporaryDir &, TSpecialFiles &f) { return special(f, TSpecialKind::DevNull); },
     TFileNode::Device, true, "a device"},
    {"LinkToDevZero", [](const QTemporaryDir &, TSpecialFiles &f) { return special(f, TSpecialKind::LinkToDevice); },
     TFileNode::Device, true, "a device"},
    {"Socket", [](const QTemporaryDir &, TSpecialFiles &f) { return special(f, TSpecialKind::Socket); },
     TFileNode::Socket, true, "a socket"},
};

class NodeTable : public ::testing::TestWithParam<NodeCase>
{
};

// The look follows links and never waits; the readers' open opens regular files only.
TEST_P(NodeTable, LookAndOpenTellRegularFilesFromTheRest)
{
    // A fresh temporary folder per case keeps the made names from clashing between cases.
    const NodeCase &c = GetParam();
    QTemporaryDir dir;
    TSpecialFiles files(dir.path());
    const QString name = c.make(dir, files);
    // Built before the first look at the name, so a look or open that blocks on a pipe shows up as
    // Fired instead of hanging the suite.
    THangWatchdog watchdog(c.name, files.Pipes());
    EXPECT_EQ(FileNodeOf(name), c.node);
    EXPECT_EQ(IsSpecialFile(name), c.special);
    QFile file(name);
    QString error;
    const bool opened = OpenRegularFile(file, error);
    // Finish comes before the checks so that Fired reflects only the look and the open.
    watchdog.Finish();
    EXPECT_FALSE(watchdog.Fired()) << "blocked";
    // An open that fails leaves the reason in error, printed here when the outcome is wrong.
    EXPECT_EQ(opened, c.node == TFileNode::Regular) << error.toStdString();
    EXPECT_EQ(file.isOpen(), opened);
    if (opened) {
        EXPECT_EQ(file.readAll(), QByteArray("text\r\n"));
    } else if (c.refusal) {
        EXPECT_EQ(error.toStdString(), (name + QStringLiteral("\nis not a regular file (it is ")
                                        + QLatin1String(c.refusal) + QStringLiteral(") and can not be opened."))
                                           .toStdString());
    } else {
        EXPECT_TRUE(error.startsWith(QStringLiteral("Unable to open ") + name + QStringLiteral(": ")))
            << error.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Names, NodeTable, ::testing::ValuesIn(NodeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- the loads ------------------------------------------------------------------------------------

struct RecordingClient : TLoaderClient
{
    // Throws every line away and reports success; the loads here must fail before any line
    // arrives.
    struct Sink : TLineSink
    {
        int AppendLine(const char *, qsizetype) override { return 0; }
    };
    TKeepLoadingFlag keep;
    // Empty until LoaderFinish stores the result; the wait loop below polls it.
    std::optional<TLoaderResult> result;
    std::shared_ptr<TLineSink> LoaderStart() override { return std::make_shared<Sink>(); }
    void LoaderRefresh(qint64) override {}
    void LoaderProgress(qint64) override {}
    void LoaderFinish(const TLoaderResult &r) override { result = r; }
};

// Includes DevZero, which the look table does not have, so both loads are also tried on a device
// that never runs out of bytes.
const TSpecialKind AllKinds[] = {TSpecialKind::Fifo, TSpecialKind::LinkToFifo, TSpecialKind::DevNull,
                                 TSpecialKind::DevZero, TSpecialKind::LinkToDevice, TSpecialKind::Socket};

class LoadTable : public ::testing::TestWithParam<TSpecialKind>
{
protected:
    QTemporaryDir dir;
    TSpecialFiles files{dir.path()};
    // Members are set up in declaration order: files needs dir's path and name needs files, so
    // reordering them would use unset members.
    QString name = files.make(GetParam());
    QString refusal() const
    {
        return name + QStringLiteral("\nis not a regular file (it is ") + SpecialKindWords(GetParam())
               + QStringLiteral(") and can not be opened.");
    }
};

// The editor's load (Insert file, the private clipboard, every document window) refuses the name
// before anything opens it.
TEST_P(LoadTable, EditorLoadRefusesWithoutWaiting)
{
    // The flag's shared handle lets the watchdog's callback store false into the same flag the
    // editor reads.
    TTextFileEditor editor(nullptr, std::make_shared<TTextFileSettings>());
    const auto keep = editor.KeepLoading.Shared();
    THangWatchdog watchdog(SpecialKindName(GetParam()), files.Pipes(), [keep] { keep->store(false); });
    QString error;
    // The refusal is expected as a thrown ETextFileError; if nothing is thrown, error stays empty
    // and the comparison below fails.
    try {
        editor.LoadFromFile(name);
    } catch (const ETextFileError &e) {
        error = QString::fromUtf8(e.what());
    }
    watchdog.Finish();
    EXPECT_FALSE(watchdog.Fired()) << "blocked";
    EXPECT_EQ(error.toStdString(), refusal().toStdString());
    EXPECT_FALSE(editor.IsOpen());
}

// The loader thread opens its file itself, well after the open command looked at the name: a name
// that has become a pipe or a device by then is refused by that open.
TEST_P(LoadTable, LoaderThreadRefusesWithoutWaiting)
{
    RecordingClient client;
    // The loader gets the client's shared keep-loading flag, the same one the watchdog callback
    // clears.
    TFileLoader loader(TFileKind::Binary, name, client, client.keep.Shared(), 32767, 32767);
    const auto keep = client.keep.Shared();
    THangWatchdog watchdog(SpecialKindName(GetParam()), files.Pipes(), [keep] { keep->store(false); });
    loader.start();
    QDeadlineTimer deadline(60000);
    // Processes events in slices of at most 20 ms until LoaderFinish has stored a result or 60 s
    // have passed.
    while (!client.result && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Waits for the thread to end before the watchdog is finished and before the client it reports
    // to goes out of scope.
    loader.wait();
    watchdog.Finish();
    EXPECT_FALSE(watchdog.Fired()) << "blocked";
    ASSERT_TRUE(client.result.has_value());
    EXPECT_TRUE(client.result->Failed);
    EXPECT_EQ(client.result->Error.toStdString(), refusal().toStdString());
    // Zero bytes read shows the refusal came before any read from the pipe or device.
    EXPECT_EQ(client.result->Report.BytesRead, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LoadTable, ::testing::ValuesIn(AllKinds),
                         [](const auto &info) { return std::string(SpecialKindName(info.param)); });

// A reader handed a device that some other code opened refuses it instead of reading for ever.
TEST(Readers, RefuseAnOpenDevice)
{
    using Reader = void (*)(QIODevice &, TLineSink &, const TReadOptions &, TLoadReport &);
    // All three readers share one signature, so one loop exercises each of them on the same input.
    const struct
    {
        const char *name;
        Reader read;
    } readers[] = {{"dos", ReadDosMacText}, {"unix", ReadUnixText}, {"binary", ReadBinaryRuns}};
    for (const auto &r : readers) {
        // Opened afresh for each reader; /dev/zero never reaches its end, so only the refusal or a
        // cleared keep flag ends the read.
        QFile zero(QStringLiteral("/dev/zero"));
        ASSERT_TRUE(zero.open(QIODevice::ReadOnly));
        std::atomic<bool> keep{true};
        TReadOptions options;
        options.KeepLoading = &keep;
        RecordingClient::Sink sink;
        TLoadReport report;
        // No pipes to watch; the callback clears keep, the flag the reader was given through its
        // options.
        THangWatchdog watchdog(r.name, {}, [&keep] { keep.store(false); });
        QString error;
        try {
            r.read(zero, sink, options, report);
        } catch (const ETextFileError &e) {
            error = QString::fromUtf8(e.what());
        }
        watchdog.Finish();
        EXPECT_FALSE(watchdog.Fired()) << r.name << ": read on";
        // Even an already open device is named in the refusal, here as "a device".
        EXPECT_EQ(error.toStdString(), "/dev/zero\nis not a regular file (it is a device) and can not be opened.")
            << r.name;
        EXPECT_EQ(report.BytesRead, 0) << r.name;
    }
}

} // namespace
