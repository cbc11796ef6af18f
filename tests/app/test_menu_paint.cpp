// While a pull-down menu of the menu bar is open, the document windows go on drawing their text:
// the open handlers refresh the items from the active document's state and must leave its panes
// as they are (shown, drawn, scrolled where they were). Checked for every menu title opened by its
// Alt key, with the active document window cascaded, maximized and split, beside a second
// document. Each pane is grabbed as the window draws it; on the X platform the screen is read too,
// beside the open menu, where the user looks.
#include "mainwindow_fixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>

#include <gtest/gtest.h>

#include <map>

namespace {

// Pixels far from the picture's most common colour (its background): the strokes of the text.
int inkPixels(const QImage &picture)
{
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ++counts[img.pixel(x, y)];
    if (counts.empty())
        return 0;
    QRgb background = counts.begin()->first;
    for (const auto &[rgb, n] : counts)
        if (n > counts[background])
            background = rgb;
    const int bgGray = qGray(background);
    int ink = 0;
    for (const auto &[rgb, n] : counts)
        if (std::abs(qGray(rgb) - bgGray) > 96)
            ink += n;
    return ink;
}

class MenuPaintTest : public MainWindowTest
{
protected:
    MenuPaintTest() { ExpectAllAnswered = false; }

    // Long lines, so that beside any menu some text is on the screen.
    static std::string text()
    {
        std::string s;
        for (int i = 1; i <= 40; ++i)
            s += "line " + std::to_string(i) +
                 " the quick brown fox jumps over the lazy dog and keeps running to the right\n";
        return s;
    }
};

TEST_F(MenuPaintTest, PanesKeepTheirTextWhileAMenuIsOpen)
{
    enum class Layout { Cascaded, Maximized, Split };
    const struct
    {
        const char *name;
        Layout layout;
    } layouts[] = {
        {"cascaded", Layout::Cascaded},
        {"maximized", Layout::Maximized},
        {"split", Layout::Split},
    };
    const struct
    {
        const char *menu;
        Qt::Key key; // with Alt
    } menus[] = {
        {"File1", Qt::Key_F},   {"Edit1", Qt::Key_E}, {"Text1", Qt::Key_T},
        {"Search1", Qt::Key_S}, {"Options1", Qt::Key_O}, {"View1", Qt::Key_V},
        {"Window1", Qt::Key_W}, {"Help1", Qt::Key_H},
    };
    const bool onScreen = QGuiApplication::platformName() == QLatin1String("xcb");

    for (const auto &l : layouts) {
        SCOPED_TRACE(l.name);
        TMDIChild *other = newDocument(text());
        ASSERT_TRUE(other);
        TMDIChild *child = newDocument(text());
        ASSERT_TRUE(child);
        ASSERT_TRUE(ActivateWindowAsUser(*form));
        if (l.layout == Layout::Maximized) {
            child->showMaximized();
        } else {
            // Wide enough that the text shows beside the widest menu.
            child->setGeometry(QRect(QPoint(0, 0), child->mdiArea()->viewport()->size()));
        }
        child->Editor1->setFocus();
        settle();
        if (l.layout == Layout::Split) {
            QTest::keyClick(keyWindow(), Qt::Key_Z, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([&] { return child->SplitOn && child->SplitEditor; }, 5000));
            settle();
        }
        QList<TEditorWidget *> panes{child->Editor1};
        if (child->SplitEditor)
            panes << child->SplitEditor;

        for (const auto &m : menus) {
            SCOPED_TRACE(m.menu);
            QMenu *menu = form->Menus.menu(QString::fromLatin1(m.menu));
            ASSERT_TRUE(menu);
            QTest::keyClick(keyWindow(), m.key, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, 5000));
            settle();
            ASSERT_EQ(QApplication::activePopupWidget(), menu);
            EXPECT_EQ(form->ActiveChild(), child);

            for (TEditorWidget *pane : panes) {
                SCOPED_TRACE(pane == child->Editor1 ? "lower pane" : "upper pane");
                QWidget *view = pane->viewport();
                EXPECT_TRUE(view->isVisible());
                EXPECT_GT(inkPixels(view->grab().toImage()), 200) << "the pane draws no text";
                if (!onScreen)
                    continue;
                // The wider part of the pane beside the menu, left or right of it, as the screen
                // shows it.
                const QRect paneRect(view->mapToGlobal(QPoint(0, 0)), view->size());
                const QRect menuRect = menu->geometry();
                const QRect right = paneRect.intersected(
                    QRect(QPoint(menuRect.right() + 1, paneRect.top()), paneRect.bottomRight()));
                const QRect left = paneRect.intersected(
                    QRect(paneRect.topLeft(), QPoint(menuRect.left() - 1, paneRect.bottom())));
                const QRect beside = right.width() >= left.width() ? right : left;
                ASSERT_GT(beside.width(), 100) << "the menu covers the pane";
                // Drawn once the X server has the repaint: wait for it rather than for a time.
                int ink = 0;
                (void)QTest::qWaitFor([&] {
                    const QPixmap shot = form->screen()->grabWindow(
                        0, beside.x(), beside.y(), beside.width(), beside.height());
                    ink = inkPixels(shot.toImage());
                    return ink > 200;
                }, 3000);
                EXPECT_GT(ink, 200) << "the screen shows no text beside the menu";
            }

            QTest::keyClick(keyWindow(), Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
            settle();
        }
        other->Editor().SetModified(false);
        child->Editor().SetModified(false);
        child->close();
        other->close();
        settle();
    }
}

} // namespace
