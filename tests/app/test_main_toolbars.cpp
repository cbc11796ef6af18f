// The main window's user toolbars through whole runs: the first run's empty layout file, toolbars
// made, filled, hidden, resized, renamed and deleted with the builder, and what comes back after a
// restart; the fixed toolbar's buttons and the user toolbars' rules against real documents.
#include "mainform_run.h"

#include "components/DToolBar.h"
#include "components/placement.h"
#include "components/zorvekvar.h"
#include "config/settings.h"
#include "components/windowmgr.h"
#include "mainwin/childwin.h"
#include "mainwin/print/pagesetup.h"
#include "mainwin/documents.h"
#include "mainwin/ksetbar.h"
#include "mainwin/tbbinder.h"
#include "mainwin/tbmodes.h"
#include "mainwin/tbnames.h"
#include "mainwin/toolbarcmds.h"
#include "mainwin/zorbar.h"
#include "mainwin/zoreditm.h"
#include "engine/textfileeditor.h"
#include "platform/prompts.h"
#include "platform/registry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class MainToolbarsTest : public MainFormRunTest
{
protected:
    // The layout file the user toolbars are saved to and read back from by ReadLayoutFile, under
    // the run's configuration folder.
    QString layout = ConfigDir + QStringLiteral("/ZorBar.dat");

    // TBMsg true keeps the builder's notice from being asked on opening; the notice test sets it
    // false on purpose.
    void SetUp() override { TBMsg = true; }
    // Each call after stop() begins a new run of the main form on the same configuration folder,
    // which is how the tests see what a restart restores.
    TMainToolbars &start() { return *MainToolbars(MainFormRunTest::start()); }
    // The builder shown by Customize..., with a toolbar made by typing its name.
    // The builder shown by Customize..., or nothing when the program made none (the caller asserts).
    TSetupDlg *builder(TMainToolbars &bars)
    {
        form->RunHandler(QStringLiteral("Customize1Click"));
        // The builder exists in two dialogs: SetupDlg2 while the toolbar mode is "M" (the large
        // buttons) and SetupDlg otherwise.
        TSetupDlg *dlg = bars.Modes.TBMode == QLatin1String("M") ? bars.SetupDlg2.data() : bars.SetupDlg.data();
        // EXPECT rather than ASSERT, so the helper can still return and every caller checks the
        // pointer itself.
        EXPECT_TRUE(dlg && dlg->isVisible());
        return dlg;
    }
    void typeName(const QString &name)
    {
        // Queues the answer for the next modal dialog, so it must come before the click that opens
        // the name dialog; the dynamic_cast throws if a different dialog comes first.
        prompts.pushModal([name](QDialog &d) {
            auto &nameDlg = dynamic_cast<TTBNameDlg &>(d);
            nameDlg.Edit1->setText(name);
            nameDlg.BitBtn1->click();
        });
    }
    static QToolButton *paletteButton(TSetupDlg &dlg, const char *hint)
    {
        // Palette buttons are matched by hint text; nullptr when none matches, which the drop then
        // refuses.
        for (QToolButton *b : dlg.PaletteButtons)
            if (TToolbarBinder::HintOf(b) == QLatin1String(hint))
                return b;
        return nullptr;
    }
    static QList<QToolButton *> buttonsOf(TDToolBar *bar)
    {
        // ADD_FAILURE records the failure but goes on, and the empty list makes the size checks
        // fail instead of a null dereference.
        if (!bar) {
            ADD_FAILURE() << "no such toolbar";
            return {};
        }
        // Only direct children, so buttons inside nested widgets are not counted as toolbar
        // buttons.
        return bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
    }
};

TEST_F(MainToolbarsTest, AFirstRunHasAnEmptyLayoutAndTheFixedToolbar)
{
    TMainToolbars &bars = start();
    EXPECT_TRUE(form->FirstRun);
    // A first run leaves the layout file with no records at all.
    EXPECT_EQ(QFileInfo(layout).size(), 0);
    EXPECT_TRUE(bars.UserToolbars().isEmpty());
    ASSERT_NE(bars.Default, nullptr);
    QStringList names;
    for (QWidget *w : bars.Default->ControlOrder())
        names << w->objectName();
    EXPECT_EQ(names, (QStringList{"OpenBtn", "SaveBtn", "PrintBtn", "CutBtn", "CopyBtn", "PasteBtn", "HelpBtn",
                                  "ExitBtn"}));
    // The entry list always begins with the fixed toolbar, here alone and visible.
    EXPECT_EQ(bars.ToolbarEntries(), (QList<TToolbarEntry>{TToolbarEntry{QStringLiteral("Default"), true}}));
}

TEST_F(MainToolbarsTest, AToolbarMadeWithTheBuilderRunsCommandsAndComesBack)
{
    TMainToolbars &bars = start();
    TSetupDlg *shownBuilder = builder(bars);
    ASSERT_NE(shownBuilder, nullptr);
    TSetupDlg &dlg = *shownBuilder;
    EXPECT_TRUE(form->ToolbarBuilderMode);
    typeName(QStringLiteral("Mine"));
    // A newly made toolbar holds one placeholder button, hinted "Grrrr!", until something is
    // dropped on it.
    dlg.CreateNewToolbar2->click();
    ZorTB *mine = bars.UserToolbar(QStringLiteral("Mine"));
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->isVisible());
    EXPECT_EQ(mine->DockStatus(), dsTop);
    ASSERT_EQ(buttonsOf(mine).size(), 1);
    EXPECT_EQ(TToolbarBinder::HintOf(buttonsOf(mine).value(0)), QStringLiteral("Grrrr!"));

    // "Create a new file" dropped from the palette, then a second toolbar in another case refused.
    ASSERT_TRUE(bars.FilebarDragDrop(mine, paletteButton(dlg, "Create a new file"), QPoint(200, 5)));
    // A name that differs only in case is refused; the error box is answered with OK.
    typeName(QStringLiteral("MINE"));
    prompts.pushButton(mbOK);
    dlg.CreateNewToolbar2->click();
    EXPECT_EQ(prompts.asked().last().Text, QStringLiteral("Error! You already have a toolbar named MINE!"));
    dlg.CloseBtn->click();
    // Closing the builder ends builder mode, which lets the toolbar buttons run their commands
    // again.
    EXPECT_FALSE(form->ToolbarBuilderMode);

    QToolButton *newFile = buttonsOf(mine).value(1);
    ASSERT_NE(newFile, nullptr);
    EXPECT_EQ(TToolbarBinder::HintOf(newFile), QStringLiteral("Create a new file"));
    // Small mode gives dropped buttons 24 by 22 pixels.
    EXPECT_EQ(newFile->size(), QSize(24, 22));
    newFile->click();
    newFile->click();
    // Two clicks, two new documents: the dropped button runs the New command.
    EXPECT_EQ(form->MDIArea->subWindowList().size(), 2);
    stop();

    // stop() saves the layout: the placeholder stays as the first control, and the dropped New
    // button keeps two glyphs.
    const QList<TTBRec> saved = ReadLayoutFile(layout).Records;
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].Name, "Mine");
    ASSERT_EQ(saved[0].Controls.size(), 2);
    EXPECT_EQ(saved[0].Controls[0].Hint, "Grrrr!");
    EXPECT_EQ(saved[0].Controls[1].Hint, "Create a new file");
    EXPECT_EQ(saved[0].Controls[1].NumGlyphs, 2);

    TMainToolbars &again = start();
    EXPECT_FALSE(form->FirstRun);
    ZorTB *back = again.UserToolbar(QStringLiteral("Mine"));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(buttonsOf(back).size(), 2);
    // In the fresh run the restored button still runs New: one document from one click.
    buttonsOf(back).value(1)->click();
    EXPECT_EQ(form->MDIArea->subWindowList().size(), 1);
}

TEST_F(MainToolbarsTest, EmptyHiddenAndResizedToolbarsComeBackSo)
{
    TMainToolbars &bars = start();
    TSetupDlg *shownBuilder = builder(bars);
    ASSERT_NE(shownBuilder, nullptr);
    TSetupDlg &dlg = *shownBuilder;
    typeName(QStringLiteral("Empty"));
    dlg.CreateNewToolbar2->click();
    typeName(QStringLiteral("Hidden"));
    dlg.CreateNewToolbar2->click();
    ZorTB *empty = bars.UserToolbar(QStringLiteral("Empty"));
    ASSERT_NE(empty, nullptr);
    ZorTB *hidden = bars.UserToolbar(QStringLiteral("Hidden"));
    ASSERT_NE(hidden, nullptr);
    // The placeholder dragged back onto the palette leaves its toolbar and is not saved.
    ASSERT_EQ(buttonsOf(empty).size(), 1);
    // The placeholder dragged onto the first palette group leaves the toolbar, so Empty is saved
    // with no controls.
    dlg.ButtonsDragDrop(dlg.GroupBoxes[0], buttonsOf(empty).value(0));
    ASSERT_TRUE(bars.FilebarDragDrop(hidden, paletteButton(dlg, "Save current file"), QPoint(100, 5)));
    dlg.ToolbarTitleListBox->setCurrentItem(dlg.ToolbarTitleListBox->findItems("Hidden", Qt::MatchExactly).value(0));
    // A double click on a title in the builder's list toggles that toolbar's visibility; Hidden
    // was shown, so it is now hidden.
    dlg.ToolbarTitleListBoxDblClick();
    EXPECT_TRUE(hidden->isHidden());

    // Large buttons: the builder switches and every toolbar follows.
    dlg.TBToggle->click();
    EXPECT_EQ(bars.Modes.TBMode, QStringLiteral("M"));
    ASSERT_TRUE(bars.SetupDlg2 && bars.SetupDlg2->isVisible());
    EXPECT_EQ(bars.Default->ControlHeight(), 38);
    for (QToolButton *b : buttonsOf(hidden)) {
        EXPECT_EQ(b->size(), QSize(38, 38));
        EXPECT_EQ(b->icon().availableSizes().value(0), QSize(32, 32));
    }
    bars.SetupDlg2->CloseBtn->click();
    stop();

    const QList<TTBRec> saved = ReadLayoutFile(layout).Records;
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].Name, "Empty");
    EXPECT_TRUE(saved[0].Controls.isEmpty());
    // In an empty toolbar's encoded record the four bytes at offset 104, where the bad-record test
    // writes a control count, are all ones.
    EXPECT_EQ(EncodeTBRec(saved[0])->mid(104, 4), QByteArray("\xFF\xFF\xFF\xFF", 4));
    EXPECT_FALSE(saved[1].Visible);
    // The button mode is kept in the configuration, apart from the layout file.
    EXPECT_EQ(ReadTBModes(ConfigName).TBMode, QStringLiteral("M"));

    TMainToolbars &again = start();
    ZorTB *hiddenBack = again.UserToolbar(QStringLiteral("Hidden"));
    ASSERT_NE(hiddenBack, nullptr);
    EXPECT_TRUE(hiddenBack->isHidden());
    ASSERT_EQ(buttonsOf(hiddenBack).size(), 2);
    // The restored button comes back at the large size, since mode "M" was saved.
    EXPECT_EQ(buttonsOf(hiddenBack).value(1)->size(), QSize(38, 38));
    EXPECT_TRUE(buttonsOf(again.UserToolbar(QStringLiteral("Empty"))).isEmpty());
}

TEST_F(MainToolbarsTest, RenameMovesThePositionAndDeleteTakesItAway)
{
    TMainToolbars &bars = start();
    TSetupDlg *shownBuilder = builder(bars);
    ASSERT_NE(shownBuilder, nullptr);
    TSetupDlg &dlg = *shownBuilder;
    typeName(QStringLiteral("Old"));
    dlg.CreateNewToolbar2->click();
    typeName(QStringLiteral("Gone"));
    dlg.CreateNewToolbar2->click();
    const QString key = TBPositionsKey(ConfigName);
    {
        TRegIniStore store;
        // Positions stored under both names, so the rename can be seen moving a key and the delete
        // removing one.
        store.WriteString(key + QStringLiteral("\\TMainForm.Old"), QStringLiteral("DockTop"), QStringLiteral("31"));
        store.WriteString(key + QStringLiteral("\\TMainForm.Gone"), QStringLiteral("DockTop"), QStringLiteral("0"));
    }
    const auto select = [&](const char *name) {
        dlg.ToolbarTitleListBox->setCurrentItem(dlg.ToolbarTitleListBox->findItems(name, Qt::MatchExactly).value(0));
    };
    select("Old");
    typeName(QStringLiteral("New"));
    // Rename takes the new name from the name dialog queued by typeName and moves the stored
    // position key to that name.
    dlg.TBRenameBtn->click();
    EXPECT_EQ(bars.UserToolbar(QStringLiteral("Old")), nullptr);
    ASSERT_NE(bars.UserToolbar(QStringLiteral("New")), nullptr);
    TRegIniStore probe;
    EXPECT_FALSE(probe.KeyExists(key + QStringLiteral("\\TMainForm.Old")));
    EXPECT_TRUE(probe.KeyExists(key + QStringLiteral("\\TMainForm.New")));

    select("Gone");
    // Delete asks for confirmation first; OK answers it.
    prompts.pushButton(mbOK);
    dlg.TBDeleteBtn->click();
    EXPECT_EQ(bars.UserToolbar(QStringLiteral("Gone")), nullptr);
    EXPECT_FALSE(TRegIniStore().KeyExists(key + QStringLiteral("\\TMainForm.Gone")));
    // The deleted toolbar's title leaves the builder's list as well.
    EXPECT_EQ(dlg.ToolbarTitleListBox->count(), 2);
    dlg.CloseBtn->click();
    stop();
    // The save at exit does not write the deleted toolbar's position again.
    EXPECT_FALSE(TRegIniStore().KeyExists(key + QStringLiteral("\\TMainForm.Gone")));
    const QList<TTBRec> saved = ReadLayoutFile(layout).Records;
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].Name, "New");
}

TEST_F(MainToolbarsTest, ButtonsFollowTheActiveDocument)
{
    TMainToolbars &bars = start();
    TSetupDlg *shownBuilder = builder(bars);
    ASSERT_NE(shownBuilder, nullptr);
    TSetupDlg &dlg = *shownBuilder;
    typeName(QStringLiteral("Edits"));
    dlg.CreateNewToolbar2->click();
    ZorTB *edits = bars.UserToolbar(QStringLiteral("Edits"));
    ASSERT_NE(edits, nullptr);
    ASSERT_TRUE(bars.FilebarDragDrop(edits, paletteButton(dlg, "Save current file"), QPoint(100, 5)));
    QToolButton *save = buttonsOf(edits).value(1);
    ASSERT_NE(save, nullptr);
    // Checked while the builder is open; closing it applies the document state, and with no
    // document open Save is disabled.
    EXPECT_TRUE(save->isEnabled()); // the builder enables every button
    dlg.CloseBtn->click();
    EXPECT_FALSE(save->isEnabled());
    // The fixed toolbar's Save follows the same rule.
    QToolButton *fixedSave = bars.Default->findChild<QToolButton *>(QStringLiteral("SaveBtn"));
    ASSERT_NE(fixedSave, nullptr);
    EXPECT_FALSE(fixedSave->isEnabled());

    form->RunHandler(QStringLiteral("New1Click"));
    TMDIChild *child = form->Documents->ActiveChild();
    ASSERT_NE(child, nullptr);
    child->Editor().InsertText("text");
    // UpdateButtons, called after the edit, refreshes the user toolbar and the fixed toolbar
    // alike.
    form->UpdateButtons();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(fixedSave->isEnabled());
}

TEST_F(MainToolbarsTest, ThePopUpOffersWhatTheToolbarAllows)
{
    TMainToolbars &bars = start();
    const auto shown = [&] {
        QStringList names;
        // Lists the pop-up's visible, non-separator items by object name, marking checked ones
        // with "*".
        for (QAction *a : bars.PMFilebar->actions())
            if (a->isVisible() && !a->isSeparator())
                names << a->objectName() + (a->isChecked() ? QStringLiteral("*") : QString());
        return names;
    };
    TDToolBar toolWindowBar;
    // A toolbar with this name gets only the four docking items in the pop-up.
    toolWindowBar.setObjectName(QStringLiteral("WMTBSmall"));
    bars.PMFilebarPopup(&toolWindowBar);
    EXPECT_EQ(shown(), (QStringList{"Top1*", "Bottom1", "Left1", "Right1"}));

    bars.PMFilebarPopup(bars.Default);
    // The fixed toolbar adds Float, Hide and Customize; the caption items appear only once it
    // floats.
    EXPECT_EQ(shown(), (QStringList{"Top1*", "Bottom1", "Left1", "Right1", "Float1", "Hide1", "Customize1"}));
    bars.Left1->trigger();
    EXPECT_EQ(bars.Default->DockStatus(), dsLeft);
    bars.PMFilebarPopup(bars.Default);
    bars.Float1->trigger();
    bars.PMFilebarPopup(bars.Default);
    EXPECT_EQ(shown(), (QStringList{"Top1", "Bottom1", "Left1", "Right1", "Float1*", "Hide1", "Showcaption1*",
                                    "Hidecaption1", "Customize1"}));
    // Hiding the caption sets caption type ctNone, which the configuration keeps as DefCaptionType
    // 0.
    bars.Hidecaption1->trigger();
    EXPECT_EQ(bars.Default->Options().FloatOptions.CaptionType(), ctNone);
    bars.Hide1->trigger();
    EXPECT_TRUE(bars.Default->isHidden());
    stop();
    // Hidden and captionless are both written at exit and restored by the next run.
    EXPECT_EQ(ReadTBModes(ConfigName).DefVisible, 0);
    EXPECT_EQ(ReadTBModes(ConfigName).DefCaptionType, 0);
    TMainToolbars &again = start();
    EXPECT_TRUE(again.Default->isHidden());
    EXPECT_EQ(again.Default->Options().FloatOptions.CaptionType(), ctNone);
}

TEST_F(MainToolbarsTest, ABadRecordIsDroppedAndTheOthersKept)
{
    start();
    stop();
    // Three controls per record; Spacer is 12 by 12 and has no glyphs, which the checks below look
    // for.
    const auto bar = [](const char *name, bool visible) {
        TTBRec r;
        r.Name = name;
        r.Visible = visible;
        r.Controls = {{"Grrrr!", 24, 22, 4, 5, 1}, {"Spacer", 12, 12, 31, 10, 0}, {"Undo", 24, 22, 47, 5, 2}};
        return r;
    };
    QByteArray bad = *EncodeTBRec(bar("Broken", true));
    // Only the middle record is broken, so the loader must drop it and still read the records on
    // either side.
    bad[104] = char(0x70); // a control count far past the arrays
    QFile f(layout);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(*EncodeTBRec(bar("Hidden", false)) + bad + *EncodeTBRec(bar("Shown", true)));
    f.close();

    TMainToolbars &bars = start();
    EXPECT_FALSE(form->FirstRun);
    // The broken record leaves no entry, and the two around it keep their order and visibility.
    EXPECT_EQ(bars.ToolbarEntries(), (QList<TToolbarEntry>{{QStringLiteral("Default"), true},
                                                          {QStringLiteral("Hidden"), false},
                                                          {QStringLiteral("Shown"), true}}));
    ZorTB *shown = bars.UserToolbar(QStringLiteral("Shown"));
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->ControlOrder().size(), 3);
    EXPECT_EQ(shown->ControlOrder()[1]->size(), QSize(12, 12));
    EXPECT_FALSE(shown->ControlOrder()[2]->isEnabled()); // Undo without a document
    stop();

    // The next save writes only the two records that loaded.
    const QList<TTBRec> saved = ReadLayoutFile(layout).Records;
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].Name, "Hidden");
    EXPECT_FALSE(saved[0].Visible);
    EXPECT_EQ(saved[1].Name, "Shown");
    QList<QByteArray> hints;
    for (const TTBControl &c : saved[1].Controls)
        hints << c.Hint;
    EXPECT_EQ(hints, (QList<QByteArray>{"Grrrr!", "Spacer", "Undo"}));
    EXPECT_EQ(saved[1].Controls[1].NumGlyphs, 0);
}

// The builder, the toolbars and the layout file as a user meets them: real keys, clicks,
// activations and window closes.
class MainToolbarsInUse : public MainToolbarsTest
{
protected:
    // Deferred deletes first, then the rest of the queue, so closed windows are gone and queued
    // signals have run before a check.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // The builder shown and made active, as after Customize... on a real screen.
    bool wantNotice = false;
    TSetupDlg *activeBuilder(TMainToolbars &bars)
    {
        if (!wantNotice)
            TBMsg = true; // the configuration loaded at start has set it
        TSetupDlg *dlg = builder(bars);
        if (dlg)
            activate(*dlg);
        return dlg;
    }
    static void activate(QWidget &w)
    {
        EXPECT_TRUE(ActivateWindowAsUser(w));
        settle();
    }
    // A right click as the window system delivers it (press and release on the window, which
    // makes the context-menu event).
    static void rightClick(QWidget *w, QPoint pos)
    {
        QWidget *top = w->window();
        // Press and release go to the top window's handle at the mapped position, the path the
        // window system takes, which is what makes the context-menu event.
        QTest::mouseClick(top->windowHandle(), Qt::RightButton, {}, w->mapTo(top, pos));
        settle();
    }
    // The window system's close (the close box, Alt+F4).
    static void closeBox(QWidget &w)
    {
        ASSERT_NE(w.windowHandle(), nullptr);
        // Closes through QWindow, as the window system's close does, not through QWidget::close.
        w.windowHandle()->close();
        settle();
    }
    int documents() const { return int(form->MDIArea->subWindowList().size()); }
    QStringList modalsAsked() const
    {
        QStringList names;
        // Modal prompts are recorded with the dialog's name as their text.
        for (const TPromptRecord &r : prompts.asked())
            if (r.Kind == TPromptKind::Modal)
                names << r.Text;
        return names;
    }
    ZorTB *toolbarWith(TMainToolbars &bars, TSetupDlg &dlg, const QString &name, const QList<const char *> &hints)
    {
        typeName(name);
        dlg.CreateNewToolbar2->click();
        ZorTB *bar = bars.UserToolbar(name);
        EXPECT_NE(bar, nullptr);
        if (!bar)
            return nullptr;
        // Each dropped button lands 100 pixels right of the one before, from x 100, so they keep
        // the order of the list after the placeholder; {"Undo"} gives two controls.
        int x = 100;
        for (const char *hint : hints) {
            EXPECT_TRUE(bars.FilebarDragDrop(bar, paletteButton(dlg, hint), QPoint(x, 5)));
            x += 100;
        }
        return bar;
    }
    static QToolButton *buttonWith(TDToolBar *bar, const char *hint)
    {
        for (QToolButton *b : buttonsOf(bar))
            if (TToolbarBinder::HintOf(b) == QLatin1String(hint))
                return b;
        return nullptr;
    }
};

TEST_F(MainToolbarsInUse, EveryWayTheBuilderGoesEndsTheBuilderMode)
{
    struct Way
    {
        const char *Name;
        std::function<void(TSetupDlg &)> Close;
    };
    const Way ways[] = {
        {"Escape", [](TSetupDlg &dlg) { QTest::keyClick(dlg.ToolbarTitleListBox, Qt::Key_Escape); }},
        {"Close button", [](TSetupDlg &dlg) { QTest::mouseClick(dlg.CloseBtn, Qt::LeftButton); }},
        {"close box", [](TSetupDlg &dlg) { closeBox(dlg); }},
    };
    TMainToolbars &bars = start();
    for (const Way &way : ways) {
        SCOPED_TRACE(way.Name);
        TSetupDlg *shownBuilder = activeBuilder(bars);
        ASSERT_NE(shownBuilder, nullptr);
        TSetupDlg &dlg = *shownBuilder;
        ASSERT_TRUE(form->ToolbarBuilderMode);
        const int before = documents();
        // While the builder is open a menu handler makes no document.
        form->RunHandler(QStringLiteral("New1Click"));
        EXPECT_EQ(documents(), before) << "no command while the builder is open";
        way.Close(dlg);
        settle();
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_FALSE(form->ToolbarBuilderMode);
        form->RunHandler(QStringLiteral("New1Click"));
        // After the builder closes the same handler makes one.
        EXPECT_EQ(documents(), before + 1);
    }
    // The main window closing takes the builder with it; its toolbars are saved as usual.
    TSetupDlg *shownBuilder = activeBuilder(bars);
    ASSERT_NE(shownBuilder, nullptr);
    TSetupDlg &dlg = *shownBuilder;
    // The builder is still open when the run stops.
    toolbarWith(bars, dlg, QStringLiteral("Kept"), {"Undo"});
    stop();
    const QList<TTBRec> saved = ReadLayoutFile(layout).Records;
    ASSERT_EQ(saved.size(), 1);
    // The placeholder and Undo.
    EXPECT_EQ(saved[0].Controls.size(), 2);
}

TEST_F(MainToolbarsInUse, TheNoticeComesOncePerOpeningOfTheBuilder)
{
    TMainToolbars &bars = start();
    // TBMsg false and kept so by activeBuilder, so opening the builder asks the notice.
    wantNotice = true;
    TBMsg = false;
    const auto answerOK = [this] {
        prompts.pushModal([](QDialog &d) {
            auto &notice = dynamic_cast<TTBMessage &>(d);
            QTest::mouseClick(notice.OKBtn, Qt::LeftButton);
        });
    };
    // A single answer: a second notice in this opening would find none queued and show up in the
    // prompts' errors.
    answerOK();
    TSetupDlg *shownBuilder = activeBuilder(bars);
    ASSERT_NE(shownBuilder, nullptr);
    TSetupDlg &dlg = *shownBuilder;
    // Closing the notice gives the builder back its activation, again and again.
    for (int i = 0; i < 3; ++i) {
        activate(*form);
        activate(dlg);
    }
    EXPECT_EQ(modalsAsked(), QStringList{QStringLiteral("TBMessage")});
    QTest::keyClick(dlg.ToolbarTitleListBox, Qt::Key_Escape);
    settle();

    answerOK();
    activeBuilder(bars);
    // A new opening of the builder asks it once more.
    EXPECT_EQ(modalsAsked(), (QStringList{QStringLiteral("TBMessage"), QStringLiteral("TBMessage")}));
    EXPECT_EQ(prompts.pending(), 0);
    EXPECT_TRUE(prompts.errors().isEmpty()) << prompts.errors().join(QLatin1Char('\n')).toStdString();
    // Answering the notice does not set TBMsg.
    EXPECT_FALSE(TBMsg);
}

TEST_F(MainToolbarsInUse, UserToolbarButtonsRunNothingWhileTheBuilderIsOpen)
{
    TMainToolbars &bars = start();
    form->resize(800, 600);
    form->RunHandler(QStringLiteral("New1Click"));
    form->RunHandler(QStringLiteral("New1Click"));
    // Two documents tiled vertically, so the window geometries captured below are in a known
    // arrangement.
    form->RunHandler(QStringLiteral("TileVertical1Click"));
    settle();
    TSetupDlg *shownBuilder = activeBuilder(bars);
    ASSERT_NE(shownBuilder, nullptr);
    TSetupDlg &dlg = *shownBuilder;
    ZorTB *bar = toolbarWith(bars, dlg, QStringLiteral("Mine"),
                             {"Create a new file", "Cascade", "Tile horizontally",
                              "Arrange window icons at bottom of main window", "Exit", "Tile vertically"});
    ASSERT_NE(bar, nullptr);
    settle();
    const auto geometries = [this] {
        QList<QRect> rects;
        for (QMdiSubWindow *w : form->MDIArea->subWindowList())
            rects << w->geometry();
        return rects;
    };
    const QList<QRect> before = geometries();
    // Tile vertically is left out: each of the others, Exit included, must leave the main window
    // shown, the document count at two and every window where it was.
    for (const char *hint : {"Create a new file", "Cascade", "Tile horizontally",
                             "Arrange window icons at bottom of main window", "Exit"}) {
        SCOPED_TRACE(hint);
        QToolButton *b = buttonWith(bar, hint);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(documents(), 2);
        EXPECT_EQ(geometries(), before);
    }
    // The tile mode set before the builder opened is unchanged.
    EXPECT_EQ(form->TileMode, TTileMode::Vertical);

    // Tiling vertically is the one window command that still acts.
    form->RunHandler(QStringLiteral("Cascade1Click"));
    // The Cascade menu handler is blocked as well while the builder is open.
    EXPECT_EQ(geometries(), before);
    dlg.CloseBtn->click();
    form->RunHandler(QStringLiteral("Cascade1Click"));
    settle();
    // Once the builder is closed, Cascade moves the windows.
    EXPECT_NE(geometries(), before);
    QTest::mouseClick(buttonWith(bar, "Create a new file"), Qt::LeftButton);
    // The user toolbar's New acts again: a third document.
    EXPECT_EQ(documents(), 3);
}

// Page setup is one of the commands that act while the builder is open: from the File menu and
// from a user toolbar's button, both clicked with the mouse.
TEST_F(MainToolbarsInUse, PageSetupOpensWhileTheBuilderIsOpen)
{
    TMainToolbars &bars = start();
    TSetupDlg *shownBuilder = activeBuilder(bars);
    ASSERT_NE(shownBuilder, nullptr);
    TSetupDlg &dlg = *shownBuilder;
    ZorTB *bar = toolbarWith(bars, dlg, QStringLiteral("Mine"), {"Page setup"});
    ASSERT_NE(bar, nullptr);
    settle();
    ASSERT_TRUE(form->ToolbarBuilderMode);
    const auto fromMenu = [this] {
        QMenu *file = form->Menus.menu(QStringLiteral("File1"));
        QAction *item = form->Menus.action(QStringLiteral("Pagesetup1"));
        ASSERT_TRUE(file && item);
        QMenuBar *bar = form->MainMenu1;
        // Opens the File menu by clicking its title in the menu bar and waits up to two seconds
        // for the pop-up before clicking the Page setup item; an ASSERT here leaves only the
        // lambda.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, 2000));
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(item).center());
    };
    const auto fromButton = [bar] {
        QToolButton *b = buttonWith(bar, "Page setup");
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    };
    const struct
    {
        const char *Way;
        std::function<void()> Click;
    } ways[] = {{"File menu", fromMenu}, {"user toolbar button", fromButton}};
    for (const auto &way : ways) {
        SCOPED_TRACE(way.Way);
        bool shown = false;
        // The answer records whether the modal was the page setup dialog and dismisses it with
        // reject.
        prompts.pushModal([&shown](QDialog &d) {
            shown = dynamic_cast<TPageSetup *>(&d) != nullptr;
            d.reject();
        });
        way.Click();
        settle();
        // Stops here if it did not: the unused answer would go to the next way.
        ASSERT_TRUE(shown) << "Page setup did not open";
        // Page setup does not end builder mode.
        EXPECT_TRUE(form->ToolbarBuilderMode);
    }
    dlg.CloseBtn->click();
}

TEST_F(MainToolbarsInUse, AFloatingToolWindowToolbarGoesWithItsWindow)
{
    start();
    form->RunHandler(QStringLiteral("WindowManager1Click"));
    settle();
    ASSERT_NE(WinMgr, nullptr);
    ASSERT_TRUE(WinMgr->isVisible());
    QPointer<TDToolBar> bar = WinMgr->ToolBar;
    // The window manager's toolbar keeps 3 pixels of spacing at the sides and at top and bottom.
    EXPECT_EQ(bar->LRSpace(), 3);
    EXPECT_EQ(bar->TBSpace(), 3);
    // A double click on the toolbar's own face, past its last button, floats it.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 2, bar->height() / 2));
    settle();
    ASSERT_EQ(bar->DockStatus(), dsFloat);
    EXPECT_TRUE(bar->isVisible());

    // The floating toolbar hides with its window and comes back floating when the window is shown
    // again.
    closeBox(*WinMgr);
    EXPECT_FALSE(WinMgr->isVisible());
    EXPECT_FALSE(bar->isVisible());
    form->RunHandler(QStringLiteral("WindowManager1Click"));
    settle();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->DockStatus(), dsFloat);

    stop();
    // The QPointer turns null: the toolbar is destroyed when the run stops.
    EXPECT_TRUE(bar.isNull());
}

TEST_F(MainToolbarsInUse, ARightClickOpensThePopUpOfEveryToolbar)
{
    TMainToolbars &bars = start();
    form->RunHandler(QStringLiteral("WindowManager1Click"));
    settle();
    ASSERT_NE(WinMgr, nullptr);
    const auto shown = [&] {
        QStringList names;
        for (QAction *a : bars.PMFilebar->actions())
            if (a->isVisible() && !a->isSeparator())
                names << a->objectName();
        return names;
    };
    struct Case
    {
        const char *Name;
        std::function<QWidget *()> Target;
        QStringList Items;
    };
    const QStringList docking{"Top1", "Bottom1", "Left1", "Right1"};
    const QStringList all{"Top1", "Bottom1", "Left1", "Right1", "Float1", "Hide1", "Customize1"};
    // Tool window toolbars offer only docking; the main toolbar offers all items, even on a
    // disabled button.
    const Case cases[] = {
        {"window manager's toolbar", [] { return static_cast<QWidget *>(WinMgr->ToolBar); }, docking},
        {"window manager's button", [] { return static_cast<QWidget *>(WinMgr->OpenBtn); }, docking},
        {"disabled button of the main toolbar",
         [&] { return static_cast<QWidget *>(bars.Default->findChild<QToolButton *>(QStringLiteral("SaveBtn"))); },
         all},
        {"enabled button of the main toolbar",
         [&] { return static_cast<QWidget *>(bars.Default->findChild<QToolButton *>(QStringLiteral("OpenBtn"))); },
         all},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        QWidget *target = c.Target();
        ASSERT_NE(target, nullptr);
        // Makes sure the case really right-clicks a disabled button.
        if (QLatin1String(c.Name).startsWith(QLatin1String("disabled"))) {
            ASSERT_FALSE(target->isEnabled());
        }
        rightClick(target, QPoint(3, 3));
        EXPECT_TRUE(bars.PMFilebar->isVisible());
        EXPECT_EQ(shown(), c.Items);
        // Hidden between cases, so the next visibility check cannot see the previous pop-up.
        bars.PMFilebar->hide();
        settle();
    }
    // Its docking items move the tool window's toolbar.
    rightClick(WinMgr->ToolBar, QPoint(WinMgr->ToolBar->width() - 2, 3));
    bars.Bottom1->trigger();
    EXPECT_EQ(WinMgr->ToolBar->DockStatus(), dsBottom);
}

// Customize... from the fixed toolbar's pop-up opens the builder over the main window, centred
// across it and below its first toolbar row: in a main window with room enough, the row where
// buttons are dropped stays uncovered.
TEST_F(MainToolbarsInUse, TheBuilderOpensBelowTheFixedToolbarRow)
{
    TMainToolbars &bars = start();
    TBMsg = true; // the notice is not what this test is about
    const QRect screen = form->screen()->availableGeometry();
    // The main window fills the available screen less 10 pixels each side; the wait gives the
    // window manager time and its result is not checked, since the checks below are what count.
    form->setGeometry(screen.adjusted(10, 10, -10, -10));
    (void)(WaitForWindowSettled(*form)
           && QTest::qWaitFor([&] { return screen.contains(OuterGeometry(*form)) && form->height() > screen.height() / 2; },
                              10000));
    settle();
    // A right click near the fixed toolbar's right end opens its pop-up, where Customize is then
    // clicked.
    rightClick(bars.Default, QPoint(bars.Default->width() - 3, 3));
    ASSERT_TRUE(bars.PMFilebar->isVisible());
    QTest::mouseClick(bars.PMFilebar, Qt::LeftButton, {}, bars.PMFilebar->actionGeometry(bars.Customize1).center());
    settle();
    TSetupDlg *dlg = bars.SetupDlg.data();
    ASSERT_TRUE(dlg && dlg->isVisible());
    ASSERT_TRUE(form->ToolbarBuilderMode);

    // BuilderFrame computes where the builder belongs from its frame size, the main window's
    // frame, the fixed toolbar's control height and side spacing, and the screen.
    const TToolbarMetrics metrics = bars.Default->Metrics();
    const auto expected = [&] {
        return BuilderFrame(OuterGeometry(*dlg).size(), OuterGeometry(*form), metrics.ControlHeight, metrics.LRSpace,
                            {screen});
    };
    // A window manager frames and places the window in its own time: the frames compared are the
    // ones it settled on, as the X server has them.
    const auto placed = [&] {
        return WaitForWindowSettled(*dlg) && QTest::qWaitFor([&] { return OuterGeometry(*dlg) == expected(); }, 10000);
    };
    (void)placed(); // checked below
    EXPECT_EQ(OuterGeometry(*dlg), expected());
    const int centre = OuterGeometry(*form).center().x();
    // Within one pixel, which leaves room for rounding when the widths differ by an odd amount.
    EXPECT_LE(std::abs(OuterGeometry(*dlg).center().x() - centre), 1);
    const QRect row(bars.Default->mapToGlobal(QPoint(0, 0)), bars.Default->size());
    EXPECT_GT(OuterGeometry(*dlg).top(), row.bottom()) << "the builder covers the toolbar row";

    // Opened again after the main window has moved, it follows it.
    QTest::keyClick(dlg->ToolbarTitleListBox, Qt::Key_Escape);
    settle();
    ASSERT_FALSE(dlg->isVisible());
    // Moved 5 pixels left, so the builder's place must be computed again when it reopens.
    form->move(form->pos() + QPoint(-5, 0));
    settle();
    rightClick(bars.Default, QPoint(bars.Default->width() - 3, 3));
    QTest::mouseClick(bars.PMFilebar, Qt::LeftButton, {}, bars.PMFilebar->actionGeometry(bars.Customize1).center());
    settle();
    ASSERT_TRUE(dlg->isVisible());
    (void)placed(); // checked below
    EXPECT_EQ(OuterGeometry(*dlg), expected());
}

TEST_F(MainToolbarsInUse, ALayoutThatCannotBeWrittenIsReportedAndRenameKeepsTheToolbars)
{
    TMainToolbars &bars = start();
    TSetupDlg *shownBuilder = activeBuilder(bars);
    ASSERT_NE(shownBuilder, nullptr);
    TSetupDlg &dlg = *shownBuilder;
    ZorTB *mine = toolbarWith(bars, dlg, QStringLiteral("Mine"), {"Undo"});
    ASSERT_NE(mine, nullptr);
    // A folder where the layout file belongs.
    ASSERT_TRUE(QFile::remove(layout));
    ASSERT_TRUE(QDir().mkpath(layout));

    dlg.ToolbarTitleListBox->setCurrentItem(dlg.ToolbarTitleListBox->findItems("Mine", Qt::MatchExactly).value(0));
    typeName(QStringLiteral("Yours"));
    prompts.pushButton(mbOK);
    // The rename saves the layout; the failure is shown as an error box, answered with OK.
    dlg.TBRenameBtn->click();
    ASSERT_FALSE(prompts.asked().isEmpty());
    const TPromptRecord told = prompts.asked().last();
    EXPECT_EQ(told.Type, mtError);
    // The message is the path, then "!" and a blank line, then the reason.
    EXPECT_TRUE(told.Text.startsWith(QStringLiteral("Unable to save the toolbars to ") + layout + QStringLiteral("!\n\n")))
        << told.Text.toStdString();
    // Longer than the path part plus those three characters, so some reason text follows.
    EXPECT_GT(told.Text.size(), (QStringLiteral("Unable to save the toolbars to ") + layout).size() + 3)
        << "the reason follows";
    // The toolbar is the same one, renamed, with its buttons.
    EXPECT_EQ(bars.UserToolbar(QStringLiteral("Yours")), mine);
    EXPECT_EQ(buttonsOf(mine).size(), 2);
    EXPECT_TRUE(mine->isVisible());
    EXPECT_EQ(dlg.ToolbarTitleListBox->findItems("Yours", Qt::MatchExactly).size(), 1);

    // At exit the same.
    prompts.pushButton(mbOK);
    const int asked = int(prompts.asked().size());
    stop();
    // The save at exit fails the same way and asks exactly one more error box.
    ASSERT_EQ(prompts.asked().size(), asked + 1);
    EXPECT_TRUE(prompts.asked().last().Text.startsWith(QStringLiteral("Unable to save the toolbars to ")));
    // The directory is left in place.
    EXPECT_TRUE(QFileInfo(layout).isDir());
    EXPECT_TRUE(prompts.errors().isEmpty()) << prompts.errors().join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainToolbarsInUse, ToolbarVisibilityOutlivesAMinimizedExit)
{
    TMainToolbars &bars = start();
    TSetupDlg *shownBuilder = activeBuilder(bars);
    ASSERT_NE(shownBuilder, nullptr);
    TSetupDlg &dlg = *shownBuilder;
    toolbarWith(bars, dlg, QStringLiteral("Mine"), {});
    dlg.CloseBtn->click();
    bars.PMFilebarPopup(bars.Default);
    bars.Hide1->trigger();
    form->showMinimized();
    settle();
    // Default hidden and Mine shown when the window is minimized.
    ASSERT_TRUE(form->isMinimized());
    {
        // Minimizing writes each toolbar's visibility under Toolbars\VisArray, one value per
        // index: 0 for Default, 1 for Mine.
        TRegIniStore store(QStringLiteral("C_USERS"), ConfigKeyPath(ConfigName));
        EXPECT_EQ(store.ReadSection(QStringLiteral("Toolbars\\VisArray")), (QStringList{"0", "1"}));
        EXPECT_FALSE(store.ReadBool(QStringLiteral("Toolbars\\VisArray"), QStringLiteral("0"), true));
        EXPECT_TRUE(store.ReadBool(QStringLiteral("Toolbars\\VisArray"), QStringLiteral("1"), false));
    }
    stop();
    // Exiting while minimized marks the visibility array to be bypassed and keeps Default as
    // hidden.
    EXPECT_TRUE(ReadTBModes(ConfigName).ByPassVisArray);
    EXPECT_EQ(ReadTBModes(ConfigName).DefVisible, 0);

    // The next run starts minimized; its restore takes the kept visibility.
    TMainToolbars &again = start();
    settle();
    // The new run starts minimized, as it ended.
    ASSERT_TRUE(form->isMinimized());
    ZorTB *mineBack = again.UserToolbar(QStringLiteral("Mine"));
    ASSERT_NE(mineBack, nullptr);
    form->showNormal();
    // On X the window manager answers the minimized start and the restore in its own time: an
    // answer to the start that comes after the restore was asked for minimizes the window once
    // more, until the restore's answer. What counts is the state the window comes to.
    const auto restored = [&](QWidget *shown) {
        return QTest::qWaitFor([&] { settle(); return !form->isMinimized() && !shown->isHidden(); }, 10000);
    };
    EXPECT_TRUE(restored(mineBack));
    EXPECT_TRUE(again.Default->isHidden());
    EXPECT_FALSE(mineBack->isHidden());
    // The restore clears the bypass flag.
    EXPECT_FALSE(again.Modes.ByPassVisArray);

    // A minimize and restore within a run gives back what was shown.
    again.ShowToolbar(QStringLiteral("Default"), true);
    form->showMinimized();
    settle();
    // Mine is hidden while minimized, but the restore gives back what was shown at the minimize,
    // so both toolbars come back shown.
    again.ShowToolbar(QStringLiteral("Mine"), false);
    form->showNormal();
    EXPECT_TRUE(restored(again.Default));
    EXPECT_FALSE(again.Default->isHidden());
    EXPECT_FALSE(mineBack->isHidden());
}

} // namespace
