// What the user sees answer their actions in a real main window: the status panels after a
// cancelled menu and a save, the view after a whole-text transform, number boxes that refuse
// letters, messages where a command cannot act, the caption buttons' tips, the results window's
// columns and count, the program's own icon and the configuration dialog's mnemonics.
#include "app/config_fixture.h"
#include "app/mainform_run.h"

#include "components/QJCapBtn.h"
#include "components/coollist1.h"
#include "components/coollistmodel.h"
#include "components/zorres.h"
#include "config/configdlg.h"
#include "config/configlist.h"
#include "engine/editorwidget.h"
#include "mainwin/childwin.h"
#include "tools/powfinder.h"
#include "tools/resultsfile.h"
#include "tools/tracker.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QPushButton>
#include <QDialog>
#include <QCheckBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

namespace {

class FeedbackTest : public MainFormRunTest
{
protected:
    // The program started and its search results window opened by its command, shown and placed.
    TFinderResults *openResults()
    {
        start().RunHandler(QStringLiteral("Findresults1Click"));
        settle();
        if (FinderResults)
            EXPECT_TRUE(WaitForWindowSettled(*FinderResults)) << "the results window was never placed";
        return FinderResults;
    }
};

QByteArray shortText()
{
    QByteArray text;
    for (int i = 1; i <= 12; ++i)
        text += "line " + QByteArray::number(i) + " of a short text\r\n";
    return text;
}

QWidget *editorOf(TMDIChild *child)
{
    return child->Editor1->viewport();
}

bool panelsShown(const TMainForm &f)
{
    for (QLabel *p : {f.Panel2, f.Panel3, f.Panel4, f.Panel5, f.Panel6, f.Panel7})
        if (!p->isVisible())
            return false;
    return true;
}

TEST_F(FeedbackTest, MenuClosedWithEscapeGivesThePanelsBack)
{
    TMainForm &f = start();
    TMDIChild *child = open(write(QStringLiteral("a.txt"), shortText()));
    ASSERT_NE(child, nullptr);
    QApplication::setActiveWindow(&f);
    QMenu *edit = f.Menus.menu(QStringLiteral("Edit1"));
    ASSERT_NE(edit, nullptr);
    // The menu opens and the pointer rests on an item: its hint takes the bar.
    edit->popup(f.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
    QTest::keyClick(edit, Qt::Key_Down);
    QCoreApplication::processEvents();
    ASSERT_NE(edit->activeAction(), nullptr);
    // The hint a hovered item sends to the menu bar (the offscreen platform leaves it out).
    edit->activeAction()->showStatusText(f.menuBar());
    ASSERT_EQ(f.Panel1->currentMessage(), edit->activeAction()->statusTip());

    QTest::keyClick(edit, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(edit->isVisible());
    EXPECT_TRUE(f.Panel1->currentMessage().isEmpty()) << f.Panel1->currentMessage().toStdString();
    EXPECT_TRUE(panelsShown(f));
    EXPECT_EQ(f.Panel2->text(), QStringLiteral("1:1"));
}

// The menus opened and closed with the keyboard alone, down to a submenu and back out with
// Escape pressed as fast as the keys come: once no menu is open, the hint goes and the panels
// show the document again.
TEST_F(FeedbackTest, PanelsComeBackWhenTheKeysCloseTheLastMenu)
{
    TMainForm &f = start();
    TMDIChild *child = open(write(QStringLiteral("a.txt"), shortText()));
    ASSERT_NE(child, nullptr);
    QApplication::setActiveWindow(&f);
    editorOf(child)->setFocus();
    settle();
    // Where the keyboard's keys go: the open menu, else the focused widget.
    const auto target = [&f]() -> QWidget * {
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup;
        return QApplication::focusWidget() ? QApplication::focusWidget() : &f;
    };
    QMenu *file = f.Menus.menu(QStringLiteral("File1"));
    QMenu *exportMenu = f.Menus.menu(QStringLiteral("Export1"));
    ASSERT_TRUE(file && exportMenu);
    const struct
    {
        const char *Name;
        bool Submenu;
        int Escapes;
    } cases[] = {
        {"Alt+F, Escape", false, 1},
        {"Alt+F, Escape twice", false, 2},
        {"Alt+F, T, Escape twice", true, 2},
        {"Alt+F, T, Escape three times", true, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The user gives the main window the keys again (offscreen, the last menu keeps them
        // after it has closed).
        ASSERT_TRUE(ActivateWindowAsUser(f));
        editorOf(child)->setFocus();
        settle();
        // The user sees each menu before the next key: the window system has shown it (its
        // activation of the menu done), so no late activation event ends the bar's keyboard mode
        // after the menus have closed and clears the hint in the program's place.
        QTest::keyClick(target(), Qt::Key_F, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(file, 5000));
        if (c.Submenu) {
            QTest::keyClick(target(), Qt::Key_T);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(exportMenu, 5000));
        }
        // No event is handled between the Escapes: as fast as the keys come.
        for (int i = 0; i < c.Escapes; ++i)
            QTest::keyClick(target(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&f] { return f.Panel1->currentMessage().isEmpty() && panelsShown(f); }, 5000))
            << "the bar still shows \"" << f.Panel1->currentMessage().toStdString() << "\"";
        EXPECT_EQ(f.Panel2->text(), QStringLiteral("1:1"));
        // Still the window with the keys: had it lost them, the bar would have left its keyboard
        // mode and dropped the hint by itself, and nothing above would have been shown.
        EXPECT_EQ(QApplication::activeWindow(), &f);
        // Out of the menu bar's keyboard mode before the next case.
        if (!editorOf(child)->hasFocus())
            QTest::keyClick(target(), Qt::Key_Escape);
    }
}

TEST_F(FeedbackTest, SaveWithCtrlSClearsModifiedAtOnce)
{
    TMainForm &f = start();
    const QString name = write(QStringLiteral("b.txt"), shortText());
    TMDIChild *child = open(name);
    ASSERT_NE(child, nullptr);
    QApplication::setActiveWindow(&f);
    child->Editor1->setFocus();
    QTest::keyClicks(editorOf(child), QStringLiteral("xy"));
    settle();
    ASSERT_EQ(f.Panel3->text(), QStringLiteral("Modified"));
    const QString caret = f.Panel2->text();

    QTest::keyClick(editorOf(child), Qt::Key_S, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(child->Editor().GetModified());
    EXPECT_TRUE(f.Panel3->text().isEmpty()) << "still " << f.Panel3->text().toStdString();
    EXPECT_EQ(f.Panel2->text(), caret); // the caret did not move
    QFile saved(name);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("xyline 1"));
}

// Keys typed ahead on a busy machine come together and are handled one after another with nothing
// in between: File > New, a few letters and Ctrl+S, as fast as they come, save the new document.
// Ctrl+S must find Save enabled by the letters before it, not by a status report still to come.
TEST_F(FeedbackTest, KeysTypedAheadAfterNewReachSave)
{
    TMainForm &f = start();
    QApplication::setActiveWindow(&f);
    settle();
    const QString target = dir.filePath(QStringLiteral("typed.txt"));
    prompts.pushFiles({target});
    QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier);
    TMDIChild *child = f.Documents->ActiveChild();
    ASSERT_NE(child, nullptr);
    // Where a window system sends the keys: the window's focus.
    QWidget *keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);
    QTest::keyClicks(keys, QStringLiteral("typed ahead"));
    QTest::keyClick(keys, Qt::Key_S, Qt::ControlModifier);
    settle();
    ASSERT_EQ(prompts.asked().size(), 1) << "Ctrl+S asked nothing";
    EXPECT_EQ(prompts.asked().front().File.Title, QStringLiteral("Save noname1 As"));
    EXPECT_EQ(prompts.pending(), 0);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("typed ahead\r\n"));
    EXPECT_FALSE(child->Editor().GetModified());
}

// A box's mnemonic and Return typed together in one of the program's dialogs: the box is ticked
// before Return closes the dialog (Qt on its own ticks it 100 ms after the key, once the dialog has
// gone). A button's mnemonic clicks it once.
TEST_F(FeedbackTest, MnemonicTypedAheadTicksTheBoxBeforeReturnClosesTheDialog)
{
    start();
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *box = new QCheckBox(QStringLiteral("Re&load last open files"), &dialog);
    auto *other = new QPushButton(QStringLiteral("&Count"), &dialog);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    layout->addWidget(box);
    layout->addWidget(other);
    layout->addWidget(ok);
    int clicks = 0;
    QObject::connect(other, &QPushButton::clicked, [&clicks] { ++clicks; });
    bool checkedWhenClosed = false;
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
        checkedWhenClosed = box->isChecked();
        dialog.accept();
    });
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QWidget *keys = QApplication::focusWidget() ? QApplication::focusWidget() : &dialog;
    QTest::keyClick(keys, Qt::Key_C, Qt::AltModifier);
    QTest::keyClick(keys, Qt::Key_L, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(checkedWhenClosed) << "Return closed the dialog before Alt+L ticked the box";
    settle();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(clicks, 1);
}

// Ctrl+A and a transform by its key on a text that fits the window: the text stays in view.
struct TransformKey
{
    const char *name;
    Qt::Key key;
    QByteArray firstLine;
};

class WholeTextTransformTest : public MainFormRunTest, public ::testing::WithParamInterface<TransformKey> {};

TEST_P(WholeTextTransformTest, ViewShowsTheTextAfterward)
{
    Maximize = true;
    TMainForm &f = start();
    f.resize(800, 600);
    TMDIChild *child = open(write(QStringLiteral("c.txt"), shortText()));
    ASSERT_NE(child, nullptr);
    QApplication::setActiveWindow(&f);
    child->Editor1->setFocus();
    settle();
    TTextFileEditor &ed = child->Editor();
    ASSERT_GE(ed.VisibleRows(), ed.LineCount()) << "the window must show the whole text";

    QTest::keyClick(editorOf(child), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editorOf(child), GetParam().key, Qt::AltModifier);
    settle();
    EXPECT_TRUE(ed.GetText().startsWith(GetParam().firstLine)) << ed.GetText().left(30).toStdString();
    EXPECT_EQ(ed.TopLine(), 1) << "scrolled away from a text that fits";
    int column = 0;
    const int caretLine = ed.GetCaretPosition(column);
    EXPECT_GE(caretLine, ed.TopLine());
    EXPECT_LT(caretLine, ed.TopLine() + ed.VisibleRows());
}

INSTANTIATE_TEST_SUITE_P(Keys, WholeTextTransformTest,
                         ::testing::Values(TransformKey{"UpperCase", Qt::Key_U, "LINE 1 OF"},
                                           TransformKey{"LowerCase", Qt::Key_L, "line 1 of"},
                                           TransformKey{"Rot13", Qt::Key_1, "yvar 1 bs"}),
                         [](const ::testing::TestParamInfo<TransformKey> &info) { return std::string(info.param.name); });

TEST_F(FeedbackTest, LongTextTransformKeepsTheCaretInView)
{
    Maximize = true;
    TMainForm &f = start();
    f.resize(800, 600);
    QByteArray text;
    for (int i = 1; i <= 400; ++i)
        text += "row " + QByteArray::number(i) + "\r\n";
    TMDIChild *child = open(write(QStringLiteral("long.txt"), text));
    ASSERT_NE(child, nullptr);
    QApplication::setActiveWindow(&f);
    child->Editor1->setFocus();
    TTextFileEditor &ed = child->Editor();
    // From the middle to the end, then upper case.
    ed.SetCaretPosition(200, 1);
    QTest::keyClick(editorOf(child), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    ASSERT_TRUE(ed.HasSelection());
    QTest::keyClick(editorOf(child), Qt::Key_U, Qt::AltModifier);
    settle();
    EXPECT_TRUE(ed.GetLine(200).startsWith("ROW 200"));
    int column = 0;
    const int caretLine = ed.GetCaretPosition(column);
    EXPECT_GE(caretLine, ed.TopLine());
    EXPECT_LT(caretLine, ed.TopLine() + ed.VisibleRows());
    EXPECT_LE(ed.TopLine(), ed.LineCount());
}

// A number box of the real input dialog, typed into: letters never arrive.
struct NumberBox
{
    const char *name;
    const char *command;
    const char *typed;
};

class NumberBoxTest : public MainFormRunTest, public ::testing::WithParamInterface<NumberBox> {};

TEST_P(NumberBoxTest, RefusesLetters)
{
    TMainForm &f = start();
    TMDIChild *child = open(write(QStringLiteral("d.txt"), shortText()));
    ASSERT_NE(child, nullptr);
    TQtPrompts real;
    TPromptsScope dialogs(real);
    QString shown;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QLineEdit *box = dialog->findChild<QLineEdit *>();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(GetParam().typed));
        shown = box->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    f.RunHandler(QString::fromLatin1(GetParam().command));
    EXPECT_EQ(shown, QStringLiteral("12"));
}

INSTANTIATE_TEST_SUITE_P(Boxes, NumberBoxTest,
                         ::testing::Values(NumberBox{"GoToLine", "Gotoline1Click", "a1b2c"},
                                           NumberBox{"TabSize", "TabSize1Click", "1x2-"},
                                           NumberBox{"WrapColumn", "WrapatColumn1Click", "1 2."}),
                         [](const ::testing::TestParamInfo<NumberBox> &info) { return std::string(info.param.name); });

TEST_F(FeedbackTest, GoToMarkerWithoutMarkersSaysSo)
{
    TMainForm &f = start();
    TMDIChild *child = open(write(QStringLiteral("e.txt"), shortText()));
    ASSERT_NE(child, nullptr);
    QApplication::setActiveWindow(&f);
    child->Editor1->setFocus();
    settle();
    ASSERT_FALSE(f.Menus.action(QStringLiteral("Gotomarker1"))->isEnabled());
    prompts.pushButton(mbOK);
    QTest::keyClick(editorOf(child), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked().first().Text, QStringLiteral("No markers are set in this file."));
    EXPECT_EQ(prompts.asked().first().Type, mtInformation);

    // With a marker set the key opens the dialog as before.
    child->Editor().SetBookmark(3);
    f.UpdateButtons();
    settle();
    ASSERT_TRUE(f.Menus.action(QStringLiteral("Gotomarker1"))->isEnabled());
    prompts.pushModal([](QDialog &d) { d.reject(); });
    QTest::keyClick(editorOf(child), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    ASSERT_EQ(prompts.asked().size(), 2);
    EXPECT_EQ(prompts.asked().at(1).Kind, TPromptKind::Modal);
}

TEST_F(FeedbackTest, FolderOnTheCommandLineIsReported)
{
    const QString folder = dir.filePath(QStringLiteral("a folder"));
    QDir().mkpath(folder);
    prompts.pushButton(mbOK);
    start(QStringList{folder});
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked().first().Text, QDir::toNativeSeparators(folder) + QStringLiteral(" is a folder, not a file!"));
    EXPECT_EQ(prompts.asked().first().Type, mtWarning);
    EXPECT_TRUE(form->Documents->Children().isEmpty());
}

TEST_F(FeedbackTest, CaptionButtonsShowTheirTips)
{
    TMainForm &f = start();
    f.RunHandler(QStringLiteral("FileTracker1Click"));
    settle();
    ASSERT_NE(Filetracker, nullptr);
    TToolWindow &w = *Filetracker;
    TQJCaptionBar &bar = *w.CaptionBar();
    bar.LayoutItems();
    QWidget *view = bar.View();
    const std::pair<TQJCaptionBarComponent *, QString> tips[] = {
        {w.CloseBtn, QStringLiteral("Close")},
        {w.MaximizeBtn, QStringLiteral("Maximize or restore")},
        {w.RollupBtn, QStringLiteral("Roll up or down")},
        {w.TBSizeBtn, QStringLiteral("Small or large toolbar buttons")},
        {w.OnTopBtn, QStringLiteral("Keep above the main window")},
    };
    for (const auto &[item, tip] : tips) {
        const QPoint at = view->mapFrom(&w, bar.ItemRect(item).center());
        QHelpEvent help(QEvent::ToolTip, at, view->mapToGlobal(at));
        QApplication::sendEvent(view, &help);
        EXPECT_EQ(QToolTip::text(), tip) << item->Name.toStdString();
    }
    QToolTip::hideText();
}

TEST_F(FeedbackTest, ResultsWindowFitsItsCountAndPaths)
{
    TFinderResults *results = openResults();
    ASSERT_NE(results, nullptr);
    TFinderResults &r = *results;
    const QString folder = QStringLiteral("/usr/share/doc/a-package-with-a-long-name/examples/more");
    for (int i = 0; i < 595; ++i) {
        TResultRow row;
        row.Name = QStringLiteral("file%1.txt").arg(i);
        row.Folder = folder;
        row.Size = 100 + i;
        row.Created = QStringLiteral("01/02/03 10:00");
        row.Written = QStringLiteral("01/02/03 10:00");
        r.AddItem(row);
    }
    settle();
    QLabel *count = r.Panels.value(1);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), QStringLiteral("Files With Hits: 595"));
    EXPECT_GE(count->contentsRect().width(), count->fontMetrics().horizontalAdvance(count->text()))
        << "the count is cut";
    const int pathWidth = r.PFList->fontMetrics().horizontalAdvance(folder.toLower());
    EXPECT_GE(r.PFList->columnWidth(1), std::min(pathWidth, r.PFList->viewport()->width()))
        << "the path column cuts the folder";
    // The user may still make a column wider; a later row does not narrow it.
    r.PFList->setColumnWidth(1, r.PFList->columnWidth(1) + 40);
    const int widened = r.PFList->columnWidth(1);
    TResultRow one;
    one.Name = QStringLiteral("x.txt");
    one.Folder = QStringLiteral("/tmp");
    r.AddItem(one);
    EXPECT_EQ(r.PFList->columnWidth(1), widened);
}

// A window that follows its columns grows once for all the columns a new row widens, and not
// again for a row a digit longer than the widest before it: each growth lays the whole window
// out and paints it again, while the first rows of a search come in.
TEST_F(FeedbackTest, ResultsWindowGrowsOnceForARowThatWidensItsColumns)
{
    TFinderResults *results = openResults();
    ASSERT_NE(results, nullptr);
    TFinderResults &r = *results;
    struct ResizeCount : QObject
    {
        int Count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            Count += event->type() == QEvent::Resize;
            return false;
        }
    } resizes;
    r.installEventFilter(&resizes);
    const auto hit = [](const QString &folder) {
        TSearchHit h;
        h.Path = folder + QStringLiteral("/a-file-name-of-a-hit.txt");
        h.Size = 1234567890;
        h.Created = QStringLiteral("12/17/2026 06:35:12 PM");
        h.Written = QStringLiteral("12/17/2026 06:35:12 PM");
        return h;
    };
    const QString base = QStringLiteral("/srv/archive/projects/f");
    const int before = r.width();
    r.AddItems({hit(base + QStringLiteral("8"))});
    settle();
    ASSERT_GT(r.width(), before) << "the row should widen the window";
    EXPECT_EQ(resizes.Count, 1) << "the window grew once per widened column";
    const int grown = resizes.Count;
    r.AddItems({hit(base + QStringLiteral("12")), hit(base + QStringLiteral("16"))});
    settle();
    EXPECT_EQ(resizes.Count, grown) << "rows a digit longer grew the window again";
    r.removeEventFilter(&resizes);
}

// Rows that came while the window was narrow: maximized, its columns take the room it now has,
// each as wide as its widest text, and a column the user widens keeps that width.
TEST_F(FeedbackTest, ResultsColumnsTakeTheRoomOfAMaximizedWindow)
{
    TFinderResults *results = openResults();
    ASSERT_NE(results, nullptr);
    TFinderResults &r = *results;
    // The window opens wide for its columns; the manager's answer to that showing must not come
    // after the narrowing and undo it.
    ASSERT_TRUE(WaitForWindowSettled(r));
    r.resize(220, 240);
    ASSERT_TRUE(WaitForWindowSettled(r));
    ASSERT_LT(r.width(), 300);
    TResultRow row;
    row.Name = QStringLiteral("t.txt");
    row.Folder = QStringLiteral("/usr/share/doc/git/contrib/thunderbird-patch-inline");
    row.Size = 123456;
    row.Created = QStringLiteral("01/02/03 10:00");
    row.Written = QStringLiteral("04/05/06 11:00");
    r.AddItem(row);
    settle();
    const QFontMetrics metrics(r.PFList->font());
    const auto textWidth = [&](int column) {
        return metrics.horizontalAdvance(r.PFList->model()->index(0, column).data().toString().toLower());
    };
    ASSERT_LT(r.PFList->columnWidth(1), textWidth(1)) << "the narrow window should cut the path";

    r.showMaximized();
    const int half = r.screen()->availableGeometry().width() / 2;
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.PFList->viewport()->width() > half; }, 5000));
    settle();
    int all = 0;
    for (int column = 0; column < 5; ++column)
        all += textWidth(column) + 30;
    ASSERT_LT(all, r.PFList->viewport()->width()) << "the screen is too narrow for this test";
    for (int column = 0; column < 5; ++column) {
        SCOPED_TRACE(column);
        EXPECT_GE(r.PFList->columnWidth(column), textWidth(column)) << "the column is cut";
    }
    // The user's own width stays when the window changes its size again.
    r.PFList->setColumnWidth(1, r.PFList->columnWidth(1) + 60);
    const int widened = r.PFList->columnWidth(1);
    r.showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.width() < 300; }, 5000));
    r.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.width() > 300; }, 5000));
    EXPECT_EQ(r.PFList->columnWidth(1), widened);
}

TEST_F(FeedbackTest, ProgramAndDocumentsShowTheProgramsOwnIcon)
{
    const QIcon own = ProgramIcon();
    ASSERT_FALSE(own.isNull()) << "no MAINICON in the bundle";
    const QImage expected = own.pixmap(32, 32).toImage();
    TMainForm &f = start();
    EXPECT_EQ(f.windowIcon().pixmap(32, 32).toImage(), expected);
    f.RunHandler(QStringLiteral("New1Click"));
    settle();
    TMDIChild *child = f.Documents->ActiveChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->windowIcon().pixmap(32, 32).toImage(), expected);
}

using ConfigLookTest = ConfigFixture;

TEST_F(ConfigLookTest, LabelMnemonicsMoveToTheirBoxes)
{
    TConfigDialog d;
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.ConfigurationNotebook->setCurrentWidget(d.UndoSize->parentWidget());
    QCoreApplication::processEvents();
    const std::pair<QSpinBox *, Qt::Key> boxes[] = {{d.UndoSize, Qt::Key_U}, {d.AutoScrollSpeedDefault, Qt::Key_P}};
    for (const auto &[box, key] : boxes) {
        QLabel *label = nullptr;
        for (QLabel *l : d.findChildren<QLabel *>())
            if (l->buddy() == box)
                label = l;
        ASSERT_NE(label, nullptr) << box->objectName().toStdString();
        QTest::keyClick(&d, key, Qt::AltModifier);
        EXPECT_TRUE(box->hasFocus()) << label->text().toStdString();
    }
}

TEST_F(ConfigLookTest, DesktopEntryCarriesTheProgramsIcon)
{
    WriteConfigShortcut(QStringLiteral("OTHER"), false);
    QFile entry(ConfigShortcutFile(QStringLiteral("OTHER")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly)) << entry.fileName().toStdString();
    const QString text = QString::fromUtf8(entry.readAll());
    const QString icon = ProgramDir + QStringLiteral("/zorvek32.png");
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=") + icon + QLatin1Char('\n'))) << text.toStdString();
    EXPECT_FALSE(QImage(icon).isNull());
}

// File > Open, a new name typed into the real dialog: the user is asked, No keeps the dialog up,
// Yes creates the file and opens it.
TEST_F(FeedbackTest, OpenAsksToCreateATypedNewFile)
{
    TMainForm &f = start();
    const QString name = dir.filePath(QStringLiteral("fresh.txt"));
    LastPath = dir.path(); // where the dialog starts
    TQtPrompts real;
    TPromptsScope dialogs(real);
    QStringList questions;
    bool dialogStayed = false;
    // Answers the question box that the typed name brings up.
    auto answer = [&](const char *button) {
        QTimer::singleShot(0, [&, button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            questions << box->text();
            for (QAbstractButton *b : box->buttons())
                if (b->text() == QLatin1String(button)) {
                    b->click();
                    return;
                }
            QTest::keyClick(box, Qt::Key_Escape); // some other message
        });
    };
    ctrlOWithDialog(f, [&](QFileDialog &dialog, QLineEdit &box) {
        QTest::keyClicks(&box, QStringLiteral("fresh.txt"));
        answer("&No");
        QTest::keyClick(&box, Qt::Key_Return);
        dialogStayed = QApplication::activeModalWidget() == &dialog && dialog.isVisible();
        answer("&Yes");
        QTest::keyClick(&box, Qt::Key_Return);
    });
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions.first(), name + QStringLiteral("\nThis file does not exist.\nCreate the file?"));
    EXPECT_TRUE(dialogStayed);
    EXPECT_TRUE(QFileInfo::exists(name));
    TMDIChild *child = f.Documents->ActiveChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Editor().FileName(), name);
}

// Delete current file, declined in each way it is asked: the file keeps its bytes and the window
// its unsaved edit.
TEST_F(FeedbackTest, DeclinedDeleteLeavesTheFileAsItWas)
{
    TMainForm &f = start();
    const QByteArray bytes("keep\r\nme"); // no line end after the last line
    const QString name = write(QStringLiteral("keep.txt"), bytes);
    TMDIChild *child = open(name);
    ASSERT_NE(child, nullptr);
    QApplication::setActiveWindow(&f);
    child->Editor1->setFocus();
    settle();
    QTest::keyClick(editorOf(child), Qt::Key_X);
    ASSERT_TRUE(child->Editor().GetModified());

    UseRecycle = true;
    prompts.pushButton(mbNo);
    QTest::keyClick(editorOf(child), Qt::Key_Delete, Qt::ControlModifier);
    settle();
    UseRecycle = false;
    AskMe = true;
    prompts.pushModal([](QDialog &dialog) { dialog.reject(); });
    QTest::keyClick(editorOf(child), Qt::Key_Delete, Qt::ControlModifier);
    settle();

    EXPECT_EQ(prompts.pending(), 0);
    ASSERT_EQ(f.Documents->Children().size(), 1);
    EXPECT_TRUE(child->Editor().GetModified());
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

// A file whose name ends in a dot is its own file here: opened and saved, it is the one changed,
// not the file of the same name without the dot.
TEST_F(FeedbackTest, NameEndingInADotIsItsOwnFile)
{
    TMainForm &f = start();
    const QString dotted = write(QStringLiteral("notes."), "dotted\r\n");
    const QString plain = write(QStringLiteral("notes"), "plain\r\n");
    QApplication::setActiveWindow(&f);
    prompts.pushFiles({dotted});
    QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
    settle();
    TMDIChild *child = f.Documents->ActiveChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Editor().FileName(), dotted);
    QApplication::setActiveWindow(&f);
    child->Editor1->setFocus();
    settle();
    QTest::keyClick(editorOf(child), Qt::Key_X);
    ASSERT_TRUE(child->Editor().GetModified());
    f.UpdateButtons();
    settle();
    QTest::keyClick(editorOf(child), Qt::Key_S, Qt::ControlModifier);
    settle();
    const auto bytes = [](const QString &name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_EQ(bytes(dotted), QByteArray("xdotted\r\n"));
    EXPECT_EQ(bytes(plain), QByteArray("plain\r\n"));
}

} // namespace
