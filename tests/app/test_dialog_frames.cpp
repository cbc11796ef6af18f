// Dialogs as the window manager shows them: wide enough for their captions, kept at their size
// when nothing in them would gain from a larger window (yet growing when a part needs more room
// while shown), and dialogs of the window they belong to. The rules act as the dialogs are shown,
// as in the program.
#include "components/dialogframe.h"
#include "platform/xconnection.h"
#include "windowsettle.h"

#include <QApplication>
#include <QDialog>
#include <QFontDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSizeGrip>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The rules are installed for every window test (dialogframes_env.cpp), as in the program.
class DialogFramesTest : public ::testing::Test
{
protected:
    // A small dialog (one short label) with a caption; with a list when scrolling.
    static std::unique_ptr<QDialog> dialog(const QString &caption, bool scrolling, QWidget *owner = nullptr)
    {
        auto d = std::make_unique<QDialog>(owner);
        d->setWindowTitle(caption);
        auto *layout = new QVBoxLayout(d.get());
        layout->addWidget(new QLabel(QStringLiteral("Line?")));
        if (scrolling)
            layout->addWidget(new QListWidget);
        return d;
    }
};

struct FrameCase
{
    const char *name;
    const char *caption;
    bool scrolling;
    bool keepsItsSize;
    bool fixedBorder = false; // SetFixedBorder before it is shown
};

class DialogFrameCases : public DialogFramesTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(DialogFrameCases, WideEnoughForItsCaption)
{
    const FrameCase &c = GetParam();
    auto d = dialog(QString::fromUtf8(c.caption), c.scrolling);
    if (c.fixedBorder)
        SetFixedBorder(*d);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    EXPECT_GE(d->width(), CaptionClientWidth(d->windowTitle()));
    EXPECT_EQ(d->minimumSize() == d->maximumSize(), c.keepsItsSize)
        << d->minimumWidth() << "x" << d->minimumHeight() << " to " << d->maximumWidth() << "x" << d->maximumHeight();
    // Shown again, it still is.
    d->hide();
    d->show();
    EXPECT_GE(d->width(), CaptionClientWidth(d->windowTitle()));
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogFrameCases,
    ::testing::Values(FrameCase{"LongCaptionSmallForm", "Toolbar Builder Information", false, true},
                      FrameCase{"ShortCaption", "Go", false, true},
                      FrameCase{"WithAList", "Go to Line Number and a list", true, false},
                      FrameCase{"WithAListAndAFixedBorder", "Set Marker", true, true, true}),
    [](const ::testing::TestParamInfo<FrameCase> &info) { return std::string(info.param.name); });

// A dialog kept at its size still grows when a part needs more room while it is shown.
TEST_F(DialogFramesTest, KeptSizeGrowsWithItsParts)
{
    auto d = dialog(QStringLiteral("Print Status"), false);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    auto *label = d->findChild<QLabel *>();
    label->setText(QString(200, QLatin1Char('W')));
    const int needed = label->sizeHint().width();
    ASSERT_TRUE(QTest::qWaitFor([&] { return label->width() >= needed; }, 5000))
        << "the label is cut at " << label->width() << " of " << needed;
}

// A message box, which sizes itself as it is shown, is widened after it to its caption.
TEST_F(DialogFramesTest, MessageBoxWidensToItsCaption)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("A caption longer than the text it says"),
                    QStringLiteral("Done."));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Under a window manager the window takes its new size when the manager has made it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.width() >= CaptionClientWidth(box.windowTitle()); }, 5000))
        << box.width() << " wide, the caption needs " << CaptionClientWidth(box.windowTitle());
}

// A dialog with no parent belongs to the window that was active when it came up.
TEST_F(DialogFramesTest, ParentlessDialogBelongsToTheActiveWindow)
{
    QWidget main;
    main.setWindowTitle(QStringLiteral("Main"));
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }, 5000));
    auto d = dialog(QStringLiteral("Question"), false);
    d->show();
    ASSERT_NE(d->windowHandle(), nullptr);
    EXPECT_EQ(d->windowHandle()->transientParent(), main.windowHandle());
}

// The font dialog has a fixed border, although its lists scroll: on its own, and as a part of a
// dialog that adds the colour to it.
TEST_F(DialogFramesTest, FontDialogKeepsItsSize)
{
    QFontDialog alone;
    alone.setWindowTitle(QStringLiteral("Font"));
    QDialog withColour;
    withColour.setWindowTitle(QStringLiteral("Font"));
    auto *layout = new QVBoxLayout(&withColour);
    auto *part = new QFontDialog(&withColour);
    part->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    part->setWindowFlags(Qt::Widget);
    layout->addWidget(part);
    layout->addWidget(new QPushButton(QStringLiteral("&Color...")));
    for (QDialog *d : {static_cast<QDialog *>(&alone), &withColour}) {
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        EXPECT_EQ(d->minimumSize(), d->maximumSize()) << (d == &alone ? "alone" : "with the colour");
        const QSizeGrip *grip = d->findChild<QSizeGrip *>();
        EXPECT_TRUE(!grip || !grip->isVisible()) << "a size grip in " << (d == &alone ? "alone" : "with the colour");
    }
}

// A message box that takes its size from a long text (a path that cannot be broken) lies within
// its screen, also when the window it belongs to is at the screen's edge: its place is chosen
// before its size is known.
TEST_F(DialogFramesTest, AWideMessageBoxLiesWithinItsScreen)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    struct Place
    {
        const char *name;
        QPoint ownerCorner; // where the owner's client area starts, from the screen's corners
    };
    const Place places[] = {
        {"owner at the right edge", QPoint(area.right() - 260, area.top() + 80)},
        {"owner at the bottom right", QPoint(area.right() - 260, area.bottom() - 150)},
        {"owner at the left edge", QPoint(area.left() + 20, area.top() + 80)},
    };
    const QString path = QStringLiteral("/home/someone/.local/share/zorvek32/ZORVEK/searchresults/a_long_name");
    for (const Place &p : places) {
        SCOPED_TRACE(p.name);
        QWidget main;
        main.setWindowTitle(QStringLiteral("Main"));
        main.setGeometry(QRect(p.ownerCorner, QSize(240, 120)));
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), QStringLiteral("Error creating ") + path + QLatin1Char('!'),
                        QMessageBox::Ok, &main);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        const auto within = [&] {
            const QMargins frame = box.windowHandle()->frameMargins();
            return area.contains(box.geometry().marginsAdded(frame));
        };
        EXPECT_TRUE(QTest::qWaitFor(within, 5000))
            << "at " << box.geometry().x() << "," << box.geometry().y() << " " << box.width() << "x" << box.height()
            << " on " << area.width() << "x" << area.height();
        const QAbstractButton *ok = box.button(QMessageBox::Ok);
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(area.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
    }
}

// The window system says that a window is now of a size: on X as the window manager tells a
// window it framed or moved (a ConfigureNotify of its own making, which the window takes as its
// size), off X as the platform answers a size asked of the window itself.
void ReportWindowSize(QWidget &w, QSize size)
{
    xcb_connection_t *c = nullptr;
    xcb_window_t id = 0;
    if (!XWindowOf(*w.windowHandle(), &c, &id)) {
        w.windowHandle()->resize(size);
        return;
    }
    const QPoint at = WindowOnScreen(*w.windowHandle()).value_or(w.geometry()).topLeft();
    xcb_configure_notify_event_t report{};
    report.response_type = XCB_CONFIGURE_NOTIFY;
    report.event = id;
    report.window = id;
    report.x = int16_t(at.x());
    report.y = int16_t(at.y());
    report.width = uint16_t(size.width());
    report.height = uint16_t(size.height());
    xcb_send_event(c, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char *>(&report));
    xcb_flush(c);
}

struct StaleSizeCase
{
    const char *name;
    // The dialog, shown once made: a message box that sizes itself, or a small form.
    std::function<std::unique_ptr<QDialog>()> make;
};

class DialogStaleSize : public DialogFramesTest, public ::testing::WithParamInterface<StaleSizeCase> {};

// A report of a size smaller than a dialog whose size is fixed (one the window manager took before
// the fixed size reached it, coming late) is never made the dialog's own: the dialog comes back to
// its size, and stays resizable to nothing else, with every part of it on show. Made its own, the
// report left an empty box of the report's height for good.
TEST_P(DialogStaleSize, AReportedSmallerSizeIsNotTaken)
{
    std::unique_ptr<QDialog> d = GetParam().make();
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    ASSERT_TRUE(WaitForWindowSettled(*d));
    const QSize fixed = d->size();
    ASSERT_EQ(d->minimumSize(), fixed);
    ASSERT_EQ(d->maximumSize(), fixed);
    ASSERT_GT(fixed.width(), 160);

    ReportWindowSize(*d, QSize(150, 30));
    // The report has come in once the widget took it or the X server has answered a question
    // asked after it.
    QGuiApplication::sync();
    QCoreApplication::processEvents();

    const auto kept = [&] {
        return d->size() == fixed && d->minimumSize() == fixed && d->maximumSize() == fixed;
    };
    EXPECT_TRUE(QTest::qWaitFor(kept, 5000))
        << "now " << d->width() << "x" << d->height() << " (" << d->minimumWidth() << "x" << d->minimumHeight()
        << " to " << d->maximumWidth() << "x" << d->maximumHeight() << "), fixed at " << fixed.width() << "x"
        << fixed.height();
    EXPECT_TRUE(WaitForWindowSettled(*d)) << "the window on the screen is not the dialog's size";
    for (const QWidget *part : d->findChildren<QWidget *>()) {
        if (!part->isVisibleTo(d.get()) || part->parentWidget() != d.get())
            continue;
        EXPECT_TRUE(d->rect().contains(part->geometry()))
            << part->metaObject()->className() << " at " << part->x() << "," << part->y() << " " << part->width()
            << "x" << part->height() << " cut by the dialog's " << d->width() << "x" << d->height();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogStaleSize,
    ::testing::Values(StaleSizeCase{"MessageBox",
                                    [] {
                                        auto box = std::make_unique<QMessageBox>(
                                            QMessageBox::Information, QStringLiteral("Information"),
                                            QStringLiteral("Search string not found: \"zebra crossing\""),
                                            QMessageBox::Ok);
                                        return std::unique_ptr<QDialog>(std::move(box));
                                    }},
                      StaleSizeCase{"SmallForm",
                                    [] {
                                        auto d = std::make_unique<QDialog>();
                                        d->setWindowTitle(QStringLiteral("Go to Line"));
                                        auto *layout = new QVBoxLayout(d.get());
                                        layout->addWidget(new QLabel(QStringLiteral("&Line number:")));
                                        layout->addWidget(new QLineEdit);
                                        layout->addWidget(
                                            new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
                                        return d;
                                    }}),
    [](const ::testing::TestParamInfo<StaleSizeCase> &info) { return std::string(info.param.name); });

} // namespace
