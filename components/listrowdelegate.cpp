/*
 * Paints each cell by hand rather than through the style: column 0 first gets an icon strip in the
 * base colour, as wide as the view's icon size, and the rest of the cell is filled and its fitted
 * text drawn over it.
 */
#include "components/listrowdelegate.h"

#include "components/fittext.h"

#include <QAbstractItemView>
#include <QPainter>

TListRowDelegate::TListRowDelegate(int rightAligned, QObject *parent)
    : QStyledItemDelegate(parent), RightAlignedColumn(rightAligned)
{
}

void TListRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &pal = option.palette;
    const QColor text = pal.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor back = pal.color(selected ? QPalette::Highlight : QPalette::Base);
    QRect cell = option.rect;

    painter->save();
    if (index.column() == 0) {
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        const QSize iconSize = view ? view->iconSize() : QSize(19, 16);
        // The icon strip keeps the base colour even in a selected row, so only the text part shows
        // the selection.
        painter->fillRect(QRect(cell.topLeft(), QSize(iconSize.width(), cell.height())), pal.color(QPalette::Base));
        if (!icon.isNull())
            icon.paint(painter, QRect(cell.topLeft(), iconSize), Qt::AlignLeft | Qt::AlignTop,
                       selected ? QIcon::Selected : QIcon::Normal);
        cell.setLeft(cell.left() + iconSize.width());
    }
    painter->fillRect(cell, back);

    const QFontMetrics metrics(option.font);
    const QString shown = index.data(Qt::DisplayRole).toString();
    // Rebuilt on the first paint and whenever the font differs, so widths of one font are never
    // used for another.
    if (!FWidths || FWidthsFont != option.font) {
        FWidths.emplace(option.font, false);
        FWidthsFont = option.font;
    }
    const QString fitted = FitTextToWidth(
        LowerCase ? shown.toLower() : shown, TextLimit, cell.width(),
        [&](const QString &s) { return metrics.horizontalAdvance(s); }, [this](const QString &s) { return FWidths->Width(s); });
    QRect textRect = cell.adjusted(2, 1, 0, 0);
    if (index.column() == RightAlignedColumn) {
        const int width = metrics.horizontalAdvance(fitted);
        // A cell from 100 to 149 and a text 30 wide give a left edge of 150 - 30 - 4 + 2 = 118, so
        // the text ends 2 pixels before the cell's right edge.
        textRect.setLeft(cell.right() + 1 - width - 4 + 2);
    }
    // The clip keeps a text measured wider than the cell from drawing past it.
    painter->setClipRect(cell);
    painter->setFont(option.font);
    painter->setPen(text);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, fitted);
    painter->restore();
}

QSize TListRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Room for the font's height with the text's 1-pixel top inset and one pixel more.
    size.setHeight(std::max(size.height(), QFontMetrics(option.font).height() + 2));
    return size;
}
