// The painting of a tool window's list rows: the kind icon at the row's left, every cell's text
// lower-cased and fitted to its column with "..." (FitTextToWidth, limit 256), drawn 2 pixels in
// and 1 down over the cell's background, one column right-aligned (the window's number column).
// The list view draws the focus rectangle over the row. User-interface thread.
#pragma once

#include <QStyledItemDelegate>

class TListRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // rightAligned: the column whose text ends 2 pixels before its cell's right edge; -1 none.
    explicit TListRowDelegate(int rightAligned, QObject *parent = nullptr);

    int RightAlignedColumn;
    // Characters a fitted text may have, "..." included.
    static constexpr int TextLimit = 256;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
