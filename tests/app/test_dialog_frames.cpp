// Dialogs as the window manager shows them: wide enough for their captions, kept at their size
// when nothing in them would gain from a larger window (yet growing when a part needs more room
// while shown), and dialogs of the window they belong to. The rules act as the dialogs are shown,
// as in the program.
#include "components/dialogframe.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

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
};

class DialogFrameCases : public DialogFramesTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(DialogFrameCases, WideEnoughForItsCaption)
{
    const FrameCase &c = GetParam();
    auto d = dialog(QString::fromUtf8(c.caption), c.scrolling);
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
                      FrameCase{"WithAList", "Go to Line Number and a list", true, false}),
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

} // namespace
