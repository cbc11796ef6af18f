// The hook chain on one window: components that see every event of a window before the window
// itself does, several of them on one window. Each member is an event filter on the window, so
// the member hooked last runs first (the top of the chain) and every member hands an event on by
// not consuming it; the window's own handlers come last.
//
// Three registered event types let the members find each other:
// - census: every member adds 1 to the count and records itself as the lowest member on the top
//   member, so the count is the number of members and the top member knows the lowest;
// - query: the answer is the top member;
// - unlink: names a member that leaves the chain, so that the others forget it.
// A member leaving the chain removes only its own filter: anything hooked above or below it, in
// the chain or outside it, keeps its place.
//
// The window's native window may be destroyed and created again (a change of flags does that);
// the filters stay on the widget, so the chain survives as it was and each member is told through
// CheckRecreated() when the native window is new.
//
// Members are owned by their window (Qt parent) and die with it; a member destroyed first unhooks
// itself. User-interface thread only.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

class TQJSubclass;

// The event of the three chain messages. Sent to the window, it passes every member.
class TQJChainEvent : public QEvent
{
public:
    TQJChainEvent(QEvent::Type type, TQJSubclass *member = nullptr) : QEvent(type), Member(member) {}
    // Census: the number of members so far.
    int Count = 0;
    // Unlink: the member that leaves. Query: the top member, once found.
    TQJSubclass *Member = nullptr;
};

class TQJSubclass : public QObject
{
    Q_OBJECT
public:
    // The event types, registered once; when no type can be registered the fixed ones
    // (QEvent::User + 100, + 101, + 102) serve.
    static QEvent::Type UnlinkEvent();  // "Counts subclass components"
    static QEvent::Type CensusEvent();  // "Updates subclass components WndProcs"
    static QEvent::Type QueryEvent();   // "Gets the top subclass component in the list"

    // The member's window is its parent; the member is not hooked yet.
    explicit TQJSubclass(QWidget *windowControl);
    ~TQJSubclass() override;

    bool Active() const { return FActive; }
    // Hooks (true) or unhooks (false) the member; nothing when it is already so.
    virtual void SetActive(bool value);
    QWidget *WindowControl() const { return FWindowControl; }
    // The last native window seen (0 while the window has none).
    WId WindowHandle() const { return FWindowHandle; }
    // The lowest member as the last census found it (on the top member).
    TQJSubclass *LowestMember() const { return FLowest; }

    // Census sent to a window: the number of members hooked on it.
    static int MemberCount(QWidget *window);
    // Query sent to a window: its top member, or null.
    static TQJSubclass *TopMember(QWidget *window);

protected:
    virtual void Hook();
    virtual void Unhook();
    // Every event of the window; true consumes it (the members below and the window do not see
    // it). The base hands everything on.
    virtual bool WndProc(QEvent *event);
    // The window has a new native window.
    virtual void CheckRecreated();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool chainMessage(QEvent *event);

    QPointer<QWidget> FWindowControl;
    WId FWindowHandle = 0;
    bool FActive = false;
    bool FDestroying = false;
    QPointer<TQJSubclass> FLowest;
};

// A member whose window is a form (a top-level window).
class TQJFormSubclass : public TQJSubclass
{
    Q_OBJECT
public:
    explicit TQJFormSubclass(QWidget *form);
    QWidget *Form() const { return WindowControl(); }
    bool Capture() const { return FCapture; }
    // The member holds the mouse (a press on the bar until its release).
    void SetCapture(bool value) { FCapture = value; }

private:
    bool FCapture = false;
};
