/*
 * Reads and writes a per-configuration history file with one tab-separated line per file. Each
 * line holds the file's name, line-ending type, size, dates, wrap and indent settings, font, tab
 * size, markers and cursor position. TFileHistoryLine::Parse checks every field, and ToLine checks
 * the same rules before writing, so that each line written can be read back. TFileHistory reads
 * the file as raw lines, edits that list and writes the whole file again through WriteFileSafely.
 * AddToFile, DeleteFromFile and Record therefore keep lines they cannot parse. A failure stores
 * its path and cause in errorPath_ and errorCause_ and returns false.
 */
#include "tools/filehistory.h"

#include "platform/safewrite.h"

#include "components/listdates.h"

#include "components/docfiles.h"
#include "components/zorvekvar.h"
#include "engine/ansi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

namespace {

constexpr int MaxWrapCol = 32767; // the widest paragraph the editor holds
constexpr int MaxTabSize = 255;
constexpr int MaxFontSize = 32767;
constexpr int IntMax = std::numeric_limits<int>::max();


// Narrows ParseHistoryNumber to int; because min and max are ints, every accepted value fits.
std::optional<int> parseInt(QByteArrayView s, int min, int max)
{
    const auto v = ParseHistoryNumber(s, min, max);
    return v ? std::optional<int>(int(*v)) : std::nullopt;
}

// Flags are written as "T" or "F"; Parse reads only "T" as on.
QByteArrayView boolText(bool b) { return b ? "T" : "F"; }

// A tab would split a field, and a CR or LF would split the line.
bool breaksLine(QByteArrayView s)
{
    for (char c : s)
        if (c == '\t' || c == '\r' || c == '\n')
            return true;
    return false;
}

// face,colour,size,pitch,styles: four commas, a face and a colour, a size above 0. The colour
// need not be one this program knows: the line keeps it, and a reader leaves such a font alone.
bool validFontAttr(QByteArrayView s)
{
    // The colour is only required to be non-empty, and the size must be from 1 to MaxFontSize.
    const std::optional<TFontText> parsed = ParseFontText(AnsiToQString(s.data(), s.size()));
    return parsed && !parsed->Name.isEmpty() && !parsed->ColorText.isEmpty() && parsed->Size
           && *parsed->Size >= 1 && *parsed->Size <= MaxFontSize;
}

// Cuts a face name that is too long, keeping the comma and everything after it.
QByteArray fitFontAttr(const QByteArray &s)
{
    // With no comma, indexOf gives -1 and the text is kept as it is. If FaceNameMax were 4,
    // "Courier,C,10,d," would become "Cour,C,10,d,".
    const qsizetype comma = s.indexOf(',');
    if (comma <= TFileHistoryLine::FaceNameMax)
        return s;
    return s.first(TFileHistoryLine::FaceNameMax) + s.sliced(comma);
}

std::optional<std::array<THistoryMarker, TFileHistoryLine::MarkerCount>> parseMarkers(QByteArrayView s)
{
    const QList<QByteArray> parts = s.toByteArray().split(',');
    if (parts.size() != 3 * TFileHistoryLine::MarkerCount)
        return std::nullopt;
    std::array<THistoryMarker, TFileHistoryLine::MarkerCount> markers{};
    for (int i = 0; i < TFileHistoryLine::MarkerCount; ++i) {
        const QByteArray &flag = parts[3 * i];
        if (flag == "T") {
            const auto line = parseInt(parts[3 * i + 1], 1, IntMax);
            const auto col = parseInt(parts[3 * i + 2], 1, IntMax);
            if (!line || !col)
                return std::nullopt;
            markers[i] = {true, *line, *col};
        } else if (flag == "F") {
            if (!parseInt(parts[3 * i + 1], 0, IntMax) || !parseInt(parts[3 * i + 2], 0, IntMax))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return markers;
}

QByteArray markersText(const std::array<THistoryMarker, TFileHistoryLine::MarkerCount> &markers)
{
    QByteArray out;
    for (int i = 0; i < TFileHistoryLine::MarkerCount; ++i) {
        if (i > 0)
            out += ',';
        const THistoryMarker &m = markers[i];
        // A set marker without a positive line and column is written as unset, so the text always
        // parses back.
        if (m.Set && m.Line > 0 && m.Col > 0)
            out += "T," + QByteArray::number(m.Line) + ',' + QByteArray::number(m.Col);
        else
            out += "F,0,0";
    }
    return out;
}

// The first field of a raw line, or an empty view for a blank line.
QByteArrayView firstField(QByteArrayView line)
{
    qsizetype start = 0;
    // Leading tabs are skipped as in SplitFields, so the first field here is the name that Parse
    // would read.
    while (start < line.size() && line[start] == '\t')
        ++start;
    qsizetype end = line.indexOf('\t', start);
    if (end < 0)
        end = line.size();
    return line.sliced(start, end - start);
}

bool namesFile(QByteArrayView line, const QString &key)
{
    const QByteArrayView first = firstField(line);
    // Matches only the exact path key, with no case folding.
    return !first.isEmpty() && TFileHistory::PathKey(QFile::decodeName(first.toByteArray())) == key;
}

// Whether a line's name (a path key) is the existing file `key` in another spelling: equal
// without case, and the line's own spelling is missing or reaches the same file. Older versions'
// lines come through the converter lower-cased; a file that really exists under the line's
// spelling keeps its line to itself, and a missing file claims only its exact lines.
bool namesFileWithoutCase(const QString &lineKey, const QString &key)
{
    // Example: key "/home/u/Notes.txt" and line key "/home/u/notes.txt". They differ only in case,
    // so they match when Notes.txt exists and either notes.txt is missing or both names reach the
    // same file.
    if (lineKey.isEmpty() || lineKey.compare(key, Qt::CaseInsensitive) != 0)
        return false;
    if (lineKey == key)
        return true;
    return QFileInfo::exists(key) && (!QFileInfo::exists(lineKey) || SameFile(lineKey, key));
}

bool namesFileAnyCase(QByteArrayView line, const QString &key)
{
    const QByteArrayView first = firstField(line);
    return !first.isEmpty()
           && namesFileWithoutCase(TFileHistory::PathKey(QFile::decodeName(first.toByteArray())), key);
}

} // namespace

// ---- TFileHistoryLine ---------------------------------------------------------------------------

QList<QByteArrayView> TFileHistoryLine::SplitFields(QByteArrayView line)
{
    // A run of tabs counts as one separator, and leading or trailing tabs give no field:
    // "a\t\tb\t" gives "a" and "b". No field is ever empty.
    QList<QByteArrayView> fields;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == '\t')
            ++i;
        if (i >= line.size())
            break;
        qsizetype end = line.indexOf('\t', i);
        if (end < 0)
            end = line.size();
        fields.append(line.sliced(i, end - i));
        i = end;
    }
    return fields;
}

std::optional<TFileHistoryLine> TFileHistoryLine::Parse(QByteArrayView line)
{
    // One trailing CR is allowed; any other CR or LF rejects the line.
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.contains('\r') || line.contains('\n'))
        return std::nullopt;
    const QList<QByteArrayView> f = SplitFields(line);
    if (f.size() != FieldCount)
        return std::nullopt;

    TFileHistoryLine l;
    // Read in the clean form the writer stores, so that a line reads back as it was written.
    l.FName = QDir::cleanPath(QFile::decodeName(f[0].toByteArray()));
    // Relative names are rejected.
    if (!QDir::isAbsolutePath(l.FName))
        return std::nullopt;
    if (KindIndex(f[1]) < 0)
        return std::nullopt;
    l.FileType = f[1].toByteArray();
    // The line-ending type is 0 to 2, and the size may be any non-negative qint64.
    const auto tType = parseInt(f[2], 0, 2);
    const auto size = ParseHistoryNumber(f[3], 0, std::numeric_limits<qint64>::max());
    if (!tType || !size || !ListDates::IsDateField(f[4]) || !ListDates::IsDateField(f[5]))
        return std::nullopt;
    l.TType = *tType;
    l.FileSize = *size;
    l.Created = f[4].toByteArray();
    l.TimeDate = f[5].toByteArray();
    const auto wrapCol = parseInt(f[6], 1, MaxWrapCol);
    if (!wrapCol)
        return std::nullopt;
    l.WrapCol = *wrapCol;
    // Flags: "T" is on, anything else off.
    l.WrapOn = f[7] == "T";
    l.WrapWindow = f[8] == "T";
    l.IndentOn = f[9] == "T";
    if (!validFontAttr(f[10]))
        return std::nullopt;
    l.FontAttr = f[10].toByteArray();
    const auto tSize = parseInt(f[11], 1, MaxTabSize);
    const auto markers = parseMarkers(f[12]);
    const auto cursLine = parseInt(f[13], 1, IntMax);
    const auto cursCol = parseInt(f[14], 1, IntMax);
    if (!tSize || !markers || !cursLine || !cursCol)
        return std::nullopt;
    l.TSize = *tSize;
    l.Markers = *markers;
    l.CursLine = *cursLine;
    l.CursCol = *cursCol;
    return l;
}

std::optional<QByteArray> TFileHistoryLine::ToLine() const
{
    // The name is cleaned and encoded the same way Parse decodes it.
    const QByteArray name = QFile::encodeName(QDir::cleanPath(FName));
    // The face is shortened before the checks, so an over-long face name shortens the font instead
    // of rejecting the line.
    const QByteArray font = fitFontAttr(FontAttr);
    // These checks mirror Parse; a line that fails any of them is refused rather than written
    // unreadable.
    if (name.isEmpty() || breaksLine(name) || !QDir::isAbsolutePath(FName))
        return std::nullopt;
    if (KindIndex(FileType) < 0 || TType < 0 || TType > 2 || FileSize < 0)
        return std::nullopt;
    if (!ListDates::IsDateField(Created) || !ListDates::IsDateField(TimeDate))
        return std::nullopt;
    if (WrapCol < 1 || WrapCol > MaxWrapCol || TSize < 1 || TSize > MaxTabSize)
        return std::nullopt;
    if (breaksLine(font) || !validFontAttr(font) || CursLine < 1 || CursCol < 1)
        return std::nullopt;

    const QByteArray fields[FieldCount] = {
        name,
        FileType,
        QByteArray::number(TType),
        QByteArray::number(FileSize),
        Created,
        TimeDate,
        QByteArray::number(WrapCol),
        boolText(WrapOn).toByteArray(),
        boolText(WrapWindow).toByteArray(),
        boolText(IndentOn).toByteArray(),
        font,
        QByteArray::number(TSize),
        markersText(Markers),
        QByteArray::number(CursLine),
        QByteArray::number(CursCol),
    };
    QByteArray out;
    for (int i = 0; i < FieldCount; ++i) {
        if (i > 0)
            out += '\t';
        out += fields[i];
    }
    return out;
}

QByteArray TFileHistoryLine::MakeFontAttr(QByteArrayView face, QByteArrayView colour, int pointSize, char pitch,
                                          bool bold, bool italic, bool underline, bool strikeOut)
{
    // Pitch 'v' or 'f' is kept, and any other value becomes 'd'. Style letters follow in the order
    // b, i, u, s. For example, ("Mono", "C", 10, 'f', bold, underline) gives "Mono,C,10,f,bu".
    QByteArray out = face.first(std::min<qsizetype>(face.size(), FaceNameMax)).toByteArray();
    out += ',';
    out += colour;
    out += ',' + QByteArray::number(pointSize) + ',';
    out += (pitch == 'v' || pitch == 'f') ? pitch : 'd';
    out += ',';
    if (bold)
        out += 'b';
    if (italic)
        out += 'i';
    if (underline)
        out += 'u';
    if (strikeOut)
        out += 's';
    return out;
}

int TFileHistoryLine::KindIndex(QByteArrayView fileType)
{
    // The four names must match exactly, case included; -1 marks an unknown type, which Parse and
    // ToLine reject.
    if (fileType == "DOS")
        return 0;
    if (fileType == "MAC")
        return 1;
    if (fileType == "UNIX")
        return 2;
    if (fileType == "BINARY")
        return 3;
    return -1;
}

// ---- TFileHistory -------------------------------------------------------------------------------

TFileHistory::TFileHistory(QString fileName)
    : fileName_(std::move(fileName))
{
}

QString TFileHistory::FileNameFor(const QString &configFolder, const QString &configName)
{
    // An empty folder or name, "." or "..", a slash of either kind, or a control character gives
    // an empty result, so the file always lies directly in configFolder.
    if (configFolder.isEmpty() || configName.isEmpty() || configName == QLatin1String(".")
        || configName == QLatin1String(".."))
        return {};
    for (QChar c : configName)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32 || c.unicode() == 127)
            return {};
    // For example, the name "Main" gives "<folder>/mainfilehistory.ft".
    return QDir(configFolder).filePath(configName.toLower() + QLatin1String("filehistory.ft"));
}

QString TFileHistory::PathKey(const QString &path)
{
    if (path.isEmpty())
        return {};
    // A relative path is resolved against the process's current folder; an empty path stays empty.
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QFileInfo(path).absoluteFilePath());
}

bool TFileHistory::Exists() const
{
    return QFileInfo::exists(fileName_);
}

bool TFileHistory::fail(const QString &path, const QString &cause) const
{
    errorPath_ = path;
    errorCause_ = cause;
    return false;
}

bool TFileHistory::readRaw(QList<QByteArray> &rawLines) const
{
    rawLines.clear();
    errorPath_.clear();
    errorCause_.clear();
    QFile f(fileName_);
    // A missing file reads as an empty history, not as an error.
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return fail(fileName_, f.errorString());
    const QByteArray all = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return fail(fileName_, f.errorString());
    // Splitting at LF and dropping a CR accepts both LF and CRLF files.
    for (QByteArray line : all.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty()) // blank lines carry nothing and are not written back
            rawLines.append(line);
    }
    return true;
}

bool TFileHistory::writeRaw(const QList<QByteArray> &rawLines)
{
    errorPath_.clear();
    errorCause_.clear();
    QByteArray all;
    // Every line, the last included, ends with CRLF.
    for (const QByteArray &line : rawLines)
        all += line + "\r\n";
    QString error;
    // fail is reached only when the write failed; it stores the cause and returns false.
    return WriteFileSafely(fileName_, all, &error) || fail(fileName_, error);
}

// Lines that do not parse are counted in skipped rather than failing the load.
bool TFileHistory::Load(QList<TFileHistoryLine> &lines, int *skipped) const
{
    lines.clear();
    if (skipped)
        *skipped = 0;
    QList<QByteArray> raw;
    if (!readRaw(raw))
        return false;
    for (const QByteArray &r : raw) {
        if (auto l = TFileHistoryLine::Parse(r))
            lines.append(std::move(*l));
        else if (skipped)
            ++*skipped;
    }
    return true;
}

bool TFileHistory::LinesOf(const QString &path, QList<TFileHistoryLine> &lines) const
{
    lines.clear();
    QList<TFileHistoryLine> all;
    if (!Load(all))
        return false;
    // The lines of the exact path; only when there are none, the lines that name it without case.
    const QString key = PathKey(path);
    // Exact matches come first; lines that match only without case are a fallback.
    for (const TFileHistoryLine &l : all)
        if (PathKey(l.FName) == key)
            lines.append(l);
    if (!lines.isEmpty())
        return true;
    for (TFileHistoryLine &l : all)
        if (namesFileWithoutCase(PathKey(l.FName), key))
            lines.append(std::move(l));
    return true;
}

bool TFileHistory::EnsureExists()
{
    errorPath_.clear();
    errorCause_.clear();
    if (Exists())
        return true;
    // Writes an empty file when none exists.
    return writeRaw({});
}

bool TFileHistory::AddToFile(const TFileHistoryLine &line)
{
    const auto text = line.ToLine();
    // A line that would not read back is refused before the file is read.
    if (!text)
        return false;
    QList<QByteArray> raw;
    if (!readRaw(raw))
        return false;
    raw.append(*text);
    return writeRaw(raw);
}

bool TFileHistory::DeleteFromFile(const QString &path)
{
    QList<QByteArray> raw;
    if (!readRaw(raw))
        return false;
    const QString key = PathKey(path);
    // Removes the file's lines under every spelling that namesFileWithoutCase accepts.
    raw.removeIf([&](const QByteArray &r) { return namesFileAnyCase(r, key); });
    return writeRaw(raw);
}

bool TFileHistory::Record(const TFileHistoryLine &line, QString *dropped)
{
    if (dropped)
        dropped->clear();
    const auto text = line.ToLine();
    if (!text)
        return false;
    QList<QByteArray> raw;
    if (!readRaw(raw))
        return false;
    // A line the file had under another spelling (converted lower-cased) goes with its own.
    const QString key = PathKey(line.FName);
    raw.removeIf([&](const QByteArray &r) { return namesFileAnyCase(r, key); });

    // Only lines that parse count toward Limit; the unparsed raw lines are kept but not counted.
    QList<TFileHistoryLine> valid;
    for (const QByteArray &r : raw)
        if (auto l = TFileHistoryLine::Parse(r))
            valid.append(std::move(*l));
    // The file's own lines are already gone, so the count checked here excludes this file. When it
    // reaches Limit, the line with the oldest TimeDate gives way, and among equal dates the first
    // one found is dropped.
    if (valid.size() == Limit) {
        const TFileHistoryLine *oldest = &valid.front();
        for (const TFileHistoryLine &l : valid)
            if (ListDates::CompareListTexts(l.TimeDate, oldest->TimeDate) < 0)
                oldest = &l;
        const QString oldKey = PathKey(oldest->FName);
        if (dropped)
            *dropped = oldest->FName;
        // Removes every line under the dropped file's exact key.
        raw.removeIf([&](const QByteArray &r) { return namesFile(r, oldKey); });
    }
    raw.append(*text);
    return writeRaw(raw);
}

bool TFileHistory::Clear()
{
    errorPath_.clear();
    errorCause_.clear();
    // With no file there is nothing to clear, and nothing is created.
    if (!Exists())
        return true;
    return writeRaw({});
}

// Replaces the whole file with these lines; a line ToLine refuses is counted in refused and left
// out.
bool TFileHistory::WriteAll(const QList<TFileHistoryLine> &lines, int *refused)
{
    if (refused)
        *refused = 0;
    QList<QByteArray> raw;
    for (const TFileHistoryLine &l : lines) {
        if (auto text = l.ToLine())
            raw.append(*text);
        else if (refused)
            ++*refused;
    }
    return writeRaw(raw);
}

// A strict decimal: digits only, no sign, no blanks, no overflow past `max`.
std::optional<qint64> ParseHistoryNumber(QByteArrayView s, qint64 min, qint64 max)
{
    // More than 19 digits cannot fit a qint64, so such text is refused before the loop.
    if (s.isEmpty() || s.size() > 19)
        return std::nullopt;
    qint64 v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Checked before it is computed: the next value must not pass max (nor overflow).
        const int digit = c - '0';
        // Example with max 255 and the text "256": after "25", v equals 255/10 = 25 and the digit
        // 6 is above 255%10 = 5, so the text is refused.
        if (v > max / 10 || (v == max / 10 && digit > max % 10))
            return std::nullopt;
        v = v * 10 + digit;
    }
    // The lower bound is checked last, e.g. "0" with min 1 is refused.
    if (v < min)
        return std::nullopt;
    return v;
}
