// Dockable toolbars on a real form: docking, rows, dragging with the mouse, floating, the close
// box, double clicks and the saved positions in the registry store.
#include "components/DToolBar.h"
#include "components/IEButton.h"
#include "components/toolbardrag.h"
#include "components/zorvekvar.h"
#include "platform/registry.h"

#include "../platform/scopedenv.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The registry key under which every toolbar in these tests saves its position, worked out once
// for the name ZORVEK.
const QString Key = TDToolBar::PositionsKey(QStringLiteral("ZORVEK"));

class Toolbars : public testing::Test
{
protected:
    QTemporaryDir Dir;
    // Members are initialized in declaration order, so Dir already exists when its path is put
    // into ZORVEK_REGISTRY. Each test therefore uses its own fresh user.reg.
    ScopedEnv Registry{"ZORVEK_REGISTRY", QFile::encodeName(Dir.filePath(QStringLiteral("user.reg")))};
    std::unique_ptr<QWidget> Form;
    QWidget *Client = nullptr;
    TDockSite *Site = nullptr;

    void SetUp() override
    {
        // The global config name is set before any toolbar is made.
        ConfigName = QStringLiteral("ZORVEK");
        Form = std::make_unique<QWidget>();
        Form->resize(600, 400);
        Client = new QWidget;
        Site = new TDockSite(Form.get(), Client);
        Site->setGeometry(Form->rect());
        Form->show();
        // Mapping points to the screen and sending mouse events both rely on the form being
        // exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    // Deleting the form also deletes the toolbars and widgets made under it.
    void TearDown() override { Form.reset(); }

    // A toolbar of small buttons as the editor's own: 24 by 22 buttons, gaps of 4.
    TDToolBar *Make(const QString &name, int buttons = 3, TDockStatus status = dsTop, QPoint at = QPoint(0, 0))
    {
        // Each control is 24 by 22, with 4 pixels of left-right and top-bottom space and a control
        // height of 24.
        auto *bar = new TDToolBar;
        bar->setObjectName(name);
        bar->Options().setSaveFile(Key);
        bar->setLRSpace(4);
        bar->setTBSpace(4);
        bar->setControlHeight(24);
        for (int i = 0; i < buttons; ++i) {
            auto *b = new TIEButton;
            b->resize(24, 22);
            bar->AddControl(b);
        }
        bar->setDockStatus(status);
        bar->SetParent(Form.get());
        // At a given point the toolbar leaves its dock area and enters it again with its
        // horizontal rectangle moved there. With the default point the area places it itself.
        if (at != QPoint(0, 0) && status != dsFloat) {
            bar->DockArea()->LeaveBar(bar);
            QRect r = bar->HorzRect();
            r.moveTopLeft(at);
            bar->DockArea()->EnterBar(bar, r);
        }
        return bar;
    }

    static void Send(QWidget *w, QEvent::Type type, QPoint global, Qt::MouseButton button = Qt::LeftButton)
    {
        // Moves carry no triggering button but still report the held one. A release reports no
        // buttons held.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, w->mapFromGlobal(QPointF(global)), QPointF(global),
                      type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Press at a point of the toolbar, move to a screen point, release there.
    static void Drag(TDToolBar *bar, QPoint pressAt, QPoint to)
    {
        const QPoint from = bar->mapToGlobal(pressAt);
        Send(bar, QEvent::MouseButtonPress, from);
        // A one-pixel move from the press point comes before the jump to the target.
        Send(bar, QEvent::MouseMove, from + QPoint(1, 1));
        Send(bar, QEvent::MouseMove, to);
        Send(bar, QEvent::MouseButtonRelease, to);
    }

    QString Saved(const QString &section, const QString &name)
    {
        const TRegIniStore store;
        return store.ReadString(Key + QLatin1Char('\\') + section, name, QStringLiteral("<none>"));
    }
};

TEST_F(Toolbars, ThreeButtonsDockAtTheTopInARow)
{
    TDToolBar *bar = Make(QStringLiteral("Default"));
    EXPECT_EQ(bar->DockStatus(), dsTop);
    EXPECT_EQ(bar->parentWidget(), bar->TopDockArea());
    // 32 high is the 24 control height plus 4 above and below. The button x positions 4, 31 and 58
    // step by 27, and 58 + 24 + 4 = 86 gives the width.
    EXPECT_EQ(bar->size(), QSize(86, 32));
    QList<int> xs;
    for (QWidget *b : bar->ControlOrder()) {
        xs << b->x();
        // (32 - 22) / 2 = 5 centres each 22-high button in the row.
        EXPECT_EQ(b->y(), 5);
    }
    EXPECT_EQ(xs, (QList<int>{4, 31, 58}));
    EXPECT_EQ(bar->FloatSizes().size(), 3);
    EXPECT_EQ(bar->FloatIndex(), 1) << "an unsaved toolbar floats with the middle layout";
    EXPECT_GT(bar->TopDockArea()->Thickness(), 0);
    EXPECT_EQ(bar->LeftDockArea()->Thickness(), 0);
    // The client stands below the top area.
    EXPECT_EQ(Client->y(), bar->TopDockArea()->Thickness());
}

TEST_F(Toolbars, WithoutControlsAndWhenControlsChange)
{
    TDToolBar *bar = Make(QStringLiteral("Empty"), 0);
    // An empty toolbar is as wide as one 24-pixel slot. One button widens it by 3 to a 27 slot,
    // matching the step between buttons, and hiding the button shrinks it back.
    EXPECT_EQ(bar->width(), 4 + 24 + 1);
    EXPECT_EQ(bar->FloatSizes(), (QList<QSize>{QSize(24, 24)}));
    auto *b = new TIEButton;
    b->resize(24, 22);
    bar->AddControl(b);
    EXPECT_EQ(bar->width(), 4 + 27 + 1);
    b->hide();
    EXPECT_EQ(bar->width(), 4 + 24 + 1);
}

TEST_F(Toolbars, HideAndShowLeaveAndReenterTheRow)
{
    TDToolBar *a = Make(QStringLiteral("A"));
    TDToolBar *b = Make(QStringLiteral("B"));
    TMDocklist *area = a->TopDockArea();
    ASSERT_EQ(area->Rows().RowCount(), 1);
    // The second toolbar is placed right after the first, overlapping it by one border.
    EXPECT_EQ(b->x(), a->width() - a->Border()) << "pushed along, sharing the border";
    const int thickness = area->Thickness();
    a->setVisible(false);
    EXPECT_FALSE(area->Rows().Contains(a));
    b->setVisible(false);
    // Hiding both toolbars empties the top area, and the client moves up to y 0.
    EXPECT_EQ(area->Thickness(), 0) << "an empty area has no thickness";
    EXPECT_EQ(Client->y(), 0);
    a->setVisible(true);
    b->setVisible(true);
    EXPECT_TRUE(area->Rows().Contains(a));
    EXPECT_EQ(area->Rows().RowCount(), 1);
    EXPECT_EQ(area->Thickness(), thickness);
}

TEST_F(Toolbars, DropsSnapToRows)
{
    struct Case {
        const char *name;
        double rowsBelow; // the outline's start, in control heights below the first row's start
        int rowOfB, rowOfA;
    } cases[] = {
        {"0.1 below joins the row", 0.1, 1, 1},
        {"0.3 below docks after the row", 0.3, 2, 1},
        {"0.5 above opens a new first row", -0.5, 1, 2},
    };
    for (const Case &c : cases) {
        TDToolBar *a = Make(QStringLiteral("A"));
        TDToolBar *b = Make(QStringLiteral("B"), 3, dsLeft);
        TMDocklist *top = a->TopDockArea();
        const QPoint press(12, 2);
        // The grab point in the docked-at-the-top size.
        const QPoint grab = ToolbarDrag::GrabPoint(press, b->size(), b->HorzRect().size());
        // With a 24 control height: 0.1 gives int(2.4) = 2 pixels and joins row 1, 0.3 gives 7 and
        // starts row 2, and -0.5 gives -12 and opens a new row above A.
        const int across = top->Rows().FirstRowPosition() + int(c.rowsBelow * b->ControlHeight());
        const QPoint to = top->mapToGlobal(QPoint(300, across) + grab);
        Drag(b, press, to);
        EXPECT_EQ(b->DockStatus(), dsTop) << c.name;
        EXPECT_EQ(b->LastDockedStatus(), dsTop) << c.name;
        ASSERT_TRUE(top->Rows().Contains(b)) << c.name;
        EXPECT_EQ(top->Rows().Find(b)->Row, c.rowOfB) << c.name;
        EXPECT_EQ(top->Rows().Find(a)->Row, c.rowOfA) << c.name;
        EXPECT_EQ(b->y(), top->Rows().Find(b)->Across) << c.name;
        EXPECT_EQ(b->LeftDockArea()->Thickness(), 0) << c.name;
        // Both toolbars are deleted so that the next case starts with a fresh pair.
        delete a;
        delete b;
    }
}

TEST_F(Toolbars, DraggedIntoTheOpenItFloatsAndDocksAtASide)
{
    TDToolBar *bar = Make(QStringLiteral("Default"));
    int changes = 0;
    TDockStatus previous = dsFloat;
    // Called once per change of dock status, with the status the toolbar had before it.
    bar->OnChangeStatus = [&](TDToolBar *, TDockStatus prev) {
        ++changes;
        previous = prev;
    };
    // The press is near the left end, and the release lands in the middle of the form, away from
    // every edge.
    Drag(bar, QPoint(2, 12), Form->mapToGlobal(QPoint(300, 200)));
    EXPECT_EQ(bar->DockStatus(), dsFloat);
    EXPECT_TRUE(bar->isWindow());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->size(), ToolbarGeometry::FloatOuterSize(bar->FloatSizes()[bar->FloatIndex()], bar->Metrics()));
    EXPECT_EQ(bar->geometry(), bar->FloatRect());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(previous, dsTop);
    EXPECT_EQ(bar->TopDockArea()->Thickness(), 0);
    // From the open onto the left edge.
    Drag(bar, QPoint(bar->width() / 2, bar->height() / 2), Form->mapToGlobal(QPoint(3, 200)));
    EXPECT_EQ(bar->DockStatus(), dsLeft);
    EXPECT_FALSE(bar->isWindow());
    EXPECT_EQ(bar->parentWidget(), bar->LeftDockArea());
    // Docked at the left, the 86 by 32 top layout is turned on its side.
    EXPECT_EQ(bar->size(), QSize(32, 86));
    EXPECT_EQ(Client->x(), bar->LeftDockArea()->Thickness());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(previous, dsFloat);
}

TEST_F(Toolbars, WithoutFloatingTheLastTargetStays)
{
    TDToolBar *bar = Make(QStringLiteral("WMTBSmall"));
    bar->Options().DockOptions = AllDockOptions & ~DockOptionBit(doAllowFloat);
    const QPoint from = bar->mapToGlobal(QPoint(2, 12));
    Send(bar, QEvent::MouseButtonPress, from);
    // The drag passes over the left edge before ending in the open. With floating turned off, the
    // release keeps the left edge as the target.
    Send(bar, QEvent::MouseMove, Form->mapToGlobal(QPoint(1, 200))); // over the left edge
    Send(bar, QEvent::MouseMove, Form->mapToGlobal(QPoint(300, 200))); // the open
    Send(bar, QEvent::MouseButtonRelease, Form->mapToGlobal(QPoint(300, 200)));
    EXPECT_EQ(bar->DockStatus(), dsLeft);
}

TEST_F(Toolbars, DoubleClickTogglesWhateverTheOptions)
{
    TDToolBar *bar = Make(QStringLiteral("FTTBSmall"), 3, dsBottom);
    bar->Options().DockOptions = AllDockOptions & ~DockOptionBit(doAllowFloat);
    // A double click floats the toolbar even though floating is turned off. A second one puts it
    // back on the bottom edge it came from.
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(2, 12));
    EXPECT_EQ(bar->DockStatus(), dsFloat);
    EXPECT_TRUE(bar->isWindow());
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() / 2));
    EXPECT_EQ(bar->DockStatus(), dsBottom);
    EXPECT_EQ(bar->parentWidget(), bar->BottomDockArea());
    EXPECT_TRUE(bar->BottomDockArea()->Rows().Contains(bar));
}

TEST_F(Toolbars, FloatingEdgeResizePicksALayout)
{
    TDToolBar *bar = Make(QStringLiteral("Default"), 3, dsFloat);
    ASSERT_EQ(bar->FloatIndex(), 1);
    const QPoint edge(bar->width() / 2, bar->height() - 1);
    // A move with no button held over the bottom edge only sets the vertical resize cursor.
    Send(bar, QEvent::MouseMove, bar->mapToGlobal(edge)); // no button: the edge's cursor
    EXPECT_EQ(bar->cursor().shape(), Qt::SizeVerCursor);
    // Pulling the bottom edge 30 pixels down switches from layout 1 to layout 2, the tallest one,
    // in which all buttons share one x.
    Drag(bar, edge, bar->mapToGlobal(edge) + QPoint(0, 30));
    EXPECT_EQ(bar->DockStatus(), dsFloat);
    EXPECT_EQ(bar->FloatIndex(), 2) << "one column";
    EXPECT_EQ(bar->size(), ToolbarGeometry::FloatOuterSize(bar->FloatSizes()[2], bar->Metrics()));
    QList<int> xs;
    for (QWidget *b : bar->ControlOrder())
        xs << b->x();
    EXPECT_EQ(xs, (QList<int>{xs[0], xs[0], xs[0]})) << "the buttons stand in one column";
}

TEST_F(Toolbars, CloseBoxHidesOnlyFromTheBox)
{
    TDToolBar *bar = Make(QStringLiteral("Default"), 3, dsFloat);
    ASSERT_TRUE(bar->isWindow());
    const QRect box = bar->CloseBoxRect();
    ASSERT_FALSE(box.isEmpty());
    // A click on the caption beside the box is a (motionless) drag, not a close.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(box.left() - 6, box.center().y()));
    EXPECT_TRUE(bar->isVisible());
    // Released outside the box: nothing.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, box.center());
    // The press is inside the box but the release is outside it, so the toolbar stays visible.
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(2, bar->height() - 2));
    EXPECT_TRUE(bar->isVisible());
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, box.center());
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(Toolbars, LookSettingsReachEveryToolbarOfTheForm)
{
    TDToolBar *def = Make(QStringLiteral("Default"));
    auto *user = new ZorTB;
    user->setObjectName(QStringLiteral("Mine"));
    user->AddControl(new TIEButton);
    user->SetParent(Form.get());
    // The new toolbar copies the form toolbar's control height and follows later changes to it. 38
    // plus 4 above and below gives 46.
    EXPECT_EQ(user->ControlHeight(), 24) << "copied from the form's toolbar";
    def->setControlHeight(38);
    EXPECT_EQ(user->ControlHeight(), 38);
    EXPECT_EQ(user->height(), 38 + 2 * 4);
    EXPECT_EQ(user->Options().SaveFile(), Key);
}

TEST_F(Toolbars, PositionsRoundTripThroughTheRegistry)
{
    TDToolBar *bar = Make(QStringLiteral("Default"));
    Drag(bar, QPoint(2, 12), Form->mapToGlobal(QPoint(300, 200)));
    ASSERT_EQ(bar->DockStatus(), dsFloat);
    const QRect floated = bar->FloatRect();
    const int index = bar->FloatIndex();
    // Deleting the toolbar writes its position. The checks below expect Status "4" for floating
    // and LastDockedStatus "0" for the top edge it left.
    delete bar;
    const QString section = QStringLiteral("QWidget.Default");
    EXPECT_EQ(Saved(section, QStringLiteral("Status")), QStringLiteral("4"));
    EXPECT_EQ(Saved(section, QStringLiteral("FloatLeft")), QString::number(floated.left()));
    EXPECT_EQ(Saved(section, QStringLiteral("LastDockedStatus")), QStringLiteral("0"));
    const TRegIniStore store;
    EXPECT_EQ(store.ReadSection(Key + QStringLiteral("\\") + section),
              (QStringList{"FloatIndex", "FloatLeft", "FloatTop", "LastDockedStatus", "Status", "DockLeft", "DockTop"}));

    TDToolBar *again = Make(QStringLiteral("Default"));
    EXPECT_EQ(again->DockStatus(), dsFloat);
    EXPECT_EQ(again->FloatIndex(), index);
    EXPECT_EQ(again->FloatRect(), floated);
    EXPECT_EQ(again->geometry(), floated);
    // Back to the top by double click; the next load docks it there.
    QTest::mouseDClick(again, Qt::LeftButton, Qt::NoModifier, QPoint(again->width() / 2, again->height() / 2));
    // After the double click put it back at the top, the delete writes Status "0", and the next
    // toolbar made under this name starts at the top.
    delete again;
    EXPECT_EQ(Saved(section, QStringLiteral("Status")), QStringLiteral("0"));
    TDToolBar *third = Make(QStringLiteral("Default"));
    EXPECT_EQ(third->DockStatus(), dsTop);
}

TEST_F(Toolbars, DeletedToolbarsWriteNothing)
{
    TDToolBar *bar = Make(QStringLiteral("Gone"));
    // A toolbar captioned "Deleted" writes no section when deleted, and neither does one with
    // SavePos turned off.
    bar->setCaption(QStringLiteral("Deleted"));
    delete bar;
    EXPECT_FALSE(TRegIniStore().KeyExists(Key + QStringLiteral("\\QWidget.Gone")));
    TDToolBar *unsaved = Make(QStringLiteral("NotKept"));
    unsaved->Options().SavePos = false;
    delete unsaved;
    EXPECT_FALSE(TRegIniStore().KeyExists(Key + QStringLiteral("\\QWidget.NotKept")));
}

TEST_F(Toolbars, SavedValuesAreCheckedWhenRead)
{
    struct Case {
        const char *name;
        QStringList values; // FloatIndex, FloatLeft, FloatTop, LastDockedStatus, Status, DockLeft, DockTop
        TDockStatus status, lastDocked;
        int floatIndex;
        bool onScreen;
    } cases[] = {
        {"as written", {"2", "10", "20", "1", "4", "0", "0"}, dsFloat, dsLeft, 2, true},
        {"hexadecimal text", {"0x1", "10", "20", "0x2", "0x2", "0", "0"}, dsBottom, dsBottom, 1, true},
        {"status out of range keeps the toolbar's own", {"0", "10", "20", "0", "9", "0", "0"}, dsTop, dsTop, 0, true},
        {"negative status", {"0", "10", "20", "0", "-3", "0", "0"}, dsTop, dsTop, 0, true},
        {"floating is no docked side", {"0", "10", "20", "4", "4", "0", "0"}, dsFloat, dsTop, 0, true},
        {"index below -1 takes the middle layout", {"-5", "10", "20", "0", "4", "0", "0"}, dsFloat, dsTop, 1, true},
        {"index past the last layout is clamped", {"99", "10", "20", "0", "4", "0", "0"}, dsFloat, dsTop, 2, true},
        {"float position off every screen comes back", {"0", "-90000", "90000", "0", "4", "0", "0"}, dsFloat, dsTop, 0, true},
        {"not numbers give the defaults", {"x", "y", "z", "w", "v", "u", "t"}, dsTop, dsTop, 1, true},
    };
    static const char *names[] = {"FloatIndex", "FloatLeft", "FloatTop", "LastDockedStatus", "Status", "DockLeft", "DockTop"};
    for (const Case &c : cases) {
        {
            TRegIniStore store;
            for (int i = 0; i < 7; ++i)
                store.WriteString(Key + QStringLiteral("\\QWidget.Checked"), QString::fromLatin1(names[i]), c.values[i]);
        }
        TDToolBar *bar = Make(QStringLiteral("Checked"));
        EXPECT_EQ(bar->DockStatus(), c.status) << c.name;
        EXPECT_EQ(bar->LastDockedStatus(), c.lastDocked) << c.name;
        EXPECT_EQ(bar->FloatIndex(), c.floatIndex) << c.name;
        if (c.status == dsFloat) {
            // A floating toolbar must overlap the available area of at least one screen, even when
            // the saved position is far off screen.
            bool onSome = false;
            for (const QScreen *s : QGuiApplication::screens())
                onSome = onSome || s->availableGeometry().intersects(bar->geometry());
            EXPECT_TRUE(onSome) << c.name;
        }
        // Turning off SavePos keeps the delete from writing this toolbar's position back into the
        // section.
        bar->Options().SavePos = false;
        delete bar;
    }
}

TEST_F(Toolbars, FloatingToolbarsGoAndComeBackWithTheirForm)
{
    TDToolBar *bar = Make(QStringLiteral("Default"), 3, dsFloat);
    ASSERT_TRUE(bar->isVisible());
    Form->hide();
    // A floating toolbar hides with its form.
    EXPECT_FALSE(bar->isVisible());
    Form->show();
    // Back once the form's own window is on the screen, so that it stacks above it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, 5000));
}

} // namespace
