#include "components/QJSubCls.h"

#include <QCoreApplication>

namespace {

QEvent::Type registered(int fallbackOffset)
{
    const int type = QEvent::registerEventType();
    return type < 0 ? QEvent::Type(QEvent::User + fallbackOffset) : QEvent::Type(type);
}

} // namespace

QEvent::Type TQJSubclass::UnlinkEvent()
{
    static const QEvent::Type type = registered(100);
    return type;
}

QEvent::Type TQJSubclass::CensusEvent()
{
    static const QEvent::Type type = registered(101);
    return type;
}

QEvent::Type TQJSubclass::QueryEvent()
{
    static const QEvent::Type type = registered(102);
    return type;
}

TQJSubclass::TQJSubclass(QWidget *windowControl)
    : QObject(windowControl), FWindowControl(windowControl)
{
    if (windowControl)
        FWindowHandle = windowControl->internalWinId();
}

TQJSubclass::~TQJSubclass()
{
    FDestroying = true;
    if (FActive)
        Unhook();
}

void TQJSubclass::SetActive(bool value)
{
    if (value == FActive)
        return;
    if (value)
        Hook();
    else
        Unhook();
}

void TQJSubclass::Hook()
{
    if (!FWindowControl || FActive)
        return;
    FWindowControl->installEventFilter(this);
    FWindowHandle = FWindowControl->internalWinId();
    FActive = true;
}

void TQJSubclass::Unhook()
{
    if (!FActive)
        return;
    FActive = false;
    if (!FWindowControl)
        return;
    // A member unhooked while it lives tells the others first (the top member may hold it as the
    // lowest one). One that is being destroyed may be going with its window, which must then
    // see no more events; the others hold it only through a guarded pointer.
    if (!FDestroying) {
        TQJChainEvent unlink(UnlinkEvent(), this);
        QCoreApplication::sendEvent(FWindowControl, &unlink);
    }
    // Only this member's own filter goes; whatever else is hooked keeps its place.
    FWindowControl->removeEventFilter(this);
}

int TQJSubclass::MemberCount(QWidget *window)
{
    if (!window)
        return 0;
    TQJChainEvent census(CensusEvent());
    QCoreApplication::sendEvent(window, &census);
    return census.Count;
}

TQJSubclass *TQJSubclass::TopMember(QWidget *window)
{
    if (!window)
        return nullptr;
    TQJChainEvent query(QueryEvent());
    QCoreApplication::sendEvent(window, &query);
    return query.Member;
}

bool TQJSubclass::chainMessage(QEvent *event)
{
    auto *chain = static_cast<TQJChainEvent *>(event);
    if (event->type() == CensusEvent()) {
        ++chain->Count;
        // Members run from the top down, so the last one to record itself is the lowest.
        if (TQJSubclass *top = TopMember(FWindowControl))
            top->FLowest = this;
    } else if (event->type() == QueryEvent()) {
        if (!chain->Member)
            chain->Member = this;
    } else if (event->type() == UnlinkEvent()) {
        if (FLowest == chain->Member)
            FLowest = nullptr;
    }
    return false;
}

bool TQJSubclass::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != FWindowControl || !FActive)
        return false;
    const QEvent::Type type = event->type();
    if (type == CensusEvent() || type == QueryEvent() || type == UnlinkEvent())
        return chainMessage(event);
    if (type == QEvent::WinIdChange) {
        const WId now = FWindowControl->internalWinId();
        const bool recreated = now != 0 && now != FWindowHandle;
        FWindowHandle = now;
        if (recreated && !FDestroying)
            CheckRecreated();
    }
    return WndProc(event);
}

bool TQJSubclass::WndProc(QEvent *)
{
    return false;
}

void TQJSubclass::CheckRecreated() {}

TQJFormSubclass::TQJFormSubclass(QWidget *form)
    : TQJSubclass(form)
{
}
