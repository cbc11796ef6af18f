// The rows of a sortable list: per row a caption, sub-items, a small-image index and an opaque key
// that the owning tool window gives it (the window manager's rows carry their document window).
// The model never dereferences a key. Sorting moves rows with their selection and current row.
// User-interface thread.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

struct TListRow
{
    QString Caption;
    QStringList SubItems; // sub-item k shows in column k + 1; a row may have fewer than columns
    int ImageIndex = -1;  // into the model's small images; -1: none
    const void *Data = nullptr;
};
// Rows move in memory as they are: a list of many rows grows without moving each one.
Q_DECLARE_TYPEINFO(TListRow, Q_RELOCATABLE_TYPE);

class TCoolListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TCoolListModel(QObject *parent = nullptr);

    // The column headers; their number is the model's column count.
    void SetColumns(const QStringList &captions);
    QStringList Columns() const { return FColumns; }
    // A column heading's alignment (left unless set).
    void SetHeaderAlignment(int column, Qt::Alignment alignment);
    // The small images (the list's image list), by index.
    void SetSmallImages(const QList<QIcon> &images);
    QIcon SmallImage(int index) const;

    int Count() const { return int(FRows.size()); }
    const TListRow &Row(int row) const { return FRows.at(row); }
    int AddRow(const TListRow &row);
    // Appends rows in one insertion (a long list is not laid out row by row).
    void AddRows(QList<TListRow> rows);
    void SetRow(int row, const TListRow &value);
    void RemoveRow(int row);
    void Clear();
    // The first row whose key is data; -1 when none.
    int FindData(const void *data) const;

    // Stable sort by a column (0: captions, n: sub-item n-1) with the list comparison.
    void SortRows(int column, bool ascending);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The text of a cell: column 0 the caption, column n sub-item n-1 (empty when missing).
    QString CellText(int row, int column) const;

private:
    QStringList FColumns;
    QHash<int, Qt::Alignment> FHeaderAlignments;
    QList<QIcon> FImages;
    QList<TListRow> FRows;
    // The rows before FSortedRows are known to be in the order of the last sort (its column and
    // direction): appended rows leave them so, and a list sorted again after an append only sorts
    // the new rows into them.
    int FSortedRows = 0;
    int FSortedColumn = -1;
    bool FSortedAscending = true;
};
