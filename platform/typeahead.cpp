#include "platform/typeahead.h"

#include "platform/xconnection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>

namespace {

// A bit of a key event's state that no modifier, pointer button or keyboard group uses (they take
// the low 15 bits). Qt translates a key without it and passes the state on as the key event's
// native modifiers, so a key Qt delivers still says which copy of a key it is: each trip through
// the server flips it, and a key handed back never looks like the key it was copied from.
constexpr quint16 TripBit = 0x8000;

// A key event as the X server sent it (xcb_key_press_event_t, 32 bytes).
struct TKey {
    std::array<quint8, 32> Raw{};
    // The window Qt gives the key to: the one it last saw take the focus, whatever window the
    // event names (a completion list that holds the keyboard gets the keys the server still sent
    // to the window below).
    xcb_window_t To = 0;

    static TKey of(const void *message)
    {
        TKey key;
        std::memcpy(key.Raw.data(), message, key.Raw.size());
        return key;
    }
    xcb_key_press_event_t &event() { return *reinterpret_cast<xcb_key_press_event_t *>(Raw.data()); }
    const xcb_key_press_event_t &event() const { return *reinterpret_cast<const xcb_key_press_event_t *>(Raw.data()); }
    bool press() const { return (Raw[0] & 0x7f) == XCB_KEY_PRESS; }
    xcb_window_t window() const { return event().event; }

    // The key event Qt makes of this one: the same key, time, state and direction. (Qt may give
    // it to another window than the one named here: a completion list that holds the keyboard
    // hands its keys on.) A press is seen first as its shortcut override (unless a key sequence is
    // under way), then as the press (unless a shortcut took it).
    bool is(const QKeyEvent &e) const
    {
        const bool pressEvent = e.type() != QEvent::KeyRelease;
        return pressEvent == press() && e.nativeScanCode() == event().detail
               && e.timestamp() == event().time && e.nativeModifiers() == event().state;
    }
};

bool isKeyEvent(quint8 type)
{
    return type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE;
}

// A key handed to Qt that Qt has yet to deliver, in the order Qt read them, which is the order it
// delivers them in. A key Qt drops (its window is blocked by a modal one, a shortcut took the
// press) is never seen: once a later one is delivered, it is known to be gone.
struct TQueued {
    TKey Key;
    // Its shortcut override is delivered; the press may follow.
    bool Overridden = false;
    // Taken back to be handed on with the keys held: when Qt delivers it all the same, nothing
    // acts on it.
    bool Taken = false;
};

// Held keys go back a few at a time, the next ones once these are back: several hundred sent in
// one go made libxcb close the connection ("fd passing failed") while the server's events to us
// crossed them. A trip is short; the order is kept either way.
constexpr std::size_t KeysPerTrip = 32;

// Past this time without the focus, a window that should take the keys held for it is given the
// focus by ourselves: keys are never held for good for a window the manager does not activate.
// (Without keys held, the focus stays where the manager put it: the user may be in another
// program.)
constexpr int FocusWaitMs = 3000;

class TTypeAhead : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit TTypeAhead(xcb_connection_t *c) : QObject(qApp), FConnection(c)
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        // The window the held keys travel through: never mapped, so no key of the user's reaches
        // it and the server sends what is sent to it back to us, its creator.
        FRelay = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, FRelay, screen->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_flush(c);
        FFocusTimer.setSingleShot(true);
        FFocusTimer.setInterval(FocusWaitMs);
        connect(&FFocusTimer, &QTimer::timeout, this, [this] { forceFocus(); });
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
    }

    void expect(QWindow *window)
    {
        if (!window || !window->handle())
            return;
        const xcb_window_t id = xcb_window_t(window->winId());
        if (id == FFocus)
            return;
        FExpected = window;
        FExpectedId = id;
        FFocusTimer.start();
        // Keys already read for the windows behind, that Qt has yet to deliver, are taken now and
        // held with the others. The windows a modal window blocks drop them; a window behind a
        // modeless one would still get them, and must not act on them.
        take(FQueued.begin(), [id](const TKey &key) { return key.To != id; });
    }

    bool busy() const { return !FHeld.empty() || FInFlight > 0 || FExpected; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        const quint8 type = event->response_type & 0x7f;
        if (type == XCB_FOCUS_IN) {
            focusIn(*static_cast<const xcb_focus_in_event_t *>(message));
            return false;
        }
        if (type == XCB_FOCUS_OUT) {
            if (static_cast<const xcb_focus_out_event_t *>(message)->detail != XCB_NOTIFY_DETAIL_POINTER)
                FQtFocus = 0;
            return false;
        }
        if (!isKeyEvent(type))
            return false;
        auto *key = static_cast<xcb_key_press_event_t *>(message);
        if ((event->response_type & 0x80) && key->event == FRelay)
            return keyBack(key);
        if (!FHeld.empty() || FInFlight > 0 || (FExpected && key->event != FExpectedId)
            || !shown(key->event)) {
            FHeld.push_back(TKey::of(message));
            return true;
        }
        queued(TKey::of(message));
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (!event->spontaneous() && watched->isWindowType()) {
                auto *window = static_cast<QWindow *>(watched);
                if (window->isTopLevel() && window->transientParent())
                    watchLeaving(window);
                if (window->isTopLevel() && window->modality() != Qt::NonModal
                    && !window->flags().testFlag(Qt::WindowDoesNotAcceptFocus))
                    expect(window);
            }
            break;
        case QEvent::Hide:
            if (!event->spontaneous() && watched->isWindowType())
                hidden(*static_cast<QWindow *>(watched));
            break;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Qt gives each key to its window, which hands it on to the widget with the focus:
            // the window's is the one delivery to count.
            if (event->spontaneous() && watched->isWindowType())
                return delivered(*static_cast<QWindow *>(watched), static_cast<QKeyEvent &>(*event));
            break;
        default:
            break;
        }
        return false;
    }

private:
    xcb_connection_t *FConnection;
    xcb_window_t FRelay = 0;
    // The window shown that is to take the keys once it has the focus.
    QPointer<QWindow> FExpected;
    xcb_window_t FExpectedId = 0;
    // The window that had the focus last, as the server told.
    xcb_window_t FFocus = 0;
    // The window Qt gives keys to now: as FFocus, but none between a focus going and the next
    // coming (Qt's own focus window, that it takes from the same events).
    xcb_window_t FQtFocus = 0;
    // Keys handed to Qt that it has not delivered yet, oldest first.
    std::deque<TQueued> FQueued;
    // Keys held, oldest first.
    std::deque<TKey> FHeld;
    // Keys on their way back through the server, and how many held keys are older than they are.
    int FInFlight = 0;
    int FOlderInFlight = 0;
    QTimer FFocusTimer;
    // The windows of another that give the keyboard back to it when they go.
    QSet<QWindow *> FLeaving;

    void watchLeaving(QWindow *window)
    {
        if (FLeaving.contains(window))
            return;
        FLeaving.insert(window);
        connect(window, &QWindow::visibleChanged, this, [this, window](bool visible) {
            if (!visible)
                leaving(*window);
        });
        connect(window, &QObject::destroyed, this, [this, window] { FLeaving.remove(window); });
    }

    // A window with the keyboard is about to go (Qt says so before it takes it off the screen):
    // the window it belongs to takes the keyboard now, in the same breath. Left to the window
    // manager, the keyboard goes to a window of its own or to none until it has seen the window
    // go, and the keys typed meanwhile reach no window of the program.
    void leaving(const QWindow &window)
    {
        if (!window.handle() || xcb_window_t(window.winId()) != FFocus)
            return;
        const QWindow *parent = window.transientParent();
        if (!parent || !parent->isVisible() || !parent->handle())
            return;
        // Not flushed: the request goes out before the one that takes the window away.
        xcb_set_input_focus(FConnection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(parent->winId()), XCB_CURRENT_TIME);
    }

    void queued(TKey key)
    {
        key.To = FQtFocus ? FQtFocus : key.window();
        // Keys Qt never reports (taken by an input method, a shortcut's second key) must not
        // pile up: past far more keys than a burst of typing holds, the oldest go.
        constexpr std::size_t Limit = 8192;
        if (FQueued.size() >= Limit)
            FQueued.pop_front();
        FQueued.push_back({key});
    }

    // The keys from `from` on that Qt has yet to deliver and that `which` names are held again, in
    // front of the keys held now (they were read before those): a copy of each goes to the window
    // with the focus in its turn, and nothing acts on the key itself. A press whose shortcut
    // override is delivered is not to come: a window comes or goes while Qt delivers a key only
    // in a shortcut that took it (its press follows the override at once otherwise).
    template <typename Which>
    void take(std::deque<TQueued>::iterator from, Which which)
    {
        std::deque<TKey> taken;
        for (auto it = from; it != FQueued.end(); ++it)
            if (!it->Taken && !it->Overridden && which(it->Key)) {
                it->Taken = true;
                taken.push_back(it->Key);
            }
        FHeld.insert(FHeld.begin(), taken.begin(), taken.end());
        FOlderInFlight += int(taken.size());
    }

    // Qt delivers a key to a window: it is the first key handed over that it can be, and the keys
    // handed over before it are done with (delivered, or dropped). Two equal keys typed in one
    // millisecond are told apart by their order, a key and its copy by the bit each trip flips. A
    // key taken back, or given to a window nobody sees, is eaten.
    bool delivered(const QWindow &window, QKeyEvent &e)
    {
        const bool override = e.type() == QEvent::ShortcutOverride;
        const auto it = std::find_if(FQueued.begin(), FQueued.end(), [&](const TQueued &q) {
            return q.Key.is(e) && !(override && q.Overridden);
        });
        bool taken = false;
        if (it != FQueued.end()) {
            taken = it->Taken;
            if (override) {
                it->Overridden = true;
                FQueued.erase(FQueued.begin(), it);
            } else {
                FQueued.erase(FQueued.begin(), it + 1);
            }
        }
        if (!taken && window.isVisible())
            return false;
        // Accepted, so that no shortcut acts on it; the press that follows is eaten too.
        e.accept();
        return true;
    }

    // Keys already read for a window that goes (a dialog closed by a key typed ahead of them, a
    // completion list closed by the key typed into its box) are held for the window that takes
    // the focus next. So are the keys read after the first of them, whatever window they go to:
    // once a list has let the keyboard go, the server sends the keys to the window below, and
    // those, delivered at once, overtook the keys taken back (under load, a letter of a path typed
    // into a file dialog's name box came after the rest of it).
    void hidden(QWindow &window)
    {
        if (&window == FExpected.data())
            FExpected = nullptr;
        if (window.handle()) {
            const xcb_window_t id = xcb_window_t(window.winId());
            take(std::find_if(FQueued.begin(), FQueued.end(),
                              [id](const TQueued &q) { return !q.Taken && q.Key.To == id; }),
                 [](const TKey &) { return true; });
        }
        release();
    }

    void focusIn(const xcb_focus_in_event_t &e)
    {
        // The pointer moving over a window gives it no keyboard.
        if (e.detail == XCB_NOTIFY_DETAIL_POINTER)
            return;
        FFocus = e.event;
        FQtFocus = e.event;
        if (FExpected && e.event == FExpectedId) {
            FExpected = nullptr;
            FFocusTimer.stop();
        }
        release();
    }

    // A held key back from the server: held again while a window waits for the focus, the window
    // with the focus has gone (a dialog just closed, the focus not yet back) or older keys are
    // held; else handed to the window with the focus (Qt gives a key to the focus window whatever
    // window the event names, but the window must be one of ours).
    bool keyBack(xcb_key_press_event_t *key)
    {
        --FInFlight;
        // Keys taken back from a window that went while this one travelled are older: they go
        // first.
        if (FExpected || !shown(FFocus) || FOlderInFlight > 0) {
            FHeld.insert(FHeld.begin() + FOlderInFlight, TKey::of(key));
            ++FOlderInFlight;
            release();
            return true;
        }
        key->event = FFocus;
        key->child = XCB_NONE;
        queued(TKey::of(key));
        release();
        return false;
    }

    // A window that is hidden or destroyed takes no key: Qt would give it to a window nobody
    // sees, or drop it. (The server sends keys and focus changes only for windows of ours.)
    static bool shown(xcb_window_t id)
    {
        if (!id)
            return false;
        for (QWindow *w : QGuiApplication::allWindows())
            if (w->handle() && xcb_window_t(w->winId()) == id)
                return w->isVisible();
        return false;
    }

    // Sends the held keys on their way, oldest first, once no window waits for the focus and the
    // keys sent before are back.
    void release()
    {
        if (FExpected || FInFlight > 0 || FHeld.empty() || !shown(FFocus))
            return;
        const std::size_t n = std::min(FHeld.size(), KeysPerTrip);
        for (std::size_t i = 0; i < n; ++i) {
            TKey key = FHeld[i];
            key.event().event = FRelay;
            key.event().state ^= TripBit;
            xcb_send_event(FConnection, 0, FRelay, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char *>(key.Raw.data()));
            ++FInFlight;
        }
        FHeld.erase(FHeld.begin(), FHeld.begin() + qsizetype(n));
        FOlderInFlight = 0;
        xcb_flush(FConnection);
    }

    void forceFocus()
    {
        if (!FExpected)
            return;
        if (!FHeld.empty() && FExpected->isVisible())
            xcb_set_input_focus(FConnection, XCB_INPUT_FOCUS_PARENT, FExpectedId, XCB_CURRENT_TIME);
        xcb_flush(FConnection);
        FFocusTimer.start();
    }
};

TTypeAhead *&instance()
{
    static TTypeAhead *typeAhead = nullptr;
    return typeAhead;
}

} // namespace

void InstallTypeAhead()
{
    if (instance() || !qApp)
        return;
    if (xcb_connection_t *c = XConnection())
        instance() = new TTypeAhead(c);
}

void TypeAheadTo(QWindow *window)
{
    if (instance())
        instance()->expect(window);
}

void TypeAheadTo(QWidget *window)
{
    if (window)
        TypeAheadTo(window->windowHandle());
}

bool TypeAheadBusy()
{
    return instance() && instance()->busy();
}
