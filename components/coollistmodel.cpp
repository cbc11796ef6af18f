#include "components/coollistmodel.h"

#include "components/listcompare.h"

#include <algorithm>
#include <numeric>

TCoolListModel::TCoolListModel(QObject *parent) : QAbstractTableModel(parent) {}

void TCoolListModel::SetColumns(const QStringList &captions)
{
    beginResetModel();
    FColumns = captions;
    FSortedRows = 0;
    endResetModel();
}

void TCoolListModel::SetSmallImages(const QList<QIcon> &images)
{
    FImages = images;
    if (!FRows.isEmpty())
        emit dataChanged(index(0, 0), index(Count() - 1, 0), {Qt::DecorationRole});
}

QIcon TCoolListModel::SmallImage(int index) const
{
    return index >= 0 && index < FImages.size() ? FImages.at(index) : QIcon();
}

int TCoolListModel::AddRow(const TListRow &row)
{
    const int at = Count();
    beginInsertRows({}, at, at);
    FRows.append(row);
    endInsertRows();
    return at;
}

void TCoolListModel::AddRows(QList<TListRow> rows)
{
    if (rows.isEmpty())
        return;
    beginInsertRows({}, Count(), Count() + int(rows.size()) - 1);
    FRows.append(std::move(rows));
    endInsertRows();
}

void TCoolListModel::SetRow(int row, const TListRow &value)
{
    if (row < 0 || row >= Count())
        return;
    FRows[row] = value;
    FSortedRows = std::min(FSortedRows, row);
    emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
}

void TCoolListModel::RemoveRow(int row)
{
    if (row < 0 || row >= Count())
        return;
    beginRemoveRows({}, row, row);
    FRows.removeAt(row);
    if (row < FSortedRows)
        --FSortedRows; // the rows left are still in order
    endRemoveRows();
}

void TCoolListModel::Clear()
{
    if (FRows.isEmpty())
        return;
    beginResetModel();
    FRows.clear();
    FSortedRows = 0;
    endResetModel();
}

int TCoolListModel::FindData(const void *data) const
{
    for (int i = 0; i < Count(); ++i)
        if (FRows[i].Data == data)
            return i;
    return -1;
}

void TCoolListModel::SortRows(int column, bool ascending)
{
    if (column < 0 || FRows.size() < 2)
        return;
    auto less = [&](int a, int b) {
        const TListRow &x = FRows[a], &y = FRows[b];
        return ListCompare::CompareRows(x.Caption, x.SubItems, y.Caption, y.SubItems, column, ascending) < 0;
    };
    // Rows are mostly appended to a sorted list (a search's hits, a batch at a time): only the
    // rows after the sorted front are sorted, then each is placed into the front by a binary
    // search, so that a batch costs a few comparisons per new row rather than the length of the
    // list. The front's rows stay first among equals, which gives the order of a stable sort of
    // the whole. The front already known to be in this order is not compared again.
    const int count = Count();
    const int known = column == FSortedColumn && ascending == FSortedAscending ? std::min(FSortedRows, count) : 0;
    int front = std::max(known, 1) - 1;
    while (front + 1 < count && !less(front + 1, front))
        ++front;
    const int sortedEnd = front + 1; // rows before it are in order
    FSortedColumn = column;
    FSortedAscending = ascending;
    FSortedRows = count;
    if (sortedEnd >= count)
        return;
    std::vector<int> added(size_t(count - sortedEnd));
    std::iota(added.begin(), added.end(), sortedEnd);
    std::stable_sort(added.begin(), added.end(), less);
    // The front's rows before the first new row's place stay where they are: only the rows from
    // there on move, and they move within the list (no second list of every row per batch).
    const auto frontUpTo = [&](int from, int row) {
        int lo = from, hi = sortedEnd; // upper bound of row in the front [from, sortedEnd)
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (less(row, mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    const int firstMoved = frontUpTo(0, added.front());
    // order[j]: the row that goes to firstMoved + j.
    std::vector<int> order;
    order.reserve(size_t(count - firstMoved));
    int next = firstMoved;
    for (const int row : added) {
        const int at = frontUpTo(next, row);
        for (; next < at; ++next)
            order.push_back(next);
        order.push_back(row);
    }
    for (; next < sortedEnd; ++next)
        order.push_back(next);

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Selection and the current row follow their rows.
    std::vector<int> newRowOf(order.size());
    for (size_t to = 0; to < order.size(); ++to)
        newRowOf[size_t(order[to] - firstMoved)] = firstMoved + int(to);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before)
        after << (i.row() < firstMoved ? i : index(newRowOf[size_t(i.row() - firstMoved)], i.column()));
    // The rows moved into place along the permutation's cycles, each moved once.
    std::vector<bool> placed(order.size(), false);
    for (size_t start = 0; start < order.size(); ++start) {
        if (placed[start] || order[start] == firstMoved + int(start)) {
            placed[start] = true;
            continue;
        }
        TListRow held = std::move(FRows[firstMoved + qsizetype(start)]);
        size_t to = start;
        for (;;) {
            placed[to] = true;
            const size_t from = size_t(order[to] - firstMoved);
            if (from == start) {
                FRows[firstMoved + qsizetype(to)] = std::move(held);
                break;
            }
            FRows[firstMoved + qsizetype(to)] = std::move(FRows[firstMoved + qsizetype(from)]);
            to = from;
        }
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TCoolListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Count();
}

int TCoolListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FColumns.size());
}

QString TCoolListModel::CellText(int row, int column) const
{
    if (row < 0 || row >= Count() || column < 0)
        return {};
    const TListRow &r = FRows[row];
    if (column == 0)
        return r.Caption;
    return column - 1 < r.SubItems.size() ? r.SubItems[column - 1] : QString();
}

QVariant TCoolListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= Count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return CellText(index.row(), index.column());
    case Qt::DecorationRole:
        if (index.column() == 0)
            return SmallImage(FRows[index.row()].ImageIndex);
        return {};
    default:
        return {};
    }
}

void TCoolListModel::SetHeaderAlignment(int column, Qt::Alignment alignment)
{
    FHeaderAlignments.insert(column, alignment);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QVariant TCoolListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < FColumns.size())
        return FColumns[section];
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && FHeaderAlignments.contains(section))
        return QVariant::fromValue(FHeaderAlignments.value(section));
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TCoolListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}
