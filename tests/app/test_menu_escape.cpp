// Escape in a pull-down menu of the menu bar closes it and gives the keys back to the text: Home,
// Down and the letters typed next act at the caret of the pane that had the keyboard, none is
// taken by the menu bar (whose Down would open the menu again). Keys and clicks go to the main
// window as the window system hands them over: an open menu first, else the focused widget.
#include "mainwindow_fixture.h"

#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

class MenuEscapeTest : public MainWindowTest
{
protected:
    MenuEscapeTest() { ExpectAllAnswered = false; }
};

TEST_F(MenuEscapeTest, KeysAfterEscapeReachTheText)
{
    enum class Open { AltE, AltERight, ClickOnEdit };
    const struct
    {
        const char *name;
        Open open;
        const char *shownMenu; // the menu open when Escape comes
    } cases[] = {
        {"Alt+E, Escape", Open::AltE, "Edit1"},
        {"Alt+E, Right, Escape", Open::AltERight, "Text1"},
        {"a click on Edit, Escape", Open::ClickOnEdit, "Edit1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TMDIChild *child = newDocument("abc1\nabc2\nabc3\n");
        ASSERT_TRUE(child);
        ASSERT_TRUE(activateAsUser(*child));
        caretToEndOfLine(2);

        QMenu *shown = form->Menus.menu(QString::fromLatin1(c.shownMenu));
        ASSERT_TRUE(shown);
        if (c.open == Open::ClickOnEdit) {
            QMenu *edit = form->Menus.menu(QStringLiteral("Edit1"));
            const QPoint at = form->MainMenu1->actionGeometry(edit->menuAction()).center();
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              form->MainMenu1->mapTo(form.get(), at));
        } else {
            QTest::keyClick(keyWindow(), Qt::Key_E, Qt::AltModifier);
            if (c.open == Open::AltERight) {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Menus.menu(QStringLiteral("Edit1")), 5000));
                QTest::keyClick(keyWindow(), Qt::Key_Right);
            }
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown, 5000));
        QTest::keyClick(keyWindow(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
        settle();

        press(Qt::Key_Home);
        QTest::keyClick(keyWindow(), 'X');
        press(Qt::Key_Down);
        QTest::keyClick(keyWindow(), 'Y');
        settle();
        EXPECT_EQ(child->Editor().GetLine(2), QByteArray("Xabc2"));
        EXPECT_EQ(child->Editor().GetLine(3), QByteArray("aYbc3"));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened again";
        EXPECT_EQ(QApplication::focusWidget(), child->Editor1) << "the keyboard stayed with the menu bar";
        child->Editor().SetModified(false);
        child->close();
        settle();
    }
}

} // namespace
