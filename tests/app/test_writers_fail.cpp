// The program's own data files written onto a disk that fills up on the way: the writer says so,
// the old file keeps its bytes and no temporary file is left. The failure is made without root: the
// writer runs in a child whose files may not grow past a limit (see common/filesizelimit.h).
#include "common/filesizelimit.h"
#include "mainwin/zorbar.h"
#include "tools/filehistory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

TTBRec toolbar(int n)
{
    TTBRec r;
    r.Name = "Bar" + QByteArray::number(n);
    r.Controls = {{"Save current file", 24, 22, 4, 5, 2}};
    return r;
}

TFileHistoryLine historyLine(int n)
{
    TFileHistoryLine l;
    l.FName = QStringLiteral("/home/ann/text/file%1.txt").arg(n);
    l.FontAttr = "Courier New,clBlack,10,f,";
    l.TimeDate = "01/01/2020 10:00:00 AM";
    return l;
}

// Writes about `size` bytes of the writer's own kind to path; the message the user gets, or "".
struct DataWriter
{
    const char *name;
    std::function<QString(const QString &path, qsizetype size)> write;
};

const DataWriter DataWriters[] = {
    {"toolbar layout ZorBar.dat",
     [](const QString &path, qsizetype size) {
         QList<TTBRec> records;
         for (int i = 0; i < qMax<qsizetype>(1, size / ZorBar::RecordSize); ++i)
             records << toolbar(i);
         return WriteLayoutFile(path, records);
     }},
    {"file history",
     [](const QString &path, qsizetype size) {
         QList<TFileHistoryLine> lines;
         for (int i = 0; i < qMax<qsizetype>(1, size / 100); ++i)
             lines << historyLine(i);
         TFileHistory history(path);
         return history.WriteAll(lines) ? QString() : QStringLiteral("Unable to open ") + history.ErrorPath();
     }},
};

TEST(DataFileWriters, FailingWriteIsReportedAndKeepsTheOldFile)
{
    for (const DataWriter &w : DataWriters)
        for (const qsizetype size : {qsizetype(40), qsizetype(10 * 1024), qsizetype(100 * 1024)}) {
            const std::string row = std::string(w.name) + " " + std::to_string(size);
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("data.file"));
            ASSERT_EQ(w.write(path, 0), QString()) << row;
            const QByteArray old = bytesOf(path);
            // The new text is larger than the old one by at least a record or a line.
            const qsizetype bigger = qMax(size, qsizetype(2 * old.size()));
            const auto message = RunWithFileSizeLimit(rlim_t(old.size() + 1), [&] { return w.write(path, bigger); });
            ASSERT_TRUE(message.has_value()) << row;
            EXPECT_FALSE(message->isEmpty()) << row << ": the failure was reported as success";
            EXPECT_EQ(bytesOf(path), old) << row;
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"data.file"}) << row;
        }
}

} // namespace
