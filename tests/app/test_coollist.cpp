// The sortable list: the cell comparison as one table, the column-click and re-sort rules, typed
// letters going to the speed search, and the colour combo.
#include "components/coollist1.h"
#include "components/listcompare.h"
#include "components/textwidths.h"

#include <QApplication>

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

namespace {

int sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

struct CompareCase
{
    const char *Name;
    QStringList A; // caption, then sub-items
    QStringList B;
    int Column;
    bool Ascending;
    int Expected;
};

void PrintTo(const CompareCase &c, std::ostream *os)
{
    *os << c.Name;
}

class ListComparison : public testing::TestWithParam<CompareCase> {};

TEST_P(ListComparison, OrdersTheTwoRows)
{
    const CompareCase &c = GetParam();
    EXPECT_EQ(sign(ListCompare::CompareRows(c.A.value(0), c.A.mid(1), c.B.value(0), c.B.mid(1), c.Column,
                                            c.Ascending)),
              c.Expected);
    // The same pair the other way round gives the opposite answer.
    EXPECT_EQ(sign(ListCompare::CompareRows(c.B.value(0), c.B.mid(1), c.A.value(0), c.A.mid(1), c.Column,
                                            c.Ascending)),
              -c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ListComparison,
    testing::Values(
        CompareCase{"nine_before_ten", {"9"}, {"10"}, 0, true, -1},
        CompareCase{"ten_before_hundred", {"10"}, {"100"}, 0, true, -1},
        CompareCase{"descending_reverses", {"9"}, {"10"}, 0, false, 1},
        CompareCase{"number_against_text_is_text", {"9"}, {"10x"}, 0, true, 1},
        CompareCase{"minus_999_is_text", {"-999"}, {"-5"}, 0, true, 1},
        CompareCase{"opposite_signs_do_not_overflow", {"2147483647"}, {"-2147483648"}, 0, true, 1},
        CompareCase{"sizes_past_32_bits_are_numbers", {"a", "3000000000"}, {"b", "400"}, 1, true, 1},
        CompareCase{"dates_across_years", {"a", "12/31/1996 11:00:00 PM"}, {"b", "01/01/1997 01:00:00 AM"}, 1,
                    true, -1},
        CompareCase{"pm_after_am", {"a", "01/01/1997 01:00:00 PM"}, {"b", "01/01/1997 11:00:00 AM"}, 1, true, 1},
        CompareCase{"captions_never_compare_as_dates", {"12/31/1996 11:00:00 PM"}, {"01/01/1997 01:00:00 AM"},
                    0, true, 1},
        CompareCase{"unreadable_date_is_text", {"a", "13/45/99 xx"}, {"b", "01/01/1997 01:00:00 AM"}, 1, true, 1},
        CompareCase{"unknown_time_is_text", {"a", "(unknown)"}, {"b", "01/01/1997 01:00:00 AM"}, 1, true, -1},
        CompareCase{"missing_cell_first_ascending", {"a"}, {"b", "x"}, 1, true, -1},
        CompareCase{"missing_cell_last_descending", {"a"}, {"b", "x"}, 1, false, 1},
        CompareCase{"both_missing_are_equal", {"a"}, {"b"}, 2, true, 0},
        CompareCase{"text_ignores_case_first", {"apple"}, {"Banana"}, 0, true, -1},
        CompareCase{"lower_case_before_upper", {"apple"}, {"Apple"}, 0, true, -1},
        // Texts compare by their Windows-1252 bytes, upper-cased: Latin-1 letters after A-Z, the
        // characters of 0x80-0x9F by their place there, others as "?".
        CompareCase{"accented_after_plain", {"\u00e9a"}, {"fa"}, 0, true, 1},
        CompareCase{"accented_lower_before_upper", {"\u00e9"}, {"\u00c9"}, 0, true, -1},
        CompareCase{"euro_after_z", {"\u20ac"}, {"z"}, 0, true, 1},
        CompareCase{"euro_before_accented", {"x\u20ac"}, {"x\u00e9"}, 0, true, -1},
        CompareCase{"ligature_lower_before_upper", {"\u0153"}, {"\u0152"}, 0, true, -1},
        CompareCase{"unmappable_is_a_question_mark", {"\u4e2d"}, {"@"}, 0, true, -1},
        CompareCase{"unmappable_equals_a_question_mark", {"a\u4e2d"}, {"a?"}, 0, true, 0},
        CompareCase{"not_modified_before_modified", {"a", "", "", " no"}, {"b", "", "", "yes"}, 3, true, -1}),
    [](const testing::TestParamInfo<CompareCase> &info) { return std::string(info.param.Name); });

// ---- column fitting's text widths -------------------------------------------------------------------

// Summed from its characters, a text is never narrower than the font measures it as shown (lower-
// cased or not), whatever its characters: kerned pairs, Latin-1 letters, control characters and
// characters past Latin-1 (measured through the font).
TEST(TextWidths, NeverNarrowerThanTheFontMeasures)
{
    const QStringList texts = {"",
                               "AVATAR WAVE Tokyo",
                               "file0123.txt",
                               "/usr/share/doc/a-package/examples",
                               "\u00c9TUDE \u00dcBER \u00c6SOP \u00b5",
                               "tab\there",
                               "\u4e2d\u6587 and \u20ac",
                               "01/02/2003 10:11:12 PM"};
    QFont bold = QApplication::font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    for (const QFont &font : {QApplication::font(), bold}) {
        for (const bool lower : {false, true}) {
            TTextWidths widths(font, lower);
            const QFontMetrics metrics(font);
            for (const QString &text : texts) {
                const int exact = metrics.horizontalAdvance(lower ? text.toLower() : text);
                EXPECT_EQ(widths.ExactWidth(text), exact) << text.toStdString();
                EXPECT_GE(widths.Width(text), exact) << text.toStdString() << (lower ? " lower-cased" : "");
                // Close to it: at most a pixel a character wider.
                EXPECT_LE(widths.Width(text), exact + text.size() + 1) << text.toStdString();
            }
        }
    }
}

// ---- the list view ---------------------------------------------------------------------------------

class CoolListTest : public ::testing::Test
{
protected:
    TCoolListView list;

    void SetUp() override
    {
        list.Items().SetColumns({"Filename", "Path", "Size (bytes)", "Mod?"});
        add("b.txt", "/x", "10", "yes");
        add("c.txt", "/y", "9", " no");
        add("a.txt", "/z", "100", " no");
        list.resize(400, 200);
    }

    void add(const QString &name, const QString &path, const QString &size, const QString &mod)
    {
        list.Items().AddRow({name, {path, size, mod}, 0, nullptr});
    }

    QStringList captions() const
    {
        QStringList out;
        for (int i = 0; i < list.Items().Count(); ++i)
            out << list.Items().Row(i).Caption;
        return out;
    }
};

TEST_F(CoolListTest, ResortDoesNothingBeforeAClickOrWithoutAutoSort)
{
    const QStringList before = captions();
    list.AutoSort = true;
    list.Resort(); // no column clicked yet
    EXPECT_EQ(captions(), before);

    list.AutoSort = false;
    list.LastSortColumn = 0;
    list.Resort();
    EXPECT_EQ(captions(), before);
    list.ColumnClick(0); // a click only reports itself
    EXPECT_EQ(captions(), before);
    EXPECT_EQ(list.LastSortColumn, 0);
}

TEST_F(CoolListTest, HeaderClicksSortAndReverse)
{
    list.AutoSort = true;
    QList<int> clicked;
    int afterSort = 0;
    list.OnColumnClick = [&](int c) { clicked << c; };
    list.OnAfterSort = [&] { ++afterSort; };
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    // A real click on the "Size (bytes)" header.
    QHeaderView *header = list.header();
    const QPoint size(header->sectionViewportPosition(2) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, size);
    EXPECT_EQ(captions(), QStringList({"c.txt", "b.txt", "a.txt"}));
    list.ColumnClick(2);
    EXPECT_EQ(captions(), QStringList({"a.txt", "b.txt", "c.txt"}));
    EXPECT_FALSE(list.SortAscending);
    list.ColumnClick(3); // another column starts ascending
    EXPECT_TRUE(list.SortAscending);
    EXPECT_EQ(list.Items().CellText(0, 3), " no");
    EXPECT_EQ(clicked, QList<int>({2, 2, 3}));
    EXPECT_EQ(afterSort, 3);
}

TEST_F(CoolListTest, SelectionStaysWithItsRowAndChangeNoticesDoNotReenter)
{
    list.AutoSort = true;
    list.ColumnClick(0);
    list.SelectRow(2); // c.txt
    int notices = 0;
    list.OnChange = [&] {
        ++notices;
        list.Resort();
    };
    // Renaming the first row to the end of the order: the notice re-sorts, once.
    list.Items().SetRow(0, {"z.txt", {"/z", "100", " no"}, 0, nullptr});
    EXPECT_EQ(captions(), QStringList({"b.txt", "c.txt", "z.txt"}));
    EXPECT_EQ(list.Items().Row(list.SelectedRow()).Caption, "c.txt");
    EXPECT_LT(notices, 5);
}

// Rows appended to a sorted list (a search's hits, a batch at a time) go to where a stable sort of
// the whole list puts them: among equal rows, those already there first, then the new ones in the
// order they came; the selected row goes with its row.
TEST_F(CoolListTest, RowsAppendedToASortedListLandWhereAStableSortPutsThem)
{
    struct Case
    {
        const char *Name;
        int Column;
        bool Ascending;
        QList<QStringList> Appended; // caption, path, size, mod
        QStringList Expected;
    };
    const Case cases[] = {
        {"all_after_the_end", 0, true, {{"d.txt", "/a", "1", "yes"}, {"e.txt", "/a", "1", "yes"}},
         {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}},
        {"all_before_the_start", 0, true, {{"0.txt", "/a", "1", "yes"}}, {"0.txt", "a.txt", "b.txt", "c.txt"}},
        {"between_and_unsorted_among_themselves", 0, true,
         {{"bb.txt", "/a", "1", "yes"}, {"ab.txt", "/a", "1", "yes"}, {"zz.txt", "/a", "1", "yes"}},
         {"a.txt", "ab.txt", "b.txt", "bb.txt", "c.txt", "zz.txt"}},
        {"equal_keys_keep_old_rows_first", 3, true,
         {{"n1.txt", "/a", "1", " no"}, {"y1.txt", "/a", "1", "yes"}, {"n2.txt", "/a", "1", " no"}},
         {"c.txt", "a.txt", "n1.txt", "n2.txt", "b.txt", "y1.txt"}},
        {"descending_sizes", 2, false, {{"s50.txt", "/a", "50", "yes"}, {"s5.txt", "/a", "5", "yes"}},
         {"a.txt", "s50.txt", "b.txt", "c.txt", "s5.txt"}},
    };
    for (const Case &c : cases) {
        list.Items().Clear();
        add("b.txt", "/x", "10", "yes");
        add("c.txt", "/y", "9", " no");
        add("a.txt", "/z", "100", " no");
        list.Items().SortRows(c.Column, c.Ascending);
        const QString selected = list.Items().Row(1).Caption;
        list.SelectRow(1);
        QList<TListRow> rows;
        for (const QStringList &r : c.Appended)
            rows.append({r[0], r.mid(1), 0, nullptr});
        list.Items().AddRows(rows);
        list.Items().SortRows(c.Column, c.Ascending);
        EXPECT_EQ(captions(), c.Expected) << c.Name;
        ASSERT_GE(list.SelectedRow(), 0) << c.Name;
        EXPECT_EQ(list.Items().Row(list.SelectedRow()).Caption, selected) << c.Name;
    }
}

// Batches that land all over a long sorted list move its rows along long chains: after every
// batch the list is what one stable sort of every row so far gives, and the selected rows and the
// current row are still the same rows (rows told apart by their keys, equal texts included).
TEST_F(CoolListTest, BatchesSortedIntoALongListMatchAStableSortOfTheWhole)
{
    struct Case
    {
        const char *Name;
        int Column;
        bool Ascending;
        QList<int> Batches; // rows per batch
        int Keys;           // distinct texts in the sorted column: few make many equal rows
    };
    const Case cases[] = {
        {"names_interleaved", 0, true, {40, 1, 25, 60, 3}, 1000},
        {"names_descending", 0, false, {30, 30, 30}, 1000},
        {"sizes_many_equal", 2, true, {50, 20, 50, 7}, 4},
        {"one_new_row_per_batch", 0, true, {20, 1, 1, 1, 1, 1}, 50},
    };
    for (const Case &c : cases) {
        list.Items().Clear();
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        quint32 seed = 12345;
        const auto next = [&seed](int range) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 8) % quint32(range));
        };
        QList<TListRow> all; // in the order they came
        for (const int size : c.Batches) {
            // Rows picked before the batch: every fifth one selected, the last row current.
            QList<const void *> picked;
            list.selectionModel()->clearSelection();
            for (int r = 0; r < list.Items().Count(); r += 5) {
                list.selectionModel()->select(list.Items().index(r, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
                picked << list.Items().Row(r).Data;
            }
            const void *current = nullptr;
            if (list.Items().Count() > 0) {
                list.selectionModel()->setCurrentIndex(list.Items().index(list.Items().Count() - 1, 0),
                                                       QItemSelectionModel::NoUpdate);
                current = list.Items().Row(list.Items().Count() - 1).Data;
            }
            QList<TListRow> batch;
            for (int i = 0; i < size; ++i) {
                const int key = next(c.Keys);
                const auto id = reinterpret_cast<const void *>(quintptr(all.size() + 1));
                batch.append({QString("n%1.txt").arg(key), {"/a", QString::number(key), "yes"}, 0, id});
                all.append(batch.last());
            }
            list.Items().AddRows(batch);
            list.Items().SortRows(c.Column, c.Ascending);

            QList<TListRow> whole = all;
            std::stable_sort(whole.begin(), whole.end(), [&c](const TListRow &x, const TListRow &y) {
                return ListCompare::CompareRows(x.Caption, x.SubItems, y.Caption, y.SubItems, c.Column, c.Ascending) < 0;
            });
            QList<const void *> expected, got;
            for (const TListRow &row : whole)
                expected << row.Data;
            for (int r = 0; r < list.Items().Count(); ++r)
                got << list.Items().Row(r).Data;
            ASSERT_EQ(got, expected) << c.Name << " after " << all.size() << " rows";

            QList<const void *> stillPicked;
            for (const QModelIndex &i : list.selectionModel()->selectedRows())
                stillPicked << list.Items().Row(i.row()).Data;
            std::sort(stillPicked.begin(), stillPicked.end());
            std::sort(picked.begin(), picked.end());
            EXPECT_EQ(stillPicked, picked) << c.Name << " after " << all.size() << " rows";
            if (current) {
                ASSERT_TRUE(list.currentIndex().isValid()) << c.Name;
                EXPECT_EQ(list.Items().Row(list.currentIndex().row()).Data, current) << c.Name;
            }
        }
    }
}

// A sorted list remembers how far it is in order, so that a sort after an append only places the
// new rows: every other change to its rows, or a sort by another column or direction, must make
// the next sort look at the whole list again.
TEST_F(CoolListTest, ListChangedAfterASortIsSortedWhole)
{
    struct Case
    {
        const char *Name;
        std::function<void(TCoolListModel &)> Change;
        int Column;
        bool Ascending;
        QStringList Expected;
    };
    const Case cases[] = {
        {"row_renamed", [](TCoolListModel &m) { m.SetRow(0, {"z.txt", {"/z", "1", "yes"}, 0, nullptr}); }, 0, true,
         {"b.txt", "c.txt", "z.txt"}},
        {"row_removed_then_rows_appended",
         [](TCoolListModel &m) {
             m.RemoveRow(1);
             m.AddRows({{"0.txt", {"/a", "1", "yes"}, 0, nullptr}, {"bb.txt", {"/a", "1", "yes"}, 0, nullptr}});
         },
         0, true, {"0.txt", "a.txt", "bb.txt", "c.txt"}},
        {"emptied_then_refilled",
         [](TCoolListModel &m) {
             m.Clear();
             m.AddRows({{"y.txt", {"/a", "1", "yes"}, 0, nullptr}, {"x.txt", {"/a", "1", "yes"}, 0, nullptr}});
         },
         0, true, {"x.txt", "y.txt"}},
        {"other_direction", [](TCoolListModel &) {}, 0, false, {"c.txt", "b.txt", "a.txt"}},
        {"other_column", [](TCoolListModel &) {}, 2, true, {"c.txt", "b.txt", "a.txt"}},
    };
    for (const Case &c : cases) {
        list.Items().Clear();
        add("b.txt", "/x", "10", "yes");
        add("c.txt", "/y", "9", " no");
        add("a.txt", "/z", "100", " no");
        list.Items().SortRows(0, true);
        ASSERT_EQ(captions(), QStringList({"a.txt", "b.txt", "c.txt"})) << c.Name;
        c.Change(list.Items());
        list.Items().SortRows(c.Column, c.Ascending);
        EXPECT_EQ(captions(), c.Expected) << c.Name;
    }
}

TEST_F(CoolListTest, TypedLettersGoToTheSpeedSearchOnly)
{
    QString typed;
    list.OnSpeedSearch = [&](QChar c) { typed += c; };
    list.SelectRow(0);
    list.setFocus();
    QTest::keyClicks(&list, "aB1.c");
    EXPECT_EQ(typed, "aBc");
    EXPECT_EQ(list.SelectedRow(), 0); // no type-ahead selection

    // A list whose window has no speed search (the folder viewer's) ignores letters too.
    list.OnSpeedSearch = nullptr;
    QTest::keyClicks(&list, "c");
    EXPECT_EQ(list.SelectedRow(), 0);
    // Keys that are not characters still move.
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.SelectedRow(), 1);
}

// ---- the colour combo ------------------------------------------------------------------------------

TEST(CoolColorCombo, SelectedColorPicksItsItemOrBlack)
{
    TCoolColorCombo combo;
    ASSERT_EQ(combo.count(), 16);
    EXPECT_EQ(combo.itemText(13), "Fuschia");
    const struct { TColor Written; QString Item; TColor Read; } cases[] = {
        {0xFF0000, "Blue", 0xFF0000},     // blue is in the high byte
        {0x00FFFF, "Yellow", 0x00FFFF},
        {0x123456, "Black", 0},           // not in the table
        {clWindow, "Black", 0},
    };
    for (const auto &c : cases) {
        combo.SetSelectedColor(TColor(0x0000FF));
        combo.SetSelectedColor(c.Written);
        EXPECT_EQ(combo.currentText(), c.Item);
        EXPECT_EQ(combo.SelectedColor(), c.Read);
    }
}

TEST(CoolColorCombo, ClickSeesTheOldColourAndChangeTheNew)
{
    TCoolColorCombo combo;
    combo.SetSelectedColor(0x000080); // maroon
    TColor atClick = -1, atChange = -1;
    combo.OnClick = [&] { atClick = combo.SelectedColor(); };
    combo.OnChange = [&] { atChange = combo.SelectedColor(); };
    combo.Click(12);
    EXPECT_EQ(atClick, 0x000080);
    EXPECT_EQ(atChange, 0xFF0000);
    EXPECT_EQ(combo.currentText(), "Blue");
}

} // namespace
