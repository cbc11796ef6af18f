// The recent-files list: names of the documents used last, most recent first, shown as numbered
// items in a menu and stored in the configuration's registry key as "F0", "F1", ... in list order.
#pragma once

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QMenu;

// A menu item the list put in place; Number counts from 1 (0 for the submenu item).
class TMRUMenuItem : public QAction
{
    Q_OBJECT
public:
    TMRUMenuItem(const QString &caption, std::uint8_t number, QObject *parent);
    std::uint8_t Number = 0;
};

class TMRUFileList : public QObject
{
    Q_OBJECT
public:
    // Sender is the chosen menu item.
    using TMRUClick = std::function<void(QObject *Sender, const QString &AFilename)>;

    explicit TMRUFileList(QObject *parent = nullptr);
    // Saves to the registry when AutoSave is set.
    ~TMRUFileList() override;

    std::uint8_t Maximum() const { return FMaximum; }
    // A smaller maximum drops entries from the end; a larger one is only stored.
    void setMaximum(std::uint8_t value);

    bool RemoveOnClick = true;

    bool UseSubmenu() const { return FUseSubmenu; }
    void setUseSubmenu(bool value);
    QString SubmenuName() const { return FSubmenuName; }
    void setSubmenuName(const QString &value);

    // Where the items go: into this item's own menu when it has one, else into the menu that
    // holds it, directly before it. Null: nowhere.
    QAction *FileMenu() const { return FFileMenu; }
    void setFileMenu(QAction *item);

    // Whether the built items can be chosen (false while nothing can open a file).
    bool ItemsEnabled() const { return FItemsEnabled; }
    void setItemsEnabled(bool value);

    bool AutoSave = true;
    QString AutoSaveName = QStringLiteral("\\Software\\Quillon Works\\ZorvekEdit32\\Configs\\");
    QString AutoSaveKey = QStringLiteral("MRU Items");

    TMRUClick OnMRUItemClick;

    // Most recent first.
    const QStringList &Items() const { return FItems; }

    // A name already listed (compared as the file system does: absolute, case-sensitive) moves to
    // the top keeping its spelling;
    // a new one goes on top and the oldest entries beyond Maximum are dropped.
    void AddFile(const QString &name);
    void RemoveFile(const QString &name);

    // Replaces the list by the stored values in the order written, all of them (the maximum
    // applies at the next AddFile). False, doing nothing, when AutoSaveName or AutoSaveKey is empty.
    bool LoadFromRegistry();
    // Deletes the stored key and writes it anew. False, doing nothing, when either name is empty.
    bool SaveToRegistry();

    // Puts the items in place for the current list.
    virtual void BuildMenu();

    // The menu the items go into and the action they are inserted before (null: appended).
    QMenu *itemsMenu() const;

    // Chooses the item of this number (1 = first entry), as a click does.
    void ItemClick(TMRUMenuItem *item);

private:
    void removeItems();
    int indexOf(const QString &name) const;

    std::uint8_t FMaximum = 5;
    bool FUseSubmenu = false;
    QString FSubmenuName = QStringLiteral("Reopen");
    QPointer<QAction> FFileMenu;
    bool FItemsEnabled = true;
    QStringList FItems;
    QList<QPointer<QObject>> FBuilt; // items and the submenu, in the place they were put
};
