// Keys typed right after the key that opens a dialog, before the window manager has given the
// dialog the keyboard, reach the dialog in order; none reaches the window behind it.
#include "platform/typeahead.h"
#include "platform/xconnection.h"
#include "stoppedwm.h"
#include "windowsettle.h"

#include <QAbstractItemView>
#include <QAbstractNativeEventFilter>
#include <QCompleter>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

// The key that types the symbol without modifiers, from the server's keyboard mapping.
xcb_keycode_t keycodeOf(xcb_connection_t *c, xcb_keysym_t symbol)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const TXcbReply<xcb_get_keyboard_mapping_reply_t> map(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr));
    if (!map)
        return 0;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(map.get());
    for (int i = 0; i < count; ++i)
        if (symbols[i * map->keysyms_per_keycode] == symbol)
            return xcb_keycode_t(setup->min_keycode + i);
    return 0;
}

// A key and the window the X server reports it to; with Alt, Alt goes down before it and up after
// it.
struct TKeyTo {
    xcb_window_t Window;
    xcb_keysym_t Symbol;
    bool Alt = false;
};

constexpr xcb_keysym_t KeyAltL = 0xffe9;
constexpr quint16 AltState = XCB_MOD_MASK_1;

// Keys pressed and released as the X server reports them to the windows that have the keyboard,
// all sent before the application reads the first. Typed in one millisecond, a key typed twice
// comes twice with the same time (as a paste tool or a fast typist's rollover sends it).
void typeInto(xcb_connection_t *c, const std::vector<TKeyTo> &keys, bool oneMillisecond = false)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_timestamp_t time = 1;
    const auto send = [&](xcb_window_t window, quint8 type, xcb_keycode_t code, quint16 state) {
        xcb_key_press_event_t key{};
        key.response_type = type;
        key.detail = code;
        key.time = oneMillisecond ? time : time++;
        key.root = root;
        key.event = window;
        key.state = state;
        key.same_screen = 1;
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&key));
    };
    const xcb_keycode_t alt = keycodeOf(c, KeyAltL);
    for (const auto &[window, symbol, withAlt] : keys) {
        const xcb_keycode_t code = keycodeOf(c, symbol);
        ASSERT_NE(code, 0) << "no key for keysym " << symbol;
        ASSERT_TRUE(!withAlt || alt) << "no Alt key";
        const quint16 state = withAlt ? AltState : 0;
        if (withAlt)
            send(window, XCB_KEY_PRESS, alt, 0);
        send(window, XCB_KEY_PRESS, code, state);
        send(window, XCB_KEY_RELEASE, code, state);
        if (withAlt)
            send(window, XCB_KEY_RELEASE, alt, AltState);
    }
    xcb_flush(c);
}

void typeInto(xcb_connection_t *c, xcb_window_t window, const std::vector<xcb_keysym_t> &symbols,
              bool oneMillisecond)
{
    std::vector<TKeyTo> keys;
    for (const xcb_keysym_t symbol : symbols)
        keys.push_back({window, symbol});
    typeInto(c, keys, oneMillisecond);
}

constexpr xcb_keysym_t KeyF2 = 0xffbf, KeyReturn = 0xff0d, KeyEscape = 0xff1b;

// The window the keys are typed at, with a text box that has the keyboard, shown and made active
// as a user's click would make it, on the X platform with the window tests' window manager (which
// the tests stop and let go on, to hold the keyboard's hand-over back).
template <class TParam>
class TWindowBehindTest : public ::testing::TestWithParam<TParam>
{
protected:
    void SetUp() override
    {
        const QByteArray wm = qgetenv("ZORVEK_TEST_WM_PID");
        if (QGuiApplication::platformName() != QLatin1String("xcb") || wm.isEmpty())
            GTEST_SKIP() << "needs the window manager of the X window tests";
        WindowManager = pid_t(wm.toInt());
        InstallTypeAhead();
        Text = new QPlainTextEdit(&Behind);
        (new QVBoxLayout(&Behind))->addWidget(Text);
        Behind.resize(400, 200);
        Behind.show();
        ASSERT_TRUE(WaitForWindowSettled(Behind));
        ASSERT_TRUE(ActivateWindowAsUser(Behind));
        Text->setFocus();
        ASSERT_TRUE(XWindowOf(*Behind.windowHandle(), &Connection, &BehindId));
    }

    QWidget Behind;
    QPlainTextEdit *Text = nullptr;
    pid_t WindowManager = 0;
    // The X connection and the window behind's own X window, where the keys are sent.
    xcb_connection_t *Connection = nullptr;
    xcb_window_t BehindId = 0;
};

struct TTypeAheadCase {
    const char *Name;
    bool Modal;
    // Every key with the same time.
    bool OneMillisecond;
    // Shown without asking for the keyboard: the window manager never gives it the focus.
    bool NeverFocused;
};

class TypeAheadTest : public TWindowBehindTest<TTypeAheadCase> {};

// F2 in the window behind opens the dialog; a long text and Return come right after it, while the
// window manager is too busy to give the dialog the keyboard, and then Return and "xy", which
// belong to the window behind once the first Return has closed the dialog. The manager goes on
// once the dialog is up, after every key has been sent to the window behind.
TEST_P(TypeAheadTest, KeysTypedWhileADialogComesUpReachItInOrder)
{
    const TTypeAheadCase &param = GetParam();
    QDialog dialog(&Behind);
    dialog.setAttribute(Qt::WA_ShowWithoutActivating, param.NeverFocused);
    auto *box = new QLineEdit(&dialog);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(box);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    bool finished = false;
    QString answer;
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&](int result) {
        finished = true;
        answer = result == QDialog::Accepted ? box->text() : QStringLiteral("(cancelled) ") + box->text();
    });

    TStoppedWindowManager manager(WindowManager);
    ASSERT_TRUE(manager.Stopped);
    // A dialog the keys never reach is cancelled at the deadline, so that the test ends.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &dialog, [&] { dialog.reject(); });
    auto *open = new QShortcut(QKeySequence(Qt::Key_F2), &Behind);
    QObject::connect(open, &QShortcut::activated, &Behind, [&] {
        QTimer::singleShot(0, &dialog, [&] { manager.Resume(); });
        deadline.start(10000);
        if (param.Modal) {
            dialog.exec();
        } else {
            dialog.show();
            if (!param.NeverFocused) {
                dialog.raise();
                dialog.activateWindow();
            }
            TypeAheadTo(&dialog);
        }
    });
    // Longer than any queue of keys kept short would hold; each letter twice.
    std::string typed;
    for (int i = 0; i < 300; ++i)
        typed += char('a' + i / 2 % 26);
    std::vector<xcb_keysym_t> keys{KeyF2};
    keys.insert(keys.end(), typed.begin(), typed.end());
    keys.insert(keys.end(), {KeyReturn, KeyReturn, 'x', 'y'});
    typeInto(Connection, BehindId, keys, param.OneMillisecond);

    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 20000));
    EXPECT_EQ(answer.toStdString(), typed);
    EXPECT_TRUE(QTest::qWaitFor([] { return !TypeAheadBusy(); }, 10000)) << "keys still held";
    EXPECT_EQ(Text->toPlainText().toStdString(), "\nxy")
        << "the window behind gets the keys typed after the dialog, only those";
}

// A modeless dialog shown without asking for the keyboard, that the window manager leaves without
// it, is given the keyboard by the program after a while, and the keys held for it with it. (A
// modal one is given the keyboard by Qt as it blocks the window that has it.)
INSTANTIATE_TEST_SUITE_P(Windows, TypeAheadTest,
                         ::testing::Values(TTypeAheadCase{"modal", true, false, false},
                                           TTypeAheadCase{"modeless", false, false, false},
                                           TTypeAheadCase{"modal_one_millisecond", true, true, false},
                                           TTypeAheadCase{"modeless_one_millisecond", false, true, false},
                                           TTypeAheadCase{"modeless_never_focused", false, true, true}),
                         [](const auto &info) { return std::string(info.param.Name); });

// A key that answers a question or closes a dialog, typed at once after the key that opens it and
// before the keys meant for the window behind: the answer is the key's, and the keys after it
// reach the window behind, each once and in order, the equal ones within one millisecond.
struct TAnswerCase {
    const char *Name;
    // A message box (Yes, the default, and No, Escape's) or else a dialog with a text box, where
    // "Done" (Alt+D) accepts and Return and Escape do as in any dialog.
    bool MessageBox;
    xcb_keysym_t Answer;
    bool Alt;
    const char *Expected;
};

class TypeAheadAnswerTest : public TWindowBehindTest<TAnswerCase> {};

TEST_P(TypeAheadAnswerTest, KeysTypedAfterTheAnswerReachTheWindowBehind)
{
    const TAnswerCase &param = GetParam();
    QMessageBox box(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Save the changes?"),
                    QMessageBox::NoButton, &Behind);
    QAbstractButton *yes = box.addButton(QMessageBox::Yes);
    QAbstractButton *no = box.addButton(QMessageBox::No);
    box.setDefaultButton(qobject_cast<QPushButton *>(yes));
    box.setEscapeButton(no);
    QDialog dialog(&Behind);
    auto *line = new QLineEdit(&dialog);
    auto *done = new QPushButton(QStringLiteral("&Done"), &dialog);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    done->setDefault(true);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(line);
    layout->addWidget(done);
    layout->addWidget(cancel);
    QObject::connect(done, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QDialog &shown = param.MessageBox ? static_cast<QDialog &>(box) : dialog;

    TStoppedWindowManager manager(WindowManager);
    ASSERT_TRUE(manager.Stopped);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &shown, [&] { shown.done(-1); });
    QString answer;
    auto *open = new QShortcut(QKeySequence(Qt::Key_F2), &Behind);
    QObject::connect(open, &QShortcut::activated, &Behind, [&] {
        QTimer::singleShot(0, &shown, [&] { manager.Resume(); });
        deadline.start(10000);
        const int result = shown.exec();
        if (result < 0)
            answer = QStringLiteral("(no answer)");
        else if (param.MessageBox)
            answer = box.clickedButton() ? box.clickedButton()->text().remove(QLatin1Char('&')) : QStringLiteral("(none)");
        else
            answer = result == QDialog::Accepted ? QStringLiteral("Done") : QStringLiteral("Cancel");
    });
    typeInto(Connection, {{BehindId, KeyF2}, {BehindId, param.Answer, param.Alt}, {BehindId, 'k'}, {BehindId, 'k'}, {BehindId, 'q'}}, true);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !answer.isEmpty(); }, 20000));
    EXPECT_EQ(answer.toStdString(), param.Expected);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text->toPlainText().size() >= 3 && !TypeAheadBusy(); }, 10000))
        << "keys still held or lost, the window behind has \"" << Text->toPlainText().toStdString() << '"';
    EXPECT_EQ(Text->toPlainText().toStdString(), "kkq");
    if (!param.MessageBox)
        EXPECT_EQ(line->text().toStdString(), "") << "the dialog's box got keys typed after it closed";
}

INSTANTIATE_TEST_SUITE_P(Windows, TypeAheadAnswerTest,
                         ::testing::Values(TAnswerCase{"box_letter_n", true, 'n', false, "No"},
                                           TAnswerCase{"box_letter_y", true, 'y', false, "Yes"},
                                           TAnswerCase{"box_alt_n", true, 'n', true, "No"},
                                           TAnswerCase{"box_return", true, KeyReturn, false, "Yes"},
                                           TAnswerCase{"box_escape", true, KeyEscape, false, "No"},
                                           TAnswerCase{"dialog_alt_d", false, 'd', true, "Done"},
                                           TAnswerCase{"dialog_return", false, KeyReturn, false, "Done"},
                                           TAnswerCase{"dialog_escape", false, KeyEscape, false, "Cancel"}),
                         [](const auto &info) { return std::string(info.param.Name); });

// Catches a message sent to a window of ours after other events: once it has come, the X server
// has sent all of them, and Qt has read them.
class TMarkCatcher : public QAbstractNativeEventFilter
{
public:
    TMarkCatcher(xcb_connection_t *c, xcb_window_t window) : FConnection(c), FWindow(window)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~TMarkCatcher() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    void send()
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = FWindow;
        message.type = XCB_ATOM_CUT_BUFFER7; // any atom: the message is taken here
        message.data.data32[0] = Magic;
        xcb_send_event(FConnection, 0, FWindow, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
        xcb_flush(FConnection);
    }

    bool Seen = false;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_client_message_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE || event->window != FWindow
            || event->data.data32[0] != Magic)
            return false;
        Seen = true;
        return true;
    }

private:
    static constexpr quint32 Magic = 0x7a6f7231;
    xcb_connection_t *FConnection;
    xcb_window_t FWindow;
};

// A completion list holds the keyboard while it is open: Qt gives it every key, whatever window
// the X server names, and the list hands them to its box. A key that leaves no completion closes
// the list. The keys Qt read before the list closed and had still to hand over go to the box after
// it, in their order, with those typed later: "x" closes the list, "y" was sent to the list, "z"
// to the box's window (as the server does once the list has let the keyboard go). All are read
// before the first is delivered.
TEST(TypeAheadPopup, KeysTypedAsACompletionListClosesReachTheBoxInOrder)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the X server's keyboard grab of a completion list";
    InstallTypeAhead();

    QWidget window;
    auto *box = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(box);
    box->setCompleter(new QCompleter(QStringList{QStringLiteral("alpha"), QStringLiteral("alpine")}, box));
    window.resize(400, 200);
    window.show();
    ASSERT_TRUE(WaitForWindowSettled(window));
    ASSERT_TRUE(ActivateWindowAsUser(window));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A);
    QWidget *list = box->completer()->popup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible() && QGuiApplication::focusWindow() == list->windowHandle(); },
                                10000))
        << "the completion list of \"a\" did not take the keyboard";

    xcb_connection_t *c = nullptr;
    xcb_window_t boxWindow = 0, listWindow = 0;
    ASSERT_TRUE(XWindowOf(*window.windowHandle(), &c, &boxWindow));
    ASSERT_TRUE(XWindowOf(*list->windowHandle(), &c, &listWindow));
    TMarkCatcher mark(c, boxWindow);
    typeInto(c, {{listWindow, 'x'}, {listWindow, 'y'}, {boxWindow, 'z'}});
    mark.send();
    // Qt reads the keys but keeps them until the mark has come: then they go out together.
    const QDeadlineTimer deadline(10000);
    while (!mark.Seen && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ASSERT_TRUE(mark.Seen);
    ASSERT_EQ(box->text().toStdString(), "a") << "a key was delivered before all were read";

    EXPECT_TRUE(QTest::qWaitFor([&] { return box->text().size() >= 4 && !TypeAheadBusy(); }, 10000))
        << "keys still held, the box has " << box->text().toStdString();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(box->text().toStdString(), "axyz");
}

} // namespace
