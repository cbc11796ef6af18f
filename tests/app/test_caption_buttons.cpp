// The system, on-top and roll-up buttons of the caption bar, and the pictures they take from the
// resource bundle.
#include "components/QJCapBtn.h"
#include "components/toolwindowframe.h"
#include "components/zorres.h"

#include <QMenu>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// A real press and release on the widget the caption bar is drawn on.
void click(TQJCaptionBar &bar, TQJCaptionBarComponent *item, QWidget &form)
{
    // The items are laid out first, so that ItemRect gives the place where the item is drawn in
    // the frame as it is now shown.
    bar.LayoutItems();
    QWidget *view = bar.View();
    // ItemRect is in the frame's coordinates, but the events go to the bar's view, so the centre
    // is mapped out to the screen and back into the view.
    const QPoint at = view->mapFromGlobal(form.mapToGlobal(bar.ItemRect(item).center()));
    // The press and the release are at the same point, so the bar sees a whole click on the item
    // and not a drag off it.
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    QTest::mouseRelease(view, Qt::LeftButton, {}, at);
}

} // namespace

TEST(CaptionButtons, OnTopSetsAndClearsTheTransientParent)
{
    QWidget main;
    main.show();
    TToolWindowFrame frame(&main);
    // The standard items give the frame the OnTopBtn, RollupBtn, MaximizeBtn and CloseBtn fields
    // that these tests press.
    frame.AddStandardItems(QStringLiteral("Window Manager"));
    frame.show();
    // ASSERT ends the test here, so the checks below never read through a null window handle.
    ASSERT_NE(frame.windowHandle(), nullptr);
    // The main window is passed to the constructor, yet a frame that is not on top has no
    // transient parent.
    EXPECT_EQ(frame.windowHandle()->transientParent(), nullptr);

    click(*frame.CaptionBar(), frame.OnTopBtn, frame);
    EXPECT_TRUE(frame.OnTop());
    EXPECT_EQ(frame.windowHandle()->transientParent(), main.windowHandle());
    // Never "above every program".
    EXPECT_FALSE(frame.windowFlags() & Qt::WindowStaysOnTopHint);

    click(*frame.CaptionBar(), frame.OnTopBtn, frame);
    EXPECT_FALSE(frame.OnTop());
    EXPECT_EQ(frame.windowHandle()->transientParent(), nullptr);

    // Put on top before it was first shown: it stays so when shown.
    TToolWindowFrame early(&main);
    early.AddStandardItems(QStringLiteral("File Tracker"));
    // On top is set while the frame has no native window yet; the state is kept and applied when
    // show makes one.
    early.SetOnTop(true);
    early.show();
    EXPECT_EQ(early.windowHandle()->transientParent(), main.windowHandle());
    // A button that goes while down lets the window go.
    early.CaptionBar()->RemoveItem(early.OnTopBtn);
    // The field is cleared by hand after the removal, so nothing reaches the removed item through
    // the frame afterwards.
    early.OnTopBtn = nullptr;
    EXPECT_EQ(early.windowHandle()->transientParent(), nullptr);
}

TEST(CaptionButtons, FrameGoesAndComesBackWithTheMainWindow)
{
    QWidget main;
    main.show();
    TToolWindowFrame plain(&main), maximized(&main), onTop(&main);
    for (TToolWindowFrame *f : {&plain, &maximized, &onTop}) {
        f->AddStandardItems(QStringLiteral("Tool"));
        f->show();
    }
    // This frame must come back maximized, not normal, when the main window is restored.
    maximized.showMaximized();
    onTop.SetOnTop(true);

    // Minimizing the main window minimizes the frames that follow it, which here are the plain one
    // and the maximized one.
    main.showMinimized();
    EXPECT_TRUE(plain.isMinimized());
    EXPECT_TRUE(maximized.isMinimized());
    EXPECT_FALSE(onTop.isMinimized()); // the main window's transient: the program closes it
    // Restoring the main window gives each frame back the state it had before: shown normally, or
    // maximized.
    main.showNormal();
    EXPECT_FALSE(plain.isMinimized());
    EXPECT_TRUE(plain.isVisible());
    EXPECT_TRUE(maximized.isMaximized());
    EXPECT_FALSE(maximized.isMinimized());

    // One minimized by the user stays so.
    plain.showMinimized();
    main.showMinimized();
    main.showNormal();
    EXPECT_TRUE(plain.isMinimized());
}

TEST(CaptionButtons, OnTopOnTheMainWindowItselfLeavesOwnersAlone)
{
    TToolWindowFrame frame;
    // The frame is made its own main form, so on top has no other window to tie it to and it keeps
    // no transient parent.
    frame.setMainForm(&frame);
    frame.AddStandardItems(QStringLiteral("Main"));
    frame.show();
    frame.SetOnTop(true);
    EXPECT_TRUE(frame.OnTop());
    EXPECT_EQ(frame.windowHandle()->transientParent(), nullptr);
}

TEST(CaptionButtons, RollUpCloseRollDownRestoresTheHeight)
{
    TToolWindowFrame frame;
    frame.AddStandardItems(QStringLiteral("Private Clipboard"));
    QStringList log;
    // Each handler logs the height it sees, so the log shows the full height before the roll-up
    // and the rolled height after it.
    frame.RollupBtn->OnBeforeRollUp = [&](TQJCaptionBarComponent *) { log << QStringLiteral("before up %1").arg(frame.height()); };
    frame.RollupBtn->OnAfterRollUp = [&](TQJCaptionBarComponent *) { log << QStringLiteral("after up %1").arg(frame.height()); };
    frame.RollupBtn->OnBeforeRollDown = [&](TQJCaptionBarComponent *) { log << QStringLiteral("before down"); };
    frame.RollupBtn->OnAfterRollDown = [&](TQJCaptionBarComponent *) { log << QStringLiteral("after down %1").arg(frame.height()); };
    frame.setGeometry(50, 50, 300, 200);
    frame.show();
    // The rolled height is the border above and below plus the caption bar; for example, a
    // FrameWidth of 4 and a bar Height of 18 give 26.
    const int rolled = 2 * frame.FrameWidth() + frame.CaptionBar()->Height();

    click(*frame.CaptionBar(), frame.RollupBtn, frame);
    EXPECT_TRUE(frame.RolledUp());
    EXPECT_EQ(frame.height(), rolled);
    EXPECT_FALSE(frame.Content()->isVisible());
    // The button keeps the height to restore, which is 200 from the setGeometry call.
    EXPECT_EQ(frame.RollupBtn->HeightBeforeRollUp(), 200);
    // Its width still follows the user.
    frame.resize(340, 400);
    EXPECT_EQ(frame.size(), QSize(340, rolled));

    // Closing and showing again in between must not lose the saved height.
    frame.close();
    frame.show();
    // The frame is rolled down directly, without a click, and must still run the roll-down
    // handlers.
    frame.SetRolledUp(false);
    EXPECT_FALSE(frame.RolledUp());
    EXPECT_EQ(frame.height(), 200);
    EXPECT_TRUE(frame.Content()->isVisible());
    // The content reaches the inner edge of the bottom border; bottom() is inclusive, so with a
    // FrameWidth of 4 this is 200 - 4 - 1 = 195.
    EXPECT_EQ(frame.Content()->geometry().bottom(), 200 - frame.FrameWidth() - 1);
    // The before-down handler logs no height, so its entry has no number.
    EXPECT_EQ(log, QStringList({"before up 200", QStringLiteral("after up %1").arg(rolled), "before down", "after down 200"}));
}

TEST(CaptionButtons, MaximizeButtonShowsTheRestorePictureWhileMaximized)
{
    // The bundle must be loaded, or the pictures compared below would mean nothing.
    TResourceLib lib;
    ASSERT_TRUE(lib.Loaded());
    TToolWindowFrame frame;
    frame.AddStandardItems(QStringLiteral("Window Manager"));
    frame.resize(300, 200);
    frame.show();
    // The button's picture is compared with the bundle's own image for that name.
    EXPECT_EQ(frame.MaximizeBtn->Glyph(), lib.Bitmap(QStringLiteral("SBK_MAXIMIZE_95")));
    click(*frame.CaptionBar(), frame.MaximizeBtn, frame);
    EXPECT_TRUE(frame.isMaximized());
    EXPECT_EQ(frame.MaximizeBtn->Glyph(), lib.Bitmap(QStringLiteral("SBK_RESTORE_95")));
    click(*frame.CaptionBar(), frame.MaximizeBtn, frame);
    EXPECT_FALSE(frame.isMaximized());
    EXPECT_EQ(frame.MaximizeBtn->Glyph(), lib.Bitmap(QStringLiteral("SBK_MAXIMIZE_95")));

    // The close button hides the frame.
    click(*frame.CaptionBar(), frame.CloseBtn, frame);
    EXPECT_FALSE(frame.isVisible());
}

TEST(CaptionButtons, NewSystemButtonsTakeTheNextKind)
{
    TToolWindowFrame frame;
    // The rows give each kind's gap and alignment: close and the system menu have a gap of 2,
    // maximize 1 and minimize 0, and only the system menu sits at the left; the fifth row starts
    // again at close after the system menu.
    struct Expect { TQJSystemButtonKind kind; int gap; TLeftRight align; } expected[] = {
        {sbkSystemClose, 2, taRightJustify}, {sbkMaximize, 1, taRightJustify}, {sbkMinimize, 0, taRightJustify},
        {sbkSystemMenu, 2, taLeftJustify}, {sbkSystemClose, 2, taRightJustify},
    };
    for (const Expect &e : expected) {
        // No kind is set here, so the kind each new button reports comes from the bar's rule for
        // added buttons, as the rows expect.
        auto *b = frame.CaptionBar()->AddItem<TQJCaptionBarSystemButton>();
        EXPECT_EQ(b->Kind(), e.kind);
        // The kind is streamed into the failure message, so a failing row can be told apart from
        // the others.
        EXPECT_EQ(b->HorzGap(), e.gap) << e.kind;
        EXPECT_EQ(b->Align(), e.align) << e.kind;
        // The newer look's system-menu button is the form's icon, without a face, not pressed.
        EXPECT_EQ(b->ButtonFace(), e.kind != sbkSystemMenu) << e.kind;
        EXPECT_EQ(b->ButtonType(), e.kind == sbkSystemMenu ? cctStaticButton : cctPushButton) << e.kind;
        // Every kind must find a picture in the bundle.
        EXPECT_FALSE(b->Glyph().isNull()) << e.kind;
    }
}

TEST(CaptionButtons, PictureNamesByKindStateAndLook)
{
    // Maximized changes only the maximize button's name, to RESTORE; minimize keeps MINIMIZE even
    // when maximized, and look95 false picks the names ending in _31.
    struct Case { TQJSystemButtonKind kind; bool maximized, look95; const char *name; } cases[] = {
        {sbkSystemClose, false, true, "SBK_SYSTEMCLOSE_95"}, {sbkSystemClose, true, false, "SBK_SYSTEMCLOSE_31"},
        {sbkMaximize, false, true, "SBK_MAXIMIZE_95"},       {sbkMaximize, true, true, "SBK_RESTORE_95"},
        {sbkMaximize, true, false, "SBK_RESTORE_31"},        {sbkMinimize, true, true, "SBK_MINIMIZE_95"},
        {sbkSystemMenu, false, false, "SBK_SYSTEMMENU_31"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SystemGlyphResourceName(c.kind, c.maximized, c.look95), QLatin1String(c.name));

    // The older look: its pictures, and a close button that hides itself.
    TToolWindowFrame frame;
    frame.AddStandardItems(QStringLiteral("Results"));
    // setStyle(sbsWin31) switches the button to the older pictures right away.
    frame.MaximizeBtn->setStyle(sbsWin31);
    TResourceLib lib;
    EXPECT_EQ(frame.MaximizeBtn->Glyph(), lib.Bitmap(QStringLiteral("SBK_MAXIMIZE_31")));
    frame.CloseBtn->setStyle(sbsWin31);
    EXPECT_FALSE(frame.CloseBtn->Visible());
}

TEST(CaptionButtons, BundlePicturesKeepTheirBackgroundAtTheTopLeft)
{
    // The bar leaves out the colour of a picture's top-left pixel, so that pixel must be the
    // background and the picture must hold more than it.
    struct Case { const char *name; int w, h; } cases[] = {
        {"SBK_SYSTEMCLOSE_95", 8, 9}, {"SBK_MAXIMIZE_95", 8, 9},  {"SBK_RESTORE_95", 8, 9},
        {"SBK_MINIMIZE_95", 8, 9},    {"SBK_SYSTEMCLOSE_31", 26, 10}, {"SBK_MAXIMIZE_31", 13, 10},
        {"SBK_RESTORE_31", 13, 10},   {"SBK_MINIMIZE_31", 13, 10}, {"SBK_SYSTEMMENU_31", 13, 10},
        {"QJCAPTIONBAR_ONTOPBUTTONGLYPH", 56, 12}, {"QJCAPTIONBAR_ROLLUPBUTTONGLYPH", 27, 7},
    };
    TResourceLib lib;
    ASSERT_TRUE(lib.Loaded());
    for (const Case &c : cases) {
        // Converting to RGB32 lets the pixels be compared as plain QRgb values, whatever format
        // the bundle stored.
        const QImage img = lib.Bitmap(QLatin1String(c.name)).convertToFormat(QImage::Format_RGB32);
        // ASSERT ends the whole test at the first picture of the wrong size, before any of its
        // pixels are read.
        ASSERT_EQ(img.size(), QSize(c.w, c.h)) << c.name;
        const QRgb key = img.pixel(0, 0);
        int ink = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ink += img.pixel(x, y) != key;
        EXPECT_EQ(key, qRgb(255, 255, 255)) << c.name;
        // More than four pixels must differ from the key, so a picture is not left almost all
        // background once the key colour is dropped.
        EXPECT_GT(ink, 4) << c.name;
    }
}

TEST(CaptionButtons, SystemMenuEntriesFollowTheFormsState)
{
    using E = QList<std::pair<QString, bool>>;
    // Each entry is reduced to its caption and its enabled flag, so a whole menu can be compared
    // in one step.
    auto entries = [](const TSystemMenuState &s) {
        E out;
        for (const TSystemMenuEntry &e : SystemMenuEntries(s))
            out << std::pair{e.Caption, e.Enabled};
        return out;
    };
    TSystemMenuState maximized;
    maximized.Maximized = true;
    // When maximized, only Restore and Close are enabled, and the "-" separator is never enabled.
    EXPECT_EQ(entries(maximized), E({{"&Restore", true}, {"&Move", false}, {"&Size", false}, {"Mi&nimize", false},
                                     {"Ma&ximize", false}, {"-", false}, {"&Close", true}}));
    // Minimize, the fourth entry, is enabled only when the state says a minimize button is
    // visible.
    maximized.HasVisibleMinimizeButton = true;
    EXPECT_TRUE(entries(maximized)[3].second);

    TSystemMenuState normal;
    EXPECT_EQ(entries(normal), E({{"&Restore", false}, {"&Move", true}, {"&Size", true}, {"Mi&nimize", false},
                                  {"Ma&ximize", true}, {"-", false}, {"&Close", true}}));
    // A single border turns off Size, and HasMaximizeBox false turns off Maximize; Move and Close
    // stay enabled.
    normal.BorderStyle = TFormBorderStyle::Single;
    normal.HasMaximizeBox = false;
    EXPECT_EQ(entries(normal), E({{"&Restore", false}, {"&Move", true}, {"&Size", false}, {"Mi&nimize", false},
                                  {"Ma&ximize", false}, {"-", false}, {"&Close", true}}));
    TSystemMenuState dialog;
    dialog.BorderStyle = TFormBorderStyle::Dialog;
    // A dialog border cuts the menu down to Move and Close, and Close is the default entry.
    EXPECT_EQ(entries(dialog), E({{"&Move", true}, {"&Close", true}}));
    EXPECT_TRUE(SystemMenuEntries(dialog).last().Default);
}

TEST(CaptionButtons, AltSpaceOpensTheSystemMenuOfABarThatShowsOne)
{
    TToolWindowFrame frame;
    // With these arguments the bar starts without a system-menu button, which the next check
    // confirms.
    frame.AddStandardItems(QStringLiteral("Fast Finder"), false, false);
    frame.show();
    EXPECT_FALSE(frame.CaptionBar()->SystemMenuKey());
    auto *menuButton = frame.CaptionBar()->AddItem<TQJCaptionBarSystemButton>();
    menuButton->setKind(sbkSystemMenu);
    // Once a system-menu button is present, the key is handled and the button's menu is shown,
    // which the next lines check.
    EXPECT_TRUE(frame.CaptionBar()->SystemMenuKey());
    ASSERT_NE(menuButton->SystemMenu(), nullptr);
    EXPECT_TRUE(menuButton->SystemMenu()->isVisible());
    // Choosing Close closes the form.
    menuButton->SystemMenu()->defaultAction()->trigger();
    EXPECT_FALSE(frame.isVisible());
}

TEST(CaptionButtons, IconHalvedToSixteenPixels)
{
    // Each output pixel comes from a pair of input columns; a black edge stays black, grey next to
    // silver gives grey, and any other pair is averaged, as in (100 + 200) / 2 = 150.
    struct Case { const char *name; QColor left, rest; QColor outLeft, outRest; } cases[] = {
        {"uniform colour stays", QColor(200, 10, 10), QColor(200, 10, 10), QColor(200, 10, 10), QColor(200, 10, 10)},
        {"a black edge column stays black", Qt::black, Qt::white, Qt::black, Qt::white},
        {"a grey edge next to silver gives grey", QColor(128, 128, 128), QColor(192, 192, 192), QColor(128, 128, 128),
         QColor(192, 192, 192)},
        {"other edge pairs average", QColor(100, 0, 0), QColor(200, 0, 0), QColor(150, 0, 0), QColor(200, 0, 0)},
    };
    for (const Case &c : cases) {
        // Column 0 holds the edge colour and all the other columns hold the rest colour, so output
        // column 0 comes from the pair made of columns 0 and 1.
        QImage icon(32, 32, QImage::Format_RGB32);
        icon.fill(c.rest);
        for (int y = 0; y < 32; ++y)
            icon.setPixelColor(0, y, c.left);
        const QImage glyph = IconGlyph(icon);
        ASSERT_EQ(glyph.size(), QSize(16, 16)) << c.name;
        for (int y = 0; y < 16; ++y) {
            EXPECT_EQ(glyph.pixelColor(0, y), c.outLeft) << c.name << " row " << y;
            // Output column 8 comes from input columns 16 and 17, which are both the rest colour,
            // so it must come out unchanged.
            EXPECT_EQ(glyph.pixelColor(8, y), c.outRest) << c.name << " row " << y;
        }
    }
}
