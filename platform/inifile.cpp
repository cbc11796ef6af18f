/*
 * Parses an INI file into a list of sections, each holding its lines with the key and value split
 * out, and writes those lines back in their order. Section 0 holds whatever precedes the first
 * header and has no header line. Lookups and listings skip it, so keys there are kept but never
 * read. Writers change a line's text in place and set FDirty. UpdateFile joins the lines with the
 * end-of-line style read from the file and hands the bytes to WriteFileSafely.
 */
#include "platform/inifile.h"

#include "platform/safewrite.h"

#include <QFile>

namespace {

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString unquoted(QString v)
{
    // Trims first, so quotes wrapped in blanks still count; a lone '"' stays because the size must
    // be at least 2.
    v = v.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

TIniFile::TIniFile(const QString &path) : FPath(path)
{
    // The nameless first section is pushed even when the file cannot be opened, so FSections is
    // never empty and back() below stays valid.
    FSections.push_back({});
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = f.readAll();
    // One CRLF anywhere makes every line written back end in CRLF; each line's own '\r' is chopped
    // below.
    if (data.contains("\r\n"))
        FEol = "\r\n";
    QList<QByteArray> raw = data.split('\n');
    // A final newline leaves an empty last piece; dropping it keeps each save from adding a blank
    // line.
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast();
    for (QByteArray bytes : raw) {
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        const QString text = QString::fromLatin1(bytes);
        const QString t = text.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) {
            Section s;
            // A header needs only a leading '[' and some ']'; text after the ']' stays in Header
            // but not in Name, e.g. "[Main] ;x" gives Name "Main".
            s.Name = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
            s.Header = text;
            FSections.push_back(std::move(s));
            continue;
        }
        Line line{text, {}, {}};
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        // eq > 0: a line starting with '=' has no key and is kept only as text. The value keeps
        // its blanks, which unquoted trims on reading.
        if (eq > 0 && !t.startsWith(QLatin1Char(';'))) {
            line.Key = text.left(eq).trimmed();
            line.Value = text.mid(eq + 1);
        }
        FSections.back().Lines.push_back(std::move(line));
    }
}

TIniFile::~TIniFile()
{
    if (FDirty && !UpdateFile())
        qWarning("INI file not saved: %s", qPrintable(FPath));
}

const TIniFile::Section *TIniFile::findSection(const QString &name) const
{
    // Starts at 1, so the nameless leading section is never found, even for an empty name.
    for (std::size_t i = 1; i < FSections.size(); ++i)
        if (same(FSections[i].Name, name))
            return &FSections[i];
    return nullptr;
}

TIniFile::Section *TIniFile::findSection(const QString &name)
{
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

const TIniFile::Line *TIniFile::findKey(const QString &section, const QString &key) const
{
    if (const Section *s = findSection(section))
        for (const Line &l : s->Lines)
            if (!l.Key.isEmpty() && same(l.Key, key))
                return &l;
    return nullptr;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const Line *l = findKey(section, key);
    return l ? unquoted(l->Value) : def;
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    QString v = ReadString(section, key, QString());
    bool ok = false;
    // e.g. "0x1F" gives 31, while "1F" fails and gives def.
    int n = v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? v.mid(2).toInt(&ok, 16) : v.toInt(&ok);
    return ok ? n : def;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    // A missing or non-numeric value passes def through as 1 or 0, so def comes back.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    Section *s = findSection(section);
    if (!s) {
        // A new section goes at the end of the file.
        FSections.push_back({section, QLatin1Char('[') + section + QLatin1Char(']'), {}});
        s = &FSections.back();
    }
    FDirty = true;
    for (Line &l : s->Lines)
        if (!l.Key.isEmpty() && same(l.Key, key)) {
            l.Value = value;
            // The rewritten line loses the spacing it had around the key and '='.
            l.Text = l.Key + QLatin1Char('=') + value;
            return;
        }
    // New keys go after the section's last key, before trailing blank lines.
    auto pos = s->Lines.end();
    // e.g. Lines "a=1", "", "" leave pos after "a=1", so the new key lands before both blanks.
    while (pos != s->Lines.begin() && (pos - 1)->Text.trimmed().isEmpty())
        --pos;
    s->Lines.insert(pos, Line{key + QLatin1Char('=') + value, key, value});
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    return findKey(section, key) != nullptr;
}

QStringList TIniFile::ReadSections() const
{
    QStringList names;
    for (std::size_t i = 1; i < FSections.size(); ++i)
        names << FSections[i].Name;
    return names;
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    if (const Section *s = findSection(section))
        for (const Line &l : s->Lines)
            if (!l.Key.isEmpty())
                keys << l.Key;
    return keys;
}

QStringList TIniFile::ReadSectionValues(const QString &section) const
{
    QStringList lines;
    if (const Section *s = findSection(section))
        for (const Line &l : s->Lines)
            if (!l.Key.isEmpty())
                lines << l.Key + QLatin1Char('=') + unquoted(l.Value);
    return lines;
}

void TIniFile::EraseSection(const QString &section)
{
    for (std::size_t i = 1; i < FSections.size(); ++i)
        if (same(FSections[i].Name, section)) {
            // Only the first section of that name goes; a later one spelled the same stays.
            FSections.erase(FSections.begin() + i);
            FDirty = true;
            return;
        }
}

void TIniFile::DeleteKey(const QString &section, const QString &key)
{
    if (Section *s = findSection(section))
        for (auto it = s->Lines.begin(); it != s->Lines.end(); ++it)
            if (!it->Key.isEmpty() && same(it->Key, key)) {
                // Only the first matching key goes; a duplicate further down stays.
                s->Lines.erase(it);
                FDirty = true;
                return;
            }
}

bool TIniFile::UpdateFile()
{
    QByteArray out;
    for (std::size_t i = 0; i < FSections.size(); ++i) {
        // Section 0 has no header line, so only later sections write theirs.
        if (i > 0)
            out += FSections[i].Header.toLatin1() + FEol;
        for (const Line &l : FSections[i].Lines)
            out += l.Text.toLatin1() + FEol;
    }
    // On failure FDirty stays set, so the destructor tries again.
    if (!WriteFileSafely(FPath, out, &FError))
        return false;
    FError.clear();
    FDirty = false;
    return true;
}
