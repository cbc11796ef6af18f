// The painting of a tool window's list rows: the kind icon at the row's left, every cell's text
// lower-cased (unless LowerCase is off) and fitted to its column with "..." (FitTextToWidth, limit 256), drawn 2 pixels in
// and 1 down over the cell's background, one column right-aligned (the window's number column).
// The list view draws the focus rectangle over the row. User-interface thread.
#pragma once

#include "components/textwidths.h"

#include <QFont>
#include <QStyledItemDelegate>

#include <optional>

class TListRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // rightAligned: the column whose text ends 2 pixels before its cell's right edge; -1 none.
    explicit TListRowDelegate(int rightAligned, QObject *parent = nullptr);

    int RightAlignedColumn;
    // Texts are shown lower-cased (tool windows that list files); off: as stored.
    bool LowerCase = true;
    // Characters a fitted text may have, "..." included.
    static constexpr int TextLimit = 256;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // The per-character widths of the font last painted with. Measuring a cell's text through the
    // font shapes it, which costs more than the rest of its painting: a text that fits by the
    // characters' widths (never less than its shaped width) is not measured.
    mutable std::optional<TTextWidths> FWidths;
    mutable QFont FWidthsFont;
};
