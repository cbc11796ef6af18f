// What the tool windows hear of the documents and the main window: one listener interface, one
// object per tool window, registered with one registry that the main window owns. Everything a
// tool window reacts to is in this one declaration; a window overrides what it needs.
//
// Documents are the main window's document windows, passed by reference and only as keys here:
// a tool window asks its host for their facts. Every event is raised on the user-interface thread
// (a background load's finish arrives through a blocking queued call).
#pragma once

#include <QList>
#include <QString>

class TMDIChild;

class TToolWindowListener
{
public:
    virtual ~TToolWindowListener() = default;

    // A document window was created (new, opened, or an editable copy).
    virtual void DocumentOpened(TMDIChild &) {}
    // Its text, modified mark, kind or caption changed; also after every save.
    virtual void DocumentChanged(TMDIChild &) {}
    // Written to its file (fileName is where it went).
    virtual void DocumentSaved(TMDIChild &, const QString & /*fileName*/) {}
    // Its file has a new name (Rename, or Save As to another name).
    virtual void DocumentRenamed(TMDIChild &, const QString & /*oldName*/) {}
    // The window is being destroyed: use it only as a key, and only during the call.
    virtual void DocumentClosed(TMDIChild &) {}
    // A document's file was deleted from disk (its window closes next).
    virtual void DocumentDeleted(const QString & /*fileName*/) {}
    // A background load ended: lists of documents are built again.
    virtual void DocumentsReloaded() {}
    // A named file was not found when it was to be opened: it leaves the lists of files.
    virtual void FileMissing(const QString & /*fileName*/) {}
    // Closing a document wrote the file's line of the history file; dropped is the file whose
    // lines went to keep the history at its limit (empty when none).
    virtual void HistoryWritten(const QString & /*fileName*/, const QString & /*dropped*/) {}
    // The main window refreshed its buttons (active document, selection, clipboard): the tool
    // windows' toolbars follow.
    virtual void ButtonsUpdated() {}
    // The main window was minimized or restored.
    virtual void MainMinimized() {}
    virtual void MainRestored() {}
    // The settings were written (the configuration changed them).
    virtual void SettingsWritten() {}
};

// The registry: passes every event to each registered listener in registration order. A listener
// removed (or added) while an event is passed on does not disturb that pass. Listeners are not
// owned; each removes itself before it goes.
class TToolWindowListeners : public TToolWindowListener
{
public:
    void Add(TToolWindowListener *listener);
    void Remove(TToolWindowListener *listener);
    bool Contains(const TToolWindowListener *listener) const;

    void DocumentOpened(TMDIChild &child) override;
    void DocumentChanged(TMDIChild &child) override;
    void DocumentSaved(TMDIChild &child, const QString &fileName) override;
    void DocumentRenamed(TMDIChild &child, const QString &oldName) override;
    void DocumentClosed(TMDIChild &child) override;
    void DocumentDeleted(const QString &fileName) override;
    void DocumentsReloaded() override;
    void FileMissing(const QString &fileName) override;
    void HistoryWritten(const QString &fileName, const QString &dropped) override;
    void ButtonsUpdated() override;
    void MainMinimized() override;
    void MainRestored() override;
    void SettingsWritten() override;

private:
    template <typename F> void each(F f);

    QList<TToolWindowListener *> FListeners;
};
