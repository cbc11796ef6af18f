// Writes the seed inputs of every fuzz target into FOLDER/<target>/: small valid files of each
// format, made the way the tests make theirs, so that fuzzing starts from the real structure.
#include "mainwin/zorbar.h"
#include "pxfixture.h"
#include "tools/resultsfile.h"
#include "vrnfixture.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// Creates FOLDER/target when needed and returns true only when the file opened and every byte was
// written.
bool put(const QString &folder, const QString &target, const QString &name, const QByteArray &bytes)
{
    const QString dir = folder + QLatin1Char('/') + target;
    QDir().mkpath(dir);
    QFile f(dir + QLatin1Char('/') + name);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(bytes) == bytes.size();
}

// Fifteen fields separated by 14 tabs, the tab count that fuzz_dbtable checks in a converted
// history line.
const QByteArray HistoryLine =
    "/home/me/notes.txt\tDOS\t0\t1234\t03/07/1998 02:05:09 PM\t12/31/1999 11:59:58 PM\t80\tT\tF\tT\t"
    "Courier New,clBlack,10,f,b\t8\tT,3,7,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,T,12,1\t5\t9";

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // Each write is folded into ok, so a failed seed does not stop the later ones, but the exit
    // code still reports it: 2 for bad usage, 1 for any failed write, 0 otherwise.
    bool ok = true;
    ok &= put(out, "fuzz_registry", "store.reg",
              "Zorvek Edit registry store 1\n\n[Software\\Quillon Works\\ZorvekEdit32\\Configs\\ZORVEK]\n"
              "\"WordWrap\"=dword:00000001\n\"LastPath\"=\"/home/me/\\\"docs\\\"\"\n"
              "\"LPMarg\"=hex:00,00,00,00,00,00,f0,3f\n\n[Software\\Quillon Works\\ZorvekEdit32\\Configs\\ZORVEK\\FindRep]\n");
    ok &= put(out, "fuzz_textfile", "dos.txt", "first line\r\nsecond line\r\n\r\nlast\r\n\x1a");
    ok &= put(out, "fuzz_textfile", "unix.txt", "one\ntwo \t tabs\n\nthree");
    ok &= put(out, "fuzz_textfile", "mac.txt", "mac one\rmac two\r");
    ok &= put(out, "fuzz_textfile", "binary.bin", QByteArray("head\0er", 8) + "printable run here\x01\x02");
    ok &= put(out, "fuzz_inifile", "vrnqwk.ini",
              "; comment\r\n[VRNQwk]\r\nVRNDir=C:\\VRN\r\nAutoSaveFolder = \"Saved\"\r\n\r\n[Other]\r\nx=1\r\n");
    ok &= put(out, "fuzz_filehistory", "history.ft", HistoryLine + "\r\n" + HistoryLine + "\r\n");
    // Three default records, two of them changed in one field each, so the table holds rows that
    // differ from each other.
    QList<TOldHistoryRecord> records(3);
    records[1].WrapOn = true;
    records[2].Created = QDateTime(QDate(1998, 3, 7), QTime(14, 5, 9));
    const QString table = out + QStringLiteral("/fuzz_dbtable/seedfilehistory.db");
    // WriteOldHistoryTable writes straight to its path rather than through put, so the target's
    // folder is made here.
    QDir().mkpath(out + QStringLiteral("/fuzz_dbtable"));
    ok &= WriteOldHistoryTable(table, records);
    // A user toolbar's record and a results list, as the program writes them.
    TTBRec bar;
    bar.Name = "MyTools";
    bar.Controls = {{"New|Create a new file", 24, 22, 0, 0, 1}, {"Spacer", 12, 12, 24, 0, 0}};
    // A toolbar that EncodeTBRec refuses gives no seed, and that does not count as a failure.
    if (const auto record = EncodeTBRec(bar))
        ok &= put(out, "fuzz_layoutfile", "toolbar.rec", *record);
    QList<TResultRow> rows(2);
    rows[0] = {QStringLiteral("notes.txt"), QStringLiteral("/home/me"), 0, 1234,
               QStringLiteral("03/07/1998 02:05:09 PM"), QStringLiteral("12/31/1999 11:59:58 PM")};
    rows[1] = {QStringLiteral("data.bin"), QStringLiteral("/"), 3, 99, QStringLiteral("(unknown)"),
               QStringLiteral("(unknown)")};
    ok &= put(out, "fuzz_resultsfile", "results.ser", FormatResultsFile(rows, QStringLiteral("Search for: alpha")));

    // The mail reader's three files, one after another behind their two lengths.
    const QString vrn = out + QStringLiteral("/vrn-files");
    // Two active folders with three messages: two in folder 1 and one, with its own date, in
    // folder 2.
    TFixtureSet set;
    set.LastId = 2;
    set.Folders = {{"Inbox", 1, true}, {"Saved", 2, true}};
    TFixtureMessage m;
    m.FolderId = 1;
    TFixtureMessage old = m;
    old.FolderId = 2;
    old.Date = "12-20-99";
    set.Messages = {m, old, m};
    // The fixture is written to a scratch folder under FOLDER, which is deleted at the end, so
    // only the joined seed remains.
    WriteFixture(vrn, set);
    auto bytes = [](const QString &p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray dat = bytes(vrn + "/Folders.Dat"), ndx = bytes(vrn + "/Folders.Ndx");
    QByteArray joined;
    // Each length is two bytes with the low byte first, the order fuzz_vrnfolders reads back; for
    // example, a 300-byte Folders.Dat gives 0x2C then 0x01.
    joined += char(dat.size() & 0xFF);
    joined += char(dat.size() >> 8);
    joined += char(ndx.size() & 0xFF);
    joined += char(ndx.size() >> 8);
    // Folders.Msg carries no length: the target takes everything after the first two files as its
    // bytes.
    joined += dat + ndx + bytes(vrn + "/Folders.Msg");
    ok &= put(out, "fuzz_vrnfolders", "folders.bin", joined);
    QDir(vrn).removeRecursively();
    return ok ? 0 : 1;
}
