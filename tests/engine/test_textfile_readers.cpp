// The readers and the writer together: bytes of a file -> paragraphs -> bytes saved back.
#include "engine/filekinds.h"
#include "engine/textreaders.h"
#include "engine/textwriter.h"
#include "common/filesizelimit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Paras = std::vector<std::string>;

struct VectorSink : TLineSink
{
    Paras paras;
    int refuseLongerThan = -1;
    int AppendLine(const char *text, qsizetype length) override
    {
        if (refuseLongerThan >= 0 && length > refuseLongerThan)
            return 268;
        paras.emplace_back(text, static_cast<size_t>(length));
        return 0;
    }
};

// A loaded text ends with an empty paragraph standing for the line end after the last line.
struct VectorSource : TLineSource
{
    Paras lines;
    qint64 LineCount() override { return static_cast<qint64>(lines.size()); }
    QByteArrayView Line(qint64 i) override { return QByteArrayView(lines[static_cast<size_t>(i)]); }
};

TLoadReport read(TFileKind kind, const QByteArray &bytes, VectorSink &sink, const TReadOptions &options = {})
{
    QByteArray copy = bytes;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    TLoadReport report;
    switch (kind) {
    case TFileKind::Dos:
    case TFileKind::Mac: ReadDosMacText(buf, sink, options, report); break;
    case TFileKind::Unix: ReadUnixText(buf, sink, options, report); break;
    case TFileKind::Binary: ReadBinaryRuns(buf, sink, options, report); break;
    }
    return report;
}

QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray save(const Paras &paras, TFileKind kind, bool trim = false)
{
    QTemporaryDir dir;
    VectorSource src;
    src.lines = paras;
    src.lines.emplace_back();
    TSaveOptions options;
    options.LineEnd = KindLineEnd(kind);
    options.TrimLines = trim;
    WriteTextFile(dir.filePath("out.txt"), src, options);
    return readFile(dir.filePath("out.txt"));
}

struct RoundCase
{
    const char *name;
    QByteArray bytes;
    Paras paras;
    QByteArray saved;
    bool altered;
};

QByteArray B(const char *s, size_t n) { return QByteArray(s, static_cast<qsizetype>(n)); }

class RoundTrip : public testing::TestWithParam<RoundCase>
{
};

TEST_P(RoundTrip, BytesToParagraphsToSavedBytes)
{
    const RoundCase &c = GetParam();
    const TFileKind kind = DetectKind(c.bytes);
    VectorSink sink;
    const TLoadReport report = read(kind, c.bytes, sink);
    EXPECT_EQ(sink.paras, c.paras);
    EXPECT_EQ(report.Altered(), c.altered) << report.Describe().toStdString();
    EXPECT_EQ(save(sink.paras, kind), c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RoundTrip,
    testing::Values(
        RoundCase{"dos", "a\r\nb\r\n", {"a", "b"}, "a\r\nb\r\n", false},
        RoundCase{"dos_no_final_end", "a\r\nb", {"a", "b"}, "a\r\nb\r\n", false},
        RoundCase{"dos_empty_lines", "\r\n\r\nx\r\n", {"", "", "x"}, "\r\n\r\nx\r\n", false},
        RoundCase{"empty_file", "", {}, "", false},
        RoundCase{"unix", "a\nb\n", {"a", "b"}, "a\nb\n", false},
        RoundCase{"unix_no_final_end", "a\nb", {"a", "b"}, "a\nb\n", false},
        RoundCase{"mac", "a\rb\r", {"a", "b"}, "a\rb\r", false},
        RoundCase{"mac_no_final_end", "a\rb", {"a", "b"}, "a\rb\r", false},
        // Mixed ends: a lone LF in a DOS file is text, a CR before LF in a Unix file is text, so
        // both save back unchanged (the kind comes from the first bytes); a Mac file's later CR LF becomes its own CR.
        RoundCase{"dos_with_lone_lf", "a\r\nb\nc\r\n", {"a", "b\nc"}, "a\r\nb\nc\r\n", false},
        RoundCase{"unix_with_crlf_after_1024", B("0123456789\n", 11).repeated(100) + "b\r\nc\n",
                  [] { Paras p(100, "0123456789"); p.push_back("b\r"); p.push_back("c"); return p; }(),
                  B("0123456789\n", 11).repeated(100) + "b\r\nc\n", false},
        RoundCase{"lf_file_with_one_crlf_reads_as_dos", "a\nb\r\nc\n", {"a\nb", "c\n"}, "a\nb\r\nc\n\r\n", false},
        RoundCase{"mac_with_crlf_after_1024", B("0123456789\r", 11).repeated(100) + "b\r\nc",
                  [] { Paras p(100, "0123456789"); p.push_back("b"); p.push_back("c"); return p; }(),
                  B("0123456789\r", 11).repeated(100) + "b\rc\r", false},
        RoundCase{"dos_with_lone_cr", "a\rb\r\n", {"a", "b"}, "a\r\nb\r\n", false},
        RoundCase{"final_ctrl_z", "a\r\nb\r\n\x1a", {"a", "b"}, "a\r\nb\r\n", false},
        RoundCase{"ctrl_z_ends_line", "a\r\nb\x1a", {"a", "b"}, "a\r\nb\r\n", false},
        RoundCase{"text_after_ctrl_z", "a\r\nb\x1a" "c\r\nd\r\n", {"a", "b"}, "a\r\nb\r\n", true},
        RoundCase{"unix_keeps_ctrl_z", "a\x1a" "b\n", {"a\x1a" "b"}, "a\x1a" "b\n", false},
        RoundCase{"nul_after_prefix_dos", B("0123456789\r\n", 12).repeated(30) + B("ab\0cd\r\nef\r\n", 11),
                  [] { Paras p(30, "0123456789"); p.push_back("ab"); p.push_back("ef"); return p; }(),
                  B("0123456789\r\n", 12).repeated(30) + "ab\r\nef\r\n", true},
        RoundCase{"nul_after_prefix_unix", B("0123456789\n", 11).repeated(30) + B("ab\0c\nd\ne", 8),
                  [] { Paras p(30, "0123456789"); p.push_back("ab"); p.push_back("d"); p.push_back("e"); return p; }(),
                  B("0123456789\n", 11).repeated(30) + "ab\nd\ne\n", true},
        RoundCase{"high_bytes_kept", "caf\xe9\r\n\xff\x80\r\n", {"caf\xe9", "\xff\x80"}, "caf\xe9\r\n\xff\x80\r\n", false}),
    [](const testing::TestParamInfo<RoundCase> &info) { return std::string(info.param.name); });

TEST(TextReaders, CrLfSplitAcrossReadChunksIsOneLineEnd)
{
    for (qsizetype crAt : {65535, 65536, 65534}) {
        const QByteArray bytes = QByteArray(crAt, 'x') + "\r\ny\r\n";
        VectorSink sink;
        TReadOptions options;
        options.MaxLine = 1 << 20;
        options.ParaLengthLimit = 1 << 20;
        read(TFileKind::Dos, bytes, sink, options);
        ASSERT_EQ(sink.paras.size(), 2u) << crAt;
        EXPECT_EQ(sink.paras[0].size(), static_cast<size_t>(crAt));
        EXPECT_EQ(sink.paras[1], "y");
    }
}

TEST(TextReaders, DosLineOverTheLimitIsCutAndReported)
{
    std::string line;
    while (line.size() < 40000)
        line += "word ";
    line.resize(40000);
    VectorSink sink;
    const TLoadReport report = read(TFileKind::Dos, QByteArray::fromStdString(line) + "\r\nnext\r\n", sink);
    ASSERT_EQ(sink.paras.size(), 2u);
    EXPECT_EQ(sink.paras[0], line.substr(0, 32767));
    EXPECT_EQ(sink.paras[1], "next");
    EXPECT_EQ(report.LinesCut, 1);
    EXPECT_EQ(report.CharsSkipped, 40000 - 32767);
    EXPECT_TRUE(report.Altered());
    EXPECT_FALSE(report.Describe().isEmpty());
}

// Reference: cut a whole line the way a paragraph append does.
Paras cutWhole(const std::string &line, int limit)
{
    Paras out;
    size_t off = 0;
    do {
        const auto n = static_cast<size_t>(FirstPieceLength(line.data() + off, static_cast<qsizetype>(line.size() - off), limit));
        out.push_back(line.substr(off, n));
        off += n;
    } while (off < line.size());
    return out;
}

TEST(TextReaders, LongLinesBecomePiecesCutAtWordStarts)
{
    const struct
    {
        const char *name;
        TFileKind kind;
        std::string line;
        int limit;
    } rows[] = {
        {"unix file without line ends", TFileKind::Unix, [] { std::string s; for (int i = 0; s.size() < 300000; ++i) s += "w" + std::to_string(i) + ' '; return s; }(), 32767},
        {"unix line without blanks", TFileKind::Unix, std::string(100000, 'q'), 32767},
        {"dos line over a small paragraph limit", TFileKind::Dos, [] { std::string s; while (s.size() < 5000) s += "abc de "; return s; }(), 100},
    };
    for (const auto &r : rows) {
        VectorSink sink;
        TReadOptions options;
        options.ParaLengthLimit = r.limit;
        const TLoadReport report = read(r.kind, QByteArray::fromStdString(r.line), sink, options);
        EXPECT_EQ(sink.paras, cutWhole(r.line, r.limit)) << r.name;
        for (const auto &p : sink.paras)
            EXPECT_LE(p.size(), static_cast<size_t>(r.limit)) << r.name;
        EXPECT_EQ(report.LinesSplit, 1) << r.name;
        EXPECT_TRUE(report.Altered()) << r.name;
    }
}

TEST(TextReaders, FirstPieceLength)
{
    const struct
    {
        const char *text;
        int limit;
        qsizetype expected;
    } rows[] = {
        {"abcdef", 10, 6},   // fits
        {"abc defgh", 5, 4}, // after the blank
        {"abcdefgh", 5, 5},  // no blank: cut at the limit
        {"ab\tcdefg", 5, 3}, // a TAB is a blank
        {" abcdefg", 5, 1},
    };
    for (const auto &r : rows)
        EXPECT_EQ(FirstPieceLength(r.text, static_cast<qsizetype>(strlen(r.text)), r.limit), r.expected) << r.text;
}

TEST(TextReaders, RefusedLinesAreDroppedAndLoadingGoesOn)
{
    VectorSink sink;
    sink.refuseLongerThan = 3;
    const TLoadReport report = read(TFileKind::Unix, "ab\nabcdef\ncd\n", sink);
    EXPECT_EQ(sink.paras, (Paras{"ab", "cd"}));
    EXPECT_EQ(report.LinesRefused, 1);
    EXPECT_TRUE(report.Altered());
}

TEST(TextReaders, ClearedKeepLoadingStopsTheRead)
{
    for (TFileKind kind : {TFileKind::Dos, TFileKind::Unix, TFileKind::Binary}) {
        std::atomic<bool> keep{true};
        VectorSink sink;
        TReadOptions options;
        options.KeepLoading = &keep;
        int lines = 0;
        options.OnLine = [&](qint64) {
            if (++lines == 10)
                keep = false;
        };
        QByteArray bytes;
        for (int i = 0; i < 50000; ++i)
            bytes += kind == TFileKind::Binary ? QByteArray("line!\0", 6) : QByteArray("line\r\n");
        const TLoadReport report = read(kind, bytes, sink, options);
        EXPECT_TRUE(report.Cancelled);
        EXPECT_LT(sink.paras.size(), 50000u);
        EXPECT_GE(sink.paras.size(), 10u);
    }
}

TEST(TextReaders, BinaryRuns)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        Paras paras;
    } rows[] = {
        {"five, two and six letters", B("hello\0hi\0world!\0", 16), {"hello", "world!"}},
        {"run open at the end is dropped", B("hello\0hi\0world!", 15), {"hello"}},
        {"four printable characters are too few", B("abcd\x01" "abcde\x02", 11), {"abcde"}},
        {"control and high bytes end runs", B("abcde\tfghij\xe9klmno\x7fpqrst\n", 24), {"abcde", "fghij", "klmno", "pqrst"}},
        {"runs are cut at 1024", QByteArray(1100, 'x') + '\0', {std::string(1024, 'x')}},
        {"a run starts empty at each block", QByteArray(BinaryBlockSize - 3, '\0') + B("abcdefgh\0", 9), {"defgh"}},
    };
    for (const auto &r : rows) {
        VectorSink sink;
        read(TFileKind::Binary, r.bytes, sink);
        EXPECT_EQ(sink.paras, r.paras) << r.name;
    }
}

TEST(TextWriter, TrimRemovesControlAndBlankEndsOnly)
{
    EXPECT_EQ(save({"a  \t", "b\x01\x1f", "\xe9 ", "  "}, TFileKind::Dos, true), QByteArray("a\r\nb\r\n\xe9\r\n\r\n"));
    EXPECT_EQ(save({"a  \t"}, TFileKind::Unix, false), QByteArray("a  \t\n"));
}

TEST(TextWriter, BackupFileNames)
{
    const struct
    {
        const char *name;
        const char *ext;
        const char *backup;
    } rows[] = {
        {"/d/a.txt", "BAK", "/d/a.BAK"},
        {"/d/a", "BAK", "/d/a.BAK"},
        {"/d.x/a", "BAK", "/d.x/a.BAK"},
        {"/d/a.tar.gz", "BAK", "/d/a.tar.BAK"},
        {"/d/.bashrc", "BAK", "/d/.bashrc.BAK"},
        {"/d/a.BAK", "BAK", "/d/a.BAK"},
        {"/d/a.txt", "OLD", "/d/a.OLD"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(BackupFileName(QString::fromLatin1(r.name), QString::fromLatin1(r.ext)), QString::fromLatin1(r.backup));
}

TEST(TextWriter, BackupKeepsTheOldTextAndBothKeepTheirPermissions)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("doc.txt");
    const QString bak = dir.filePath("doc.BAK");
    writeFile(name, "old text\r\n");
    writeFile(bak, "older backup\r\n");
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(name, perms));
    VectorSource src;
    src.lines = {"new", ""};
    TSaveOptions options;
    options.MakeBackup = true;
    WriteTextFile(name, src, options);
    EXPECT_EQ(readFile(name), "new\r\n");
    EXPECT_EQ(readFile(bak), "old text\r\n");
    EXPECT_EQ(QFile::permissions(name) & 0x7077, perms & 0x7077);
    EXPECT_EQ(QFile::permissions(bak) & 0x7077, perms & 0x7077);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left
}

TEST(TextWriter, NoBackupWhenTheFileIsNewOrIsItsOwnBackup)
{
    QTemporaryDir dir;
    VectorSource src;
    src.lines = {"x", ""};
    TSaveOptions options;
    options.MakeBackup = true;
    WriteTextFile(dir.filePath("new.txt"), src, options);
    writeFile(dir.filePath("a.BAK"), "old\r\n");
    WriteTextFile(dir.filePath("a.BAK"), src, options);
    EXPECT_EQ(readFile(dir.filePath("a.BAK")), "x\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"a.BAK", "new.txt"}));
}

struct ThrowingSource : VectorSource
{
    QByteArrayView Line(qint64 i) override
    {
        if (i == 2)
            throw ETextFileError("text went away");
        return VectorSource::Line(i);
    }
};

TEST(TextWriter, FailedSavesLeaveTheOriginalIntact)
{
    const struct
    {
        const char *name;
        std::function<void(const QString &dir)> arrange;
        bool throwingSource;
        bool backup;
    } rows[] = {
        // A writable file in such a folder is rewritten in place; a read-only one cannot be saved.
        {"folder and file refuse writes", [](const QString &d) {
             QFile::setPermissions(d + "/doc.txt", QFileDevice::ReadOwner);
             QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::ExeOwner); }, false, false},
        {"old backup cannot be removed", [](const QString &d) { QDir(d).mkpath("doc.BAK/inner"); }, false, true},
        {"text fails while writing", [](const QString &) {}, true, true},
    };
    for (const auto &r : rows) {
        QTemporaryDir dir;
        const QString name = dir.filePath("doc.txt");
        writeFile(name, "original\r\n");
        r.arrange(dir.path());
        if (std::string(r.name) == "folder and file refuse writes" && QFileInfo(dir.path()).isWritable()) {
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            continue; // the super-user writes anyway; the other rows cover the failure path
        }
        ThrowingSource throwing;
        VectorSource plain;
        VectorSource &src = r.throwingSource ? throwing : plain;
        src.lines = {"a", "b", "c", ""};
        TSaveOptions options;
        options.MakeBackup = r.backup;
        EXPECT_THROW(WriteTextFile(name, src, options), ETextFileError) << r.name;
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(readFile(name), "original\r\n") << r.name;
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        EXPECT_EQ(files, QStringList{"doc.txt"}) << r.name;
    }
}

TEST(TextWriter, SaveThatFailsLikeAFullDiskSaysWhyAndKeepsTheFile)
{
    for (const qsizetype size : {qsizetype(40), qsizetype(10 * 1024), qsizetype(100 * 1024)})
        for (const bool linked : {false, true})
            for (const bool backup : {false, true}) {
                const std::string row = std::to_string(size) + (linked ? " linked" : " alone") + (backup ? " backup" : "");
                QTemporaryDir dir;
                const QString name = dir.filePath("doc.txt");
                writeFile(name, "old text\r\n");
                if (linked) {
                    ASSERT_EQ(::link(QFile::encodeName(name).constData(), QFile::encodeName(dir.filePath("link.txt")).constData()), 0) << row;
                }
                const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
                VectorSource src;
                for (qsizetype n = 0; n < size; n += 32)
                    src.lines.push_back(std::string(30, 'x'));
                src.lines.push_back("");
                TSaveOptions options;
                options.MakeBackup = backup;
                const auto message = RunWithFileSizeLimit(rlim_t(10 + size / 2), [&] {
                    try {
                        WriteTextFile(name, src, options);
                    } catch (const ETextFileError &e) {
                        return QString::fromUtf8(e.what());
                    }
                    return QString();
                });
                ASSERT_TRUE(message.has_value()) << row;
                EXPECT_EQ(*message, QStringLiteral("Unable to write %1: File too large").arg(name)) << row;
                EXPECT_EQ(readFile(name), "old text\r\n") << row;
                QStringList after = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
                // Rewriting in place keeps the old text in the backup before it starts.
                if (linked && backup) {
                    EXPECT_EQ(readFile(dir.filePath("doc.BAK")), "old text\r\n") << row;
                    after.removeAll("doc.BAK");
                }
                EXPECT_EQ(after, before) << row;
            }
}

} // namespace
