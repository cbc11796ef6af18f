#pragma once
// Writes lines to a text file with a kind's line end, through platform/safewrite: a failed save
// leaves the file as it was and says why, and a saved file keeps its identity (owner, group, mode,
// attributes, links).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The lines to save, in order (paragraphs, or display lines when wrapped text is saved as shown).
class TLineSource
{
public:
    virtual ~TLineSource() = default;
    virtual qint64 LineCount() = 0;
    virtual QByteArrayView Line(qint64 index) = 0; // 0-based; valid until the next call
};

class TParaList;
class TParaNode;

// The paragraphs of a list, or its display lines (word-wrapped text saved as it is shown). Lines
// asked for in order are found without a search; the list must not change while it is read.
class TParaListLines : public TLineSource
{
public:
    enum Unit { Paragraphs, DisplayLines };
    TParaListLines(TParaList &list, Unit unit) : list_(list), unit_(unit) {}
    qint64 LineCount() override;
    QByteArrayView Line(qint64 index) override;

private:
    TParaList &list_;
    const Unit unit_;
    // The paragraph of the last line asked for: the next one is its successor, no search needed.
    const TParaNode *node_ = nullptr;
    qint64 nodeIndex_ = -1;
};

struct TSaveOptions
{
    QByteArray LineEnd = QByteArrayLiteral("\r\n");
    bool TrimLines = false; // remove characters of code 32 and below from each line's end
    bool MakeBackup = false;
    QString BackupExt = QStringLiteral("BAK");
};

// The name with its extension replaced by "." + ext. A leading dot starts the name, not an
// extension, so ".profile" and ".bashrc" get backups of their own.
QString BackupFileName(const QString &fileName, const QString &ext);

// When the file exists and its backup name differs from it: deletes an older backup of that name
// and renames the file to it. ETextFileError when that fails.
void MakeBackupFile(const QString &fileName, const QString &ext);

// Writes every line followed by the line end, leaving out a last line that is empty (it stands for
// the line end after the text). The backup, when asked for, is made only after the new text was
// written in full. ETextFileError on failure, with the original file untouched.
void WriteTextFile(const QString &fileName, TLineSource &lines, const TSaveOptions &options);

// The line without its trailing characters of code 32 and below.
QByteArrayView TrimLineEnd(QByteArrayView line);
