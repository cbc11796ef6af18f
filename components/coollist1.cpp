/*
 * Builds the report list view over its own TCoolListModel, and the 16-colour combo box. The view
 * passes every row or selection change to OnChange. It turns header clicks into sorts through
 * ColumnClick, Resort and SortColumn, with FSorting stopping a sort from starting inside another.
 * It sends typed characters to OnSpeedSearch. The combo fills its items from Colors and ColorNames
 * by index and keeps FSelectedColor in step with the current item through SetSelectedColor and
 * Click.
 */
#include "components/coollist1.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionFocusRect>

// ---- TCoolListView ------------------------------------------------------------------------------

TCoolListView::TCoolListView(QWidget *parent) : QTreeView(parent), FItems(new TCoolListModel(this))
{
    setModel(FItems);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setIconSize(QSize(19, 16));
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    // Header clicks are the only way to sort: the view's own sorting and sort indicator are off,
    // and ColumnClick picks the direction.
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { ColumnClick(column); });

    connect(FItems, &QAbstractItemModel::rowsInserted, this, [this] { changed(); });
    connect(FItems, &QAbstractItemModel::rowsRemoved, this, [this] { changed(); });
    connect(FItems, &QAbstractItemModel::dataChanged, this, [this] { changed(); });
    connect(FItems, &QAbstractItemModel::modelReset, this, [this] { changed(); });
    // selectionModel() exists only once setModel has run, so these two connections must come after
    // it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { changed(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { changed(); });
}

void TCoolListView::changed()
{
    if (OnChange)
        OnChange();
}

void TCoolListView::Resort()
{
    if (!AutoSort || LastSortColumn < 0 || FSorting)
        return;
    SortColumn(LastSortColumn, SortAscending);
}

void TCoolListView::SortColumn(int column, bool ascending)
{
    if (column < 0 || FSorting)
        return;
    // A change notice raised while the rows move must not start another sort.
    FSorting = true;
    FItems->SortRows(column, ascending);
    FSorting = false;
}

void TCoolListView::ColumnClick(int column)
{
    if (OnColumnClick)
        OnColumnClick(column);
    if (!AutoSort)
        return;
    // A click on the same column flips the direction, and a new column starts ascending: clicks on
    // columns 2, 2 and 1 give ascending, descending, ascending.
    SortAscending = column == LastSortColumn ? !SortAscending : true;
    LastSortColumn = column;
    Resort();
    if (OnAfterSort)
        OnAfterSort();
}

int TCoolListView::SelectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    // With single selection at most one row is selected; an empty selection gives -1 instead of
    // reading first() of an empty list.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TCoolListView::SelectRow(int row)
{
    // Any row out of range, -1 included, clears the selection but leaves the current index where
    // it was.
    if (row < 0 || row >= FItems->Count()) {
        selectionModel()->clearSelection();
        return;
    }
    selectionModel()->setCurrentIndex(FItems->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Left empty so that the view's own type-ahead never moves the current row.
void TCoolListView::keyboardSearch(const QString &)
{
    // Typed letters belong to the tool window's speed search.
}

void TCoolListView::keyPressEvent(QKeyEvent *event)
{
    if (OnKeyDown && OnKeyDown(event)) {
        event->accept();
        return;
    }
    const QString text = event->text();
    // Shift is allowed, so upper-case letters count as typed, while Ctrl, Alt or Meta combinations
    // fall through to the view's own keys.
    const bool typed = !text.isEmpty() && text[0].isPrint()
                       && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typed) {
        // Every typed character stops here; only letters open the speed search.
        const QChar c = text[0];
        // The case is folded by hand only for the range test: 'q' becomes 'Q', passes, and
        // OnSpeedSearch still gets 'q'. A character outside Latin-1 gives 0 from toLatin1 and
        // fails the range test.
        const char upper = c.toLatin1() >= 'a' && c.toLatin1() <= 'z' ? char(c.toLatin1() - 32) : c.toLatin1();
        if (c.unicode() < 128 && upper >= 'A' && upper <= 'Z' && OnSpeedSearch)
            OnSpeedSearch(c);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TCoolListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    // A double click below the last row hits no valid index and does not raise OnDblClick.
    if (indexAt(event->position().toPoint()).isValid() && OnDblClick)
        OnDblClick();
}

void TCoolListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QTreeView::drawRow(painter, option, index);
    // The focused row gets one focus rectangle over the whole row except its icon.
    if (!hasFocus() || !currentIndex().isValid() || currentIndex().row() != index.row())
        return;
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // The rectangle starts iconSize().width() pixels in, which is 19 with the size set in the
    // constructor, so the icon stays outside it.
    focus.rect = option.rect.adjusted(iconSize().width(), 0, 0, 0);
    focus.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
}

// ---- TCoolColorCombo ------------------------------------------------------------------------------

const TColor TCoolColorCombo::Colors[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

const QStringList &TCoolColorCombo::ColorNames()
{
    // Split like a comma text: commas and blanks separate.
    static const QStringList names =
        QStringLiteral("Black, Maroon, Green, Olive, Navy, Purple, Teal, Gray, Silver, Red, Lime, Yellow, Blue, "
                       "Fuschia, Aqua, White")
            .split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    return names;
}

TCoolColorCombo::TCoolColorCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setIconSize(QSize(24, 14));
    FillItems();
    SetSelectedColor(clBlack);
    connect(this, &QComboBox::activated, this, [this](int index) { Click(index); });
}

void TCoolColorCombo::FillItems()
{
    clear();
    const QStringList &names = ColorNames();
    // Bounded by both lengths so that neither the names nor the 16-entry table is indexed past its
    // end.
    for (int i = 0; i < names.size() && i < 16; ++i) {
        QPixmap swatch(24, 14);
        swatch.fill(Qt::transparent);
        QPainter p(&swatch);
        p.fillRect(QRect(1, 1, 22, 12), ColorToQColor(Colors[i]));
        p.setPen(Qt::black);
        // A 21x11 rectangle stroked with the 1-pixel pen covers the same 22x12 area that was
        // filled, leaving a 1-pixel transparent margin all round.
        p.drawRect(QRect(1, 1, 21, 11));
        p.end();
        addItem(QIcon(swatch), names[i]);
    }
}

void TCoolColorCombo::SetSelectedColor(TColor color)
{
    int item = 0;
    // A colour that is not in the table leaves item at 0, so FSelectedColor always holds a table
    // entry (Black).
    for (int i = 0; i < 16; ++i)
        if (Colors[i] == color)
            item = i;
    setCurrentIndex(item);
    FSelectedColor = Colors[item];
}

void TCoolColorCombo::Click(int index)
{
    // Raised before FSelectedColor is updated; moving it below the update would hand it the new
    // colour.
    if (OnClick)
        OnClick();
    // An index outside 0..15, such as -1, leaves the colour unchanged but still raises OnChange.
    if (index >= 0 && index < 16) {
        if (currentIndex() != index)
            setCurrentIndex(index);
        FSelectedColor = Colors[index];
    }
    if (OnChange)
        OnChange();
}
