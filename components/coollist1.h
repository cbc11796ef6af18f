// Two controls of the tool windows and the configuration dialog.
//
// TCoolListView: the report list of every tool window over a TCoolListModel. A click on a column
// header sorts by that column (a second click on the same column reverses the order) while
// AutoSort is set; rows are painted by the row delegate its tool window gives it; typed letters
// go to the window's speed search instead of the view's own type-ahead.
//
// TCoolColorCombo: a drop-down list of the 16 basic colours, each with a swatch and its name.
//
// User-interface thread only.
#pragma once

#include "components/coollistmodel.h"
#include "components/zorvekvar.h"

#include <QComboBox>
#include <QTreeView>

#include <functional>

class TCoolListView : public QTreeView
{
    Q_OBJECT
public:
    explicit TCoolListView(QWidget *parent = nullptr);

    TCoolListModel &Items() const { return *FItems; }

    // Column clicks sort, and Resort works, only while this is set.
    bool AutoSort = false;
    // The column clicked last (-1 until one is) and its direction.
    int LastSortColumn = -1;
    bool SortAscending = true;

    // Raised on every column click, before any sorting.
    std::function<void(int column)> OnColumnClick;
    // Raised after a column click has sorted the list.
    std::function<void()> OnAfterSort;
    // Every change of the rows or of the selection.
    std::function<void()> OnChange;
    // A letter A-Z typed into the list (its case as typed). Other typed characters do nothing.
    std::function<void(QChar)> OnSpeedSearch;
    // Every key press, before the typed-character rule and the view's own keys; true stops both.
    std::function<bool(QKeyEvent *)> OnKeyDown;
    std::function<void()> OnDblClick;

    // Sorts by the last sort column in the current direction; nothing before any column click,
    // with AutoSort off, or while a sort is running (a change notice that re-sorts).
    void Resort();
    // Column 0 by the captions, column n >= 1 by sub-item n-1; a negative column does nothing.
    void SortColumn(int column, bool ascending);
    // A click on the header of column.
    void ColumnClick(int column);

    // The selected row, or -1.
    int SelectedRow() const;
    // Selects and focuses row (-1: nothing selected).
    void SelectRow(int row);

    void keyboardSearch(const QString &search) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void changed();

    TCoolListModel *FItems;
    bool FSorting = false;
};

class TCoolColorCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit TCoolColorCombo(QWidget *parent = nullptr);

    // The 16 colours in item order and their names.
    static const TColor Colors[16];
    static const QStringList &ColorNames();

    // Writing selects the item of exactly this colour, or "Black" for a colour not in the table,
    // and keeps the selected item's colour.
    TColor SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(TColor color);

    // A user's pick: OnClick sees the previous colour, OnChange the new one.
    std::function<void()> OnClick;
    std::function<void()> OnChange;

    // The platform's click on an item (what a user's pick runs).
    void Click(int index);

protected:
    // Fills the items from the colour names.
    virtual void FillItems();

private:
    TColor FSelectedColor = clBlack;
};
