/*
 * The registry's fan-out. Add keeps a list of distinct listeners, Remove drops one, and every
 * event method hands the call to each listener through each(), in the order they were added.
 * each() works from a copy of the list taken when the event starts.
 */
#include "components/toolevents.h"

void TToolWindowListeners::Add(TToolWindowListener *listener)
{
    // Refusing the registry itself keeps an event from being passed back into it without end, and
    // refusing a duplicate means a listener hears each event only once.
    if (listener && listener != this && !FListeners.contains(listener))
        FListeners.append(listener);
}

void TToolWindowListeners::Remove(TToolWindowListener *listener)
{
    FListeners.removeAll(listener);
}

bool TToolWindowListeners::Contains(const TToolWindowListener *listener) const
{
    // The cast is needed only because the list holds non-const pointers; nothing is changed
    // through it.
    return FListeners.contains(const_cast<TToolWindowListener *>(listener));
}

template <typename F> void TToolWindowListeners::each(F f)
{
    // A listener may remove itself or another one while it is told.
    const QList<TToolWindowListener *> snapshot = FListeners;
    // Walking the copy keeps the loop valid when a call removes listeners. The contains check
    // skips a listener removed earlier in this pass, and one added during the pass first hears the
    // next event.
    for (TToolWindowListener *listener : snapshot)
        if (FListeners.contains(listener))
            f(*listener);
}

void TToolWindowListeners::DocumentOpened(TMDIChild &child)
{
    each([&](TToolWindowListener &l) { l.DocumentOpened(child); });
}

void TToolWindowListeners::DocumentChanged(TMDIChild &child)
{
    each([&](TToolWindowListener &l) { l.DocumentChanged(child); });
}

void TToolWindowListeners::DocumentSaved(TMDIChild &child, const QString &fileName)
{
    each([&](TToolWindowListener &l) { l.DocumentSaved(child, fileName); });
}

void TToolWindowListeners::DocumentRenamed(TMDIChild &child, const QString &oldName)
{
    each([&](TToolWindowListener &l) { l.DocumentRenamed(child, oldName); });
}

void TToolWindowListeners::DocumentClosed(TMDIChild &child)
{
    each([&](TToolWindowListener &l) { l.DocumentClosed(child); });
}

void TToolWindowListeners::DocumentDeleted(const QString &fileName)
{
    each([&](TToolWindowListener &l) { l.DocumentDeleted(fileName); });
}

void TToolWindowListeners::DocumentsReloaded()
{
    each([](TToolWindowListener &l) { l.DocumentsReloaded(); });
}

void TToolWindowListeners::FileMissing(const QString &fileName)
{
    each([&](TToolWindowListener &l) { l.FileMissing(fileName); });
}

void TToolWindowListeners::HistoryWritten(const QString &fileName, const QString &dropped)
{
    each([&](TToolWindowListener &l) { l.HistoryWritten(fileName, dropped); });
}

void TToolWindowListeners::ButtonsUpdated()
{
    each([](TToolWindowListener &l) { l.ButtonsUpdated(); });
}

void TToolWindowListeners::MainMinimized()
{
    each([](TToolWindowListener &l) { l.MainMinimized(); });
}

void TToolWindowListeners::MainRestored()
{
    each([](TToolWindowListener &l) { l.MainRestored(); });
}

void TToolWindowListeners::SettingsWritten()
{
    each([](TToolWindowListener &l) { l.SettingsWritten(); });
}
