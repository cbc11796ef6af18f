/*
 * Tests the static menu table and the builder that turns it into Qt menus. The table tests walk
 * menuTable() in order and check parent order, separators, key parsing, key clashes, clashes with
 * the menu bar's Alt letters, pop-up handlers and editor key marks. The builder tests build a
 * MenuWindow, whose binder records each action by name and logs the handler name when the action
 * fires. They compare every built action with its table entry, apply state rules, and send real
 * key clicks to a focused KeySink to see which handler runs and which keys fall through. The last
 * test covers TWindowListMenu's numbered captions, checked entry, separator and activation.
 */
#include "engine/editcontroller.h"
#include "mainwin/menutable.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QWidget>

#include <map>
#include <memory>

namespace {

// True for the kinds that may hold other entries; the structure test requires the parent of every
// non-root entry to be one of these.
bool isContainer(TMenuKind k)
{
    return k == TMenuKind::Bar || k == TMenuKind::Popup || k == TMenuKind::SubMenu;
}

// The access letter of a caption ("&&" is a literal ampersand), or 0.
QChar accessLetter(const QString &caption)
{
    // The loop stops one character short of the end, so a trailing lone '&' yields no letter. For
    // example, "Save &As" finds '&' at index 5 and returns 'A', while "R&&D" skips the pair and
    // returns 0.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        // Skipping past the second '&' of an escaped pair keeps "&&x" from being read as a marker
        // before x.
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        // The letter is upper-cased so it can be compared with the 'A'–'Z' letters the Alt-key
        // test derives from Qt key codes.
        return caption[i + 1].toUpper();
    }
    // A default QChar is the "no letter" result. A bar caption with no marker still inserts it
    // into barLetters.
    return {};
}

// Counts unescaped '&' markers with the same scan as accessLetter, so "A&&B &Copy" gives 1. The
// structure test allows at most one marker per caption.
int accessMarks(const QString &caption)
{
    int n = 0;
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&'))
            ++i;
        else
            ++n;
    }
    return n;
}

// A widget standing in for the document editor: it records the keys that reach it.
class KeySink : public QWidget
{
public:
    // Holds the keys that got past every shortcut, in arrival order; tests clear it before each
    // click.
    QList<QKeyCombination> received;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // The test's key clicks press the modifier keys on their own first.
        switch (e->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
            return;
        default:
            // keyCombination keeps the modifiers, so Ctrl+B is stored as Ctrl+B and can be
            // compared with QKeyCombination(mods, key).
            received.append(e->keyCombination());
        }
    }
};

// The main window as far as menus go: the built bar, both pop-ups and a focused editor.
struct MenuWindow
{
    QMainWindow window;
    // Raw pointer; the window takes ownership once the editor is set as its central widget.
    KeySink *editor = nullptr;
    TMenuBuilder menus;
    // Handler names in the order their actions fired.
    QList<QString> calls;
    // Maps object name to action for every action the builder handed to the binder; emplace keeps
    // the first action if a name comes twice.
    std::map<QString, QAction *> bound;

    MenuWindow()
    {
        // This is the binder the builder calls. It records the action and, on each trigger,
        // appends the handler name, so tests can see what would run without any real handlers.
        auto bind = [this](const QString &handler, QAction *a) {
            bound.emplace(a->objectName(), a);
            // The window is the connection's context object, so the connection goes away with the
            // window.
            QObject::connect(a, &QAction::triggered, &window, [this, handler] { calls.append(handler); });
        };
        // The bar and both pop-ups go through the same binder. The tests look up pop-up entries
        // and their open handlers, so both pop-ups must be built here.
        menus.buildMainMenu(window.menuBar(), &window, bind);
        menus.buildPopup(QStringLiteral("MDIPopupMenu1"), &window, bind);
        menus.buildPopup(QStringLiteral("MainPopupMenu1"), &window, bind);
        // With StrongFocus the sink can hold keyboard focus, so window shortcuts get the first
        // chance at a key and the sink sees only what falls through.
        editor = new KeySink;
        editor->setFocusPolicy(Qt::StrongFocus);
        window.setCentralWidget(editor);
    }

    // Returns whether the window became active, since window shortcuts only fire in the active
    // window. The window is activated before focus is set so that the focus lands in it.
    bool showActive()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        editor->setFocus();
        return QTest::qWaitForWindowActive(&window);
    }
};

} // namespace

// Walks the table once, in order, so a child listed before its parent fails the parent lookup:
// parents must come first. It also checks the fields of each kind, a single access marker, check
// flags and the three roots.
TEST(MenuTable, StructureIsSound)
{
    QSet<QString> seen;
    QMap<QString, TMenuKind> kinds;
    for (const TMenuEntry &e : menuTable()) {
        const QString name = e.nameText();
        // Names must be unique because the builder's action() and menu() look entries up by name.
        EXPECT_FALSE(seen.contains(name)) << "duplicate name " << e.name;
        seen.insert(name);
        kinds.insert(name, e.kind);

        if (e.kind == TMenuKind::Bar || e.kind == TMenuKind::Popup) {
            EXPECT_STREQ(e.parent, "") << e.name;
        } else {
            // ASSERT stops at the first misplaced entry, since the kind lookup below needs the
            // parent to be present.
            ASSERT_TRUE(kinds.contains(e.parentText()))
                << e.name << ": parent " << e.parent << " missing or after its child";
            EXPECT_TRUE(isContainer(kinds.value(e.parentText()))) << e.name;
        }
        switch (e.kind) {
        case TMenuKind::Item:
            EXPECT_STRNE(e.handler, "") << e.name << " runs nothing";
            EXPECT_STRNE(e.caption, "") << e.name;
            break;
        case TMenuKind::Separator:
            EXPECT_STREQ(e.caption, "") << e.name;
            EXPECT_STREQ(e.handler, "") << e.name;
            EXPECT_STREQ(e.shortcut, "") << e.name;
            break;
        case TMenuKind::SubMenu:
            EXPECT_STRNE(e.caption, "") << e.name;
            EXPECT_STREQ(e.shortcut, "") << e.name;
            break;
        default:
            break;
        }
        if (e.kind != TMenuKind::Separator) {
            // Separators are skipped here because their caption must already be empty.
            EXPECT_LE(accessMarks(e.captionText()), 1) << e.name << " " << e.caption;
        }
        // mfChecked and mfRadio only make sense on a checkable action; the builder test compares
        // isChecked with mfChecked.
        if (e.has(mfChecked) || e.has(mfRadio)) {
            EXPECT_TRUE(e.has(mfCheckable)) << e.name;
        }
    }
    for (const char *root : {"MainMenu1", "MDIPopupMenu1", "MainPopupMenu1"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(root))) << root;
}

// A separator is named after the entry it stands before, so the next sibling must be that entry.
TEST(MenuTable, SeparatorsStandBeforeTheirNamesake)
{
    // Siblings are found by equal parentText while scanning forward, so entries of nested submenus
    // in between are passed over. A separator's name must be 'N' followed by the name of its next
    // sibling.
    const auto table = menuTable();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].kind != TMenuKind::Separator)
            continue;
        const TMenuEntry *next = nullptr;
        for (size_t j = i + 1; j < table.size() && !next; ++j)
            if (table[j].parentText() == table[i].parentText())
                next = &table[j];
        // A separator that is the last entry of its menu has no namesake and fails here.
        ASSERT_NE(next, nullptr) << table[i].name << " ends its menu";
        EXPECT_EQ(table[i].nameText(), QLatin1Char('N') + next->nameText());
    }
}

// Each non-empty shortcut must parse to exactly one combination with a known key, because other
// tests read only element 0.
TEST(MenuTable, KeysParseToOneCombination)
{
    for (const TMenuEntry &e : menuTable()) {
        if (e.shortcut[0] == '\0')
            continue;
        const QKeySequence k = e.keySequence();
        ASSERT_EQ(k.count(), 1) << e.name << " " << e.shortcut;
        EXPECT_NE(k[0].key(), Qt::Key_unknown) << e.name << " " << e.shortcut;
    }
}

// Two enabled actions with one key in one window make Qt refuse both.
TEST(MenuTable, NoTwoWindowLevelItemsShareAKey)
{
    // Keyed by the parsed sequence rather than the string, so two spellings of one key still
    // collide. Entries whose keys are not window-level are built with widget shortcuts (see the
    // builder test) and are skipped.
    std::map<QKeySequence, QString> owner;
    for (const TMenuEntry &e : menuTable()) {
        if (!isWindowLevelKey(e))
            continue;
        // On a clash, emplace returns fresh as false along with the existing owner, so the message
        // names both entries.
        const auto [it, fresh] = owner.emplace(e.keySequence(), e.nameText());
        EXPECT_TRUE(fresh) << e.name << " and " << it->second.toStdString() << " share "
                           << e.shortcut;
    }
    // at() throws if no window-level entry owns Alt+N, which fails the test.
    EXPECT_EQ(owner.at(QKeySequence(QStringLiteral("Alt+N"))), QStringLiteral("InsertLineAfter1"));
}

// Alt plus a menu's access letter opens that menu; an item key there would fight it.
TEST(MenuTable, AltKeysLeaveTheMenuBarLettersFree)
{
    // Collects the access letters of the bar's top-level menus, which are the direct children of
    // MainMenu1.
    QSet<QChar> barLetters;
    for (const TMenuEntry &e : menuTable())
        if (e.parentText() == QLatin1String("MainMenu1"))
            barLetters.insert(accessLetter(e.captionText()));
    // Two top menus sharing a letter would leave fewer than 8 in the set.
    EXPECT_EQ(barLetters.size(), 8);

    for (const TMenuEntry &e : menuTable()) {
        if (!isWindowLevelKey(e))
            continue;
        const QKeyCombination k = e.keySequence()[0];
        // Only Alt alone with a letter can open a bar menu; keys such as Alt+Shift+letter or
        // Alt+Backspace are passed over.
        if (k.keyboardModifiers() != Qt::AltModifier || k.key() < Qt::Key_A || k.key() > Qt::Key_Z)
            continue;
        // Qt::Key_A to Qt::Key_Z are consecutive, so the offset gives the letter; Alt+N maps to
        // 'N'.
        const QChar letter = QLatin1Char(char('A' + (k.key() - Qt::Key_A)));
        EXPECT_FALSE(barLetters.contains(letter)) << e.name << " " << e.shortcut;
    }
}

// The pop-ups run the bar's commands; a handler only they name is likely a typo.
TEST(MenuTable, PopupHandlersAreTheBarsHandlers)
{
    // Gathers the handlers of every item under the bar; each pop-up item must then use one of
    // them, except the single exemption below.
    QSet<QString> barHandlers;
    for (const TMenuEntry &e : menuTable())
        if (e.kind == TMenuKind::Item && menuRootOf(e) == QLatin1String("MainMenu1"))
            barHandlers.insert(e.handlerText());
    for (const TMenuEntry &e : menuTable()) {
        if (e.kind != TMenuKind::Item || menuRootOf(e) == QLatin1String("MainMenu1"))
            continue;
        if (e.handlerText() == QLatin1String("SpellCheck2Click"))
            continue; // the pop-up's own spell check, which runs SpellClick
        EXPECT_TRUE(barHandlers.contains(e.handlerText())) << e.name << " " << e.handler;
    }
}

// A bar item whose key the editors' key table also claims must say so, because which of the two
// acts depends on the item's state.
TEST(MenuTable, KeysSharedWithTheEditorAreMarked)
{
    // Reads the editor controller's Default key table. Only single-stroke bindings (SecondKey 0)
    // are kept, since a menu key is one combination.
    const auto controller = CreateMainController();
    const TKeyTable *table = controller->Table("Default");
    ASSERT_NE(table, nullptr);
    QSet<QKeySequence> editorKeys;
    for (const TKeyBinding &b : table->Bindings())
        if (b.SecondKey == 0)
            editorKeys.insert(QKeySequence(QKeyCombination(b.Modifiers, Qt::Key(b.Key))));
    // Guards that the bindings were actually read, using a key the menu also claims.
    ASSERT_TRUE(editorKeys.contains(QKeySequence(QStringLiteral("Ctrl+B"))));

    for (const TMenuEntry &e : menuTable()) {
        // The check runs both ways: a shared key must carry mfEditorKey, and mfEditorKey on an
        // entry without a shared key fails too.
        const bool shared = isWindowLevelKey(e) && editorKeys.contains(e.keySequence());
        EXPECT_EQ(shared, e.has(mfEditorKey)) << e.name << " " << e.shortcut;
    }
}

// Builds the real window and compares each non-bar entry with the action built for it, looked up
// by name.
TEST(MenuBuilder, BuildsEveryEntryAsTheTableSays)
{
    MenuWindow w;
    EXPECT_EQ(w.window.menuBar()->objectName(), QStringLiteral("MainMenu1"));
    for (const TMenuEntry &e : menuTable()) {
        const QString name = e.nameText();
        if (e.kind == TMenuKind::Bar)
            continue;
        QAction *a = w.menus.action(name);
        ASSERT_NE(a, nullptr) << e.name << " not built";
        EXPECT_EQ(a->objectName(), name);
        if (e.kind == TMenuKind::Separator) {
            EXPECT_TRUE(a->isSeparator()) << e.name;
            continue;
        }
        // A submenu or pop-up is both a QMenu and an action; action(name)->menu() must be that
        // same menu.
        if (e.kind == TMenuKind::SubMenu || e.kind == TMenuKind::Popup) {
            ASSERT_NE(w.menus.menu(name), nullptr) << e.name;
            EXPECT_EQ(w.menus.menu(name)->objectName(), name);
            EXPECT_EQ(a->menu(), w.menus.menu(name)) << e.name;
        }
        // Pop-ups have no caption, hint or key of their own to compare.
        if (e.kind == TMenuKind::Popup)
            continue;
        EXPECT_EQ(a->text(), e.captionText()) << e.name;
        EXPECT_EQ(a->statusTip(), e.hintText()) << e.name;
        EXPECT_EQ(a->shortcut(), e.keySequence()) << e.name;
        // Qt reports a hidden action as disabled.
        EXPECT_EQ(a->isEnabled(), !e.has(mfDisabled) && a->isVisible()) << e.name;
        EXPECT_EQ(a->isCheckable(), e.has(mfCheckable)) << e.name;
        EXPECT_EQ(a->isChecked(), e.has(mfChecked)) << e.name;
        if (e.shortcut[0] != '\0') {
            // Window-level keys fire anywhere in the window. Other keys use widget context, so
            // they act only within a widget holding the action and not from the editor.
            EXPECT_EQ(a->shortcutContext(),
                      isWindowLevelKey(e) ? Qt::WindowShortcut : Qt::WidgetShortcut)
                << e.name;
        }
        if (e.handler[0] != '\0') {
            // ASSERT, because at() below throws on a missing name.
            ASSERT_TRUE(w.bound.count(name)) << e.name << " not handed to the binder";
            EXPECT_EQ(w.bound.at(name), a);
        }
    }
    // Open handlers of the pop-ups are bound too.
    EXPECT_TRUE(w.bound.count(QStringLiteral("MDIPopupMenu1")));
    EXPECT_TRUE(w.bound.count(QStringLiteral("MainPopupMenu1")));
}

// Checks the order of the bar's top menus. For three sample menus it also checks that the built
// actions follow table order.
TEST(MenuBuilder, MenusHoldTheirItemsInOrder)
{
    MenuWindow w;
    QStringList top;
    for (QAction *a : w.window.menuBar()->actions())
        top << a->objectName();
    EXPECT_EQ(top, QStringList({"File1", "Edit1", "Text1", "Search1", "Options1", "View1",
                                "Window1", "Help1"}));

    for (const char *menuName : {"Edit1", "Tabs1", "MDIPopupMenu1"}) {
        QStringList expected;
        for (const TMenuEntry &e : menuTable())
            if (e.parentText() == QLatin1String(menuName) &&
                !(e.has(mfHidden) && menuRootOf(e) == QLatin1String("MainMenu1")))
                expected << e.nameText();
        QStringList built;
        // menu() must be non-null for these names, or this line dereferences null.
        for (QAction *a : w.menus.menu(QString::fromLatin1(menuName))->actions())
            built << a->objectName();
        EXPECT_EQ(built, expected) << menuName;
    }
}

// The Edit menu's hidden twins carry keys; an invisible action's key would be dead.
TEST(MenuBuilder, HiddenTwinsKeepTheirKeysOnTheWindow)
{
    // The twins sit on the window, not in the Edit menu, and stay visible so their shortcuts stay
    // live.
    MenuWindow w;
    for (const char *twin : {"Undo2", "Redo2", "Cut2", "Copy2", "Paste2"}) {
        QAction *a = w.menus.action(QString::fromLatin1(twin));
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(w.window.actions().contains(a)) << twin;
        EXPECT_FALSE(w.menus.menu(QStringLiteral("Edit1"))->actions().contains(a)) << twin;
        EXPECT_TRUE(a->isVisible()) << twin;
    }
    // The pop-up twins carry no key and are simply hidden.
    EXPECT_FALSE(w.menus.action(QStringLiteral("Undo4"))->isVisible());

    // Rules that hide things never silence a twin.
    w.menus.apply({{QStringLiteral("Undo2"), {false, false, std::nullopt}}});
    // A rule that would hide and disable Undo2 leaves it visible; only the disabling takes effect,
    // as the next check shows.
    EXPECT_TRUE(w.menus.action(QStringLiteral("Undo2"))->isVisible());
    EXPECT_FALSE(w.menus.action(QStringLiteral("Undo2"))->isEnabled());
}

TEST(MenuBuilder, ApplySetsOnlyWhatTheRulesSay)
{
    MenuWindow w;
    TMenuDocState s;
    // A document with text, a selection and undo history; tabType 2 is the value under which
    // Smarttabs1 is checked below.
    s.doc = s.any = s.text = s.sel = true;
    s.canUndo = true;
    s.tabType = 2;
    // menuState turns the document state into per-name rules, which apply() sets on the built
    // actions.
    w.menus.apply(menuState(s));

    EXPECT_TRUE(w.menus.action(QStringLiteral("Cut1"))->isEnabled());
    EXPECT_TRUE(w.menus.action(QStringLiteral("Undo1"))->isEnabled());
    EXPECT_FALSE(w.menus.action(QStringLiteral("Redo1"))->isEnabled());
    EXPECT_TRUE(w.menus.action(QStringLiteral("Smarttabs1"))->isChecked());
    EXPECT_FALSE(w.menus.action(QStringLiteral("Realtabs1"))->isChecked());
    // Undo3 is shown and Redo3 hidden, following canUndo true and canRedo false.
    EXPECT_TRUE(w.menus.action(QStringLiteral("Undo3"))->isVisible());
    EXPECT_FALSE(w.menus.action(QStringLiteral("Redo3"))->isVisible());
    // Items without rules keep their built state.
    EXPECT_TRUE(w.menus.action(QStringLiteral("Exit1"))->isEnabled());
    EXPECT_FALSE(w.menus.action(QStringLiteral("Syncscroll1"))->isChecked());

    // Unknown names are ignored rather than fatal.
    w.menus.apply({{QStringLiteral("NoSuchItem1"), {true, true, true}}});
}

TEST(MenuBuilder, RadioTabItemsStayExclusiveWhenClicked)
{
    // Fixed and Real tabs act as radio items: triggering one unchecks the other, and triggering
    // the checked one again leaves it checked.
    MenuWindow w;
    QAction *fixed = w.menus.action(QStringLiteral("Fixedtabs1"));
    QAction *real = w.menus.action(QStringLiteral("Realtabs1"));
    fixed->trigger();
    EXPECT_TRUE(fixed->isChecked());
    EXPECT_FALSE(real->isChecked());
    fixed->trigger(); // a second click on the checked item keeps it checked
    EXPECT_TRUE(fixed->isChecked());
    // The handler runs on each trigger, including the click that changed nothing.
    EXPECT_EQ(w.calls, QList<QString>({"TabTypeClick", "TabTypeClick"}));
}

// Keys pressed in the window, with no menu opened first.
TEST(MenuBuilder, KeysReachTheirHandlers)
{
    MenuWindow w;
    // ASSERT, because without an active window no window shortcut could fire.
    ASSERT_TRUE(w.showActive());
    TMenuDocState s;
    s.doc = s.any = s.text = true;
    s.canUndo = s.canRedo = true;
    // Setting canUndo and canRedo enables Undo and Redo, so their keys are live.
    w.menus.apply(menuState(s));

    struct KeyCase
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char *handler;
    };
    // Some handlers have two keys (Alt+Backspace and Ctrl+Z both run UndoClick). Ctrl+B and Ctrl+Y
    // are shared with the editor, and here the enabled items must win.
    const KeyCase cases[] = {
        {Qt::Key_Backspace, Qt::AltModifier, "UndoClick"},
        {Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier, "RedoClick"},
        {Qt::Key_Z, Qt::ControlModifier, "UndoClick"},
        {Qt::Key_N, Qt::AltModifier, "InsertLineAfter1Click"},
        {Qt::Key_O, Qt::ControlModifier, "Open1Click"},
        {Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, "NewFind1Click"},
        {Qt::Key_Y, Qt::AltModifier, "Loadsystemfiles1Click"},
        {Qt::Key_F3, Qt::NoModifier, "FindNext1Click"},
        {Qt::Key_Slash, Qt::ControlModifier, "CurrentFileStatistics1Click"},
        {Qt::Key_B, Qt::ControlModifier, "Center1Click"},
        {Qt::Key_Y, Qt::ControlModifier, "Deleteline1Click"},
    };
    // Find next needs a find text; give it one so that its key is live.
    w.menus.apply({{QStringLiteral("Findnext1"), {true, std::nullopt, std::nullopt}}});
    for (const KeyCase &k : cases) {
        w.calls.clear();
        w.editor->received.clear();
        // The click is sent to the editor, so a window shortcut has to catch it before the editor
        // does.
        QTest::keyClick(w.editor, k.key, k.mods);
        // Exactly one handler call per key: none means the key was lost, and two means two actions
        // fired.
        EXPECT_EQ(w.calls, QList<QString>({QString::fromLatin1(k.handler)}))
            << k.handler << " " << QKeySequence(k.key | k.mods).toString().toStdString();
        // A key taken by a shortcut must not also reach the editor.
        EXPECT_TRUE(w.editor->received.isEmpty()) << k.handler;
    }
}

// A disabled item's key runs nothing and goes on to the editor, which has its own meaning for it.
TEST(MenuBuilder, DisabledItemsLeaveTheirKeysToTheEditor)
{
    MenuWindow w;
    ASSERT_TRUE(w.showActive());
    TMenuDocState s; // a read-only document: Center, Delete line and Undo are off
    s.doc = s.any = s.text = s.ro = true;
    w.menus.apply(menuState(s));

    // Alt+Backspace is included because Undo is disabled as well, so its key too must fall
    // through.
    for (const auto &[key, mods] : {std::pair{Qt::Key_B, Qt::ControlModifier},
                                    std::pair{Qt::Key_Y, Qt::ControlModifier},
                                    std::pair{Qt::Key_Z, Qt::ControlModifier},
                                    std::pair{Qt::Key_Backspace, Qt::AltModifier}}) {
        w.calls.clear();
        w.editor->received.clear();
        QTest::keyClick(w.editor, key, mods);
        EXPECT_TRUE(w.calls.isEmpty()) << w.calls.value(0).toStdString();
        // ASSERT, since received[0] is read next.
        ASSERT_EQ(w.editor->received.size(), 1);
        EXPECT_EQ(w.editor->received[0], QKeyCombination(mods, key));
    }
}

TEST(WindowListMenu, ListsNumberedWindowsAndActivatesTheChosenOne)
{
    QMenu windowMenu;
    windowMenu.addAction(QStringLiteral("Split"));
    TWindowListMenu list(&windowMenu);
    // The list adds a separator after the existing items, so fixed counts "Split" plus that
    // separator, and index fixed - 1 is the separator.
    const int fixed = int(windowMenu.actions().size());

    int chosen = -1;
    std::vector<TWindowListEntry> docs;
    // Eleven windows are made so the tenth shows "10 " with no marker; only 1 to 9 get "&n". The
    // second window's name holds '&' and it is the active one. Each callback records its own
    // index.
    for (int i = 0; i < 11; ++i)
        docs.push_back({i == 1 ? QStringLiteral("/tmp/a&b.txt") : QStringLiteral("noname%1").arg(i + 1),
                        i == 1, [&chosen, i] { chosen = i; }});
    list.setWindows(docs);

    const QList<QAction *> items = list.actions();
    ASSERT_EQ(items.size(), 11);
    EXPECT_EQ(windowMenu.actions().size(), fixed + 11);
    EXPECT_EQ(items[0]->text(), QStringLiteral("&1 noname1"));
    // A '&' in a name is doubled so it shows literally instead of becoming a marker.
    EXPECT_EQ(items[1]->text(), QStringLiteral("&2 /tmp/a&&b.txt"));
    EXPECT_EQ(items[9]->text(), QStringLiteral("10 noname10"));
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_FALSE(items[0]->isChecked());
    // The separator is visible while the list has entries.
    EXPECT_TRUE(windowMenu.actions()[fixed - 1]->isSeparator());
    EXPECT_TRUE(windowMenu.actions()[fixed - 1]->isVisible());

    items[4]->trigger();
    EXPECT_EQ(chosen, 4);

    // An empty list removes every list action and hides the separator, leaving only the fixed
    // items.
    list.setWindows({});
    EXPECT_TRUE(list.actions().isEmpty());
    EXPECT_EQ(windowMenu.actions().size(), fixed);
    EXPECT_FALSE(windowMenu.actions()[fixed - 1]->isVisible());
}
