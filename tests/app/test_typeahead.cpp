// Keys typed right after the key that opens a dialog, before the window manager has given the
// dialog the keyboard, reach the dialog in order; none reaches the window behind it.
#include "platform/typeahead.h"
#include "platform/xconnection.h"
#include "stoppedwm.h"
#include "windowsettle.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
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

// Keys pressed and released as the X server reports them to the window that has the keyboard,
// all sent before the application reads the first.
void typeInto(xcb_connection_t *c, xcb_window_t window, const std::vector<xcb_keysym_t> &symbols)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_timestamp_t time = 1;
    for (const xcb_keysym_t symbol : symbols) {
        const xcb_keycode_t code = keycodeOf(c, symbol);
        ASSERT_NE(code, 0) << "no key for keysym " << symbol;
        for (const quint8 type : {quint8(XCB_KEY_PRESS), quint8(XCB_KEY_RELEASE)}) {
            xcb_key_press_event_t key{};
            key.response_type = type;
            key.detail = code;
            key.time = time++;
            key.root = root;
            key.event = window;
            key.same_screen = 1;
            xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&key));
        }
    }
    xcb_flush(c);
}

constexpr xcb_keysym_t KeyF2 = 0xffbf, KeyReturn = 0xff0d;

struct TTypeAheadCase {
    const char *Name;
    bool Modal;
};

class TypeAheadTest : public ::testing::TestWithParam<TTypeAheadCase> {};

// F2 in the window behind opens the dialog; a long text and Return come right after it, while the
// window manager is too busy to give the dialog the keyboard, and then "xy", which belongs to the
// window behind once the Return has closed the dialog. The manager goes on once the dialog is up,
// after every key has been sent to the window behind.
TEST_P(TypeAheadTest, KeysTypedWhileADialogComesUpReachItInOrder)
{
    const TTypeAheadCase &param = GetParam();
    const QByteArray wm = qgetenv("ZORVEK_TEST_WM_PID");
    if (QGuiApplication::platformName() != QLatin1String("xcb") || wm.isEmpty())
        GTEST_SKIP() << "needs the window manager of the X window tests";
    InstallTypeAhead();

    QWidget behind;
    auto *text = new QLineEdit(&behind);
    (new QVBoxLayout(&behind))->addWidget(text);
    behind.resize(400, 200);
    behind.show();
    ASSERT_TRUE(WaitForWindowSettled(behind));
    ASSERT_TRUE(ActivateWindowAsUser(behind));
    text->setFocus();

    QDialog dialog(&behind);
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

    xcb_connection_t *c = nullptr;
    xcb_window_t id = 0;
    ASSERT_TRUE(XWindowOf(*behind.windowHandle(), &c, &id));
    TStoppedWindowManager manager(pid_t(wm.toInt()));
    ASSERT_TRUE(manager.Stopped);
    // A dialog the keys never reach is cancelled at the deadline, so that the test ends.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &dialog, [&] { dialog.reject(); });
    auto *open = new QShortcut(QKeySequence(Qt::Key_F2), &behind);
    QObject::connect(open, &QShortcut::activated, &behind, [&] {
        QTimer::singleShot(0, &dialog, [&] { manager.Resume(); });
        deadline.start(10000);
        if (param.Modal) {
            dialog.exec();
        } else {
            dialog.show();
            dialog.raise();
            dialog.activateWindow();
            TypeAheadTo(&dialog);
        }
    });
    // Longer than any queue of keys kept short would hold.
    std::string typed;
    for (int i = 0; i < 300; ++i)
        typed += char('a' + i % 26);
    std::vector<xcb_keysym_t> keys{KeyF2};
    keys.insert(keys.end(), typed.begin(), typed.end());
    keys.insert(keys.end(), {KeyReturn, 'x', 'y'});
    typeInto(c, id, keys);

    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 20000));
    EXPECT_EQ(answer.toStdString(), typed);
    EXPECT_TRUE(QTest::qWaitFor([] { return !TypeAheadBusy(); }, 10000)) << "keys still held";
    EXPECT_EQ(text->text().toStdString(), "xy") << "the window behind gets the keys typed after the dialog, only those";
}

INSTANTIATE_TEST_SUITE_P(Windows, TypeAheadTest,
                         ::testing::Values(TTypeAheadCase{"modal", true}, TTypeAheadCase{"modeless", false}),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
