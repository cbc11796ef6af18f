// Windows-style INI files ("VRNQWK.INI", "speller.cfg"): [Section] headers and Key=Value lines.
// Section and key names compare without case and keep their spelling and order; comment and
// blank lines are kept. The file is 8-bit: bytes map one-to-one to QString characters (Latin-1),
// so it round-trips byte for byte. Reads trim blanks around keys and values and drop one pair of
// enclosing double quotes, as the Windows profile calls do. Changes stay in memory until
// UpdateFile() (also run by the destructor when something changed), which writes the file through
// platform/safewrite.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class TIniFile
{
public:
    // Reads path when it exists; a missing file is an empty INI.
    explicit TIniFile(const QString &path);
    ~TIniFile();
    TIniFile(const TIniFile &) = delete;
    TIniFile &operator=(const TIniFile &) = delete;

    QString FileName() const { return FPath; }

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    // "0" is false, any other number true; a text that is no number gives def.
    bool ReadBool(const QString &section, const QString &key, bool def) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString &section) const;       // key names
    QStringList ReadSectionValues(const QString &section) const; // "key=value" lines
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);

    // Writes pending changes; false when the file cannot be written (ErrorString says why, and
    // the file keeps its old contents).
    bool UpdateFile();
    QString ErrorString() const { return FError; }

private:
    struct Line
    {
        QString Text; // the raw line
        QString Key;  // empty for comments, blank lines and section headers
        QString Value;
    };
    struct Section
    {
        QString Name; // empty for lines before the first header
        QString Header;
        std::vector<Line> Lines;
    };

    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    const Line *findKey(const QString &section, const QString &key) const;

    QString FPath;
    QByteArray FEol = "\n";
    std::vector<Section> FSections;
    bool FDirty = false;
    QString FError;
};
