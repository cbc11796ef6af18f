#pragma once
// Read-only access to one table of the older versions' database files (the file-history tables),
// by column name, over pxlib. A table is opened, walked from its first record to its last and
// closed; values come back as the converter writes them (text, whole number, date and time,
// truth value), whatever column type the table used for them.
//
// Not thread-safe; one object per table. The pxlib document is owned and freed with the object.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct px_doc;

class TPxTable {
public:
    TPxTable();
    ~TPxTable();
    TPxTable(const TPxTable &) = delete;
    TPxTable &operator=(const TPxTable &) = delete;

    // Opens the table file; false (with ErrorText) when it is not a table that can be read.
    bool Open(const QString &fileName);
    void Close();
    bool IsOpen() const { return doc_ != nullptr; }

    int RecordCount() const;
    bool HasField(const QByteArray &name) const;

    // Reads record `index` (0-based) into the current record; false when it cannot be read.
    bool ReadRecord(int index);

    // The current record's values. A column that is missing or empty gives the empty text, 0, an
    // invalid time or false. Column names compare without regard to case.
    QByteArray AsText(const QByteArray &name) const;
    qint64 AsInteger(const QByteArray &name) const;
    // Date and time columns; 0 (or empty) gives an invalid QDateTime.
    QDateTime AsDateTime(const QByteArray &name) const;
    bool AsBoolean(const QByteArray &name) const;

    const QString &ErrorText() const { return error_; }

    // The table library can be used on this machine.
    static bool LibraryUsable();

private:
    struct Field {
        int type = 0;
        int offset = 0;
        int length = 0;
    };
    const Field *field(const QByteArray &name) const;
    std::optional<double> number(const Field &f) const;

    px_doc *doc_ = nullptr;
    QHash<QByteArray, Field> fields_; // keyed by the lower-cased column name
    std::vector<char> record_;
    QString error_;
};
