/*
 * Keeps the recent-file names in FItems and mirrors them as numbered actions in a menu. Every
 * change to the list or its placement ends in BuildMenu, which discards the actions built before
 * (held in FBuilt) and makes new ones. A chosen action reports its name through OnMRUItemClick
 * and, with RemoveOnClick, drops it from the list. The list is read from and written to a
 * TRegIniStore under AutoSaveName and AutoSaveKey; when AutoSave is set, the destructor also saves
 * it.
 */
#include "components/MRUList.h"

#include "platform/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QtGlobal>

#include <exception>

TMRUMenuItem::TMRUMenuItem(const QString &caption, std::uint8_t number, QObject *parent)
    : QAction(caption, parent), Number(number)
{
}

TMRUFileList::TMRUFileList(QObject *parent) : QObject(parent) {}

TMRUFileList::~TMRUFileList()
{
    // Errors from the store are caught and logged, because an exception must not leave a
    // destructor.
    if (AutoSave) {
        try {
            SaveToRegistry();
        } catch (const std::exception &e) {
            qWarning("Recent files not saved: %s", e.what());
        }
    }
    // Items built by the last BuildMenu are deleted at once here; a QPointer whose object is
    // already gone yields null, and deleting null does nothing.
    for (const QPointer<QObject> &o : FBuilt)
        delete o.data();
    FBuilt.clear();
}

void TMRUFileList::setMaximum(std::uint8_t value)
{
    const bool smaller = value < FMaximum;
    FMaximum = value;
    // With a maximum of 0, every entry is removed, and AddFile later drops even the name it just
    // added.
    if (smaller && FItems.size() > value) {
        while (FItems.size() > value)
            FItems.removeLast();
        BuildMenu();
    }
}

void TMRUFileList::setUseSubmenu(bool value)
{
    if (value != FUseSubmenu)
        FUseSubmenu = value;
    // Rebuilds even when the value is unchanged.
    BuildMenu();
}

void TMRUFileList::setSubmenuName(const QString &value)
{
    if (value == FSubmenuName)
        return;
    FSubmenuName = value;
    if (FUseSubmenu)
        BuildMenu();
}

void TMRUFileList::setFileMenu(QAction *item)
{
    // The old items are taken out before FFileMenu changes, while they are still in the old menu.
    removeItems();
    FFileMenu = item;
    BuildMenu();
}

void TMRUFileList::setItemsEnabled(bool value)
{
    if (FItemsEnabled == value)
        return; // asked at every status refresh
    FItemsEnabled = value;
    // The submenu item is an action and is switched too; the submenu QMenu is not an action and is
    // skipped.
    for (const QPointer<QObject> &o : FBuilt)
        if (auto *a = qobject_cast<QAction *>(o.data()))
            a->setEnabled(value);
}

namespace {

// File names are told apart as the file system does: absolute and clean, case-sensitive.
QString fileKey(const QString &name)
{
    // For example, "/work/docs/../a.txt" becomes "/work/a.txt"; relative names are resolved
    // against the current directory.
    return name.isEmpty() ? name : QDir::cleanPath(QFileInfo(name).absoluteFilePath());
}

} // namespace

int TMRUFileList::indexOf(const QString &name) const
{
    const QString key = fileKey(name);
    for (int i = 0; i < FItems.size(); ++i)
        if (fileKey(FItems[i]) == key)
            return i;
    return -1;
}

void TMRUFileList::AddFile(const QString &name)
{
    const int i = indexOf(name);
    if (i >= 0) {
        // The entry keeps its stored spelling; the size is unchanged, so nothing needs trimming.
        FItems.move(i, 0);
    } else {
        FItems.prepend(name);
        while (FItems.size() > FMaximum)
            FItems.removeLast();
    }
    BuildMenu();
}

void TMRUFileList::RemoveFile(const QString &name)
{
    const int i = indexOf(name);
    if (i < 0)
        return;
    FItems.removeAt(i);
    BuildMenu();
}

bool TMRUFileList::LoadFromRegistry()
{
    if (AutoSaveName.isEmpty() || AutoSaveKey.isEmpty())
        return false;
    TRegIniStore store(QStringLiteral("C_USERS"), AutoSaveName);
    store.CreateKey(AutoSaveKey);
    QStringList lines = store.ReadSectionValues(AutoSaveKey);
    for (QString &line : lines)
        line = line.mid(line.indexOf(QLatin1Char('=')) + 1);
    FItems = lines;
    store.Flush();
    BuildMenu();
    return true;
}

bool TMRUFileList::SaveToRegistry()
{
    if (AutoSaveName.isEmpty() || AutoSaveKey.isEmpty())
        return false;
    TRegIniStore store(QStringLiteral("C_USERS"), AutoSaveName);
    // Deleting first removes values left over from an earlier, longer list.
    store.DeleteKey(AutoSaveKey);
    store.CreateKey(AutoSaveKey);
    for (int i = 0; i < FItems.size(); ++i)
        store.WriteString(AutoSaveKey, QStringLiteral("F%1").arg(i), FItems[i]);
    store.Flush();
    return true;
}

QMenu *TMRUFileList::itemsMenu() const
{
    if (!FFileMenu)
        return nullptr;
    // An action with its own menu receives the items there; otherwise the first menu holding the
    // action is used.
    if (QMenu *own = FFileMenu->menu())
        return own;
    for (QObject *o : FFileMenu->associatedObjects())
        if (auto *m = qobject_cast<QMenu *>(o))
            return m;
    return nullptr;
}

void TMRUFileList::removeItems()
{
    // Taken out of their menus now, deleted later: the chosen item may be the one whose click
    // handler is rebuilding the menu.
    for (const QPointer<QObject> &o : FBuilt) {
        if (!o)
            continue;
        if (auto *a = qobject_cast<QAction *>(o.data()))
            for (QObject *w : a->associatedObjects())
                if (auto *widget = qobject_cast<QWidget *>(w))
                    widget->removeAction(a);
        o->deleteLater();
    }
    FBuilt.clear();
}

void TMRUFileList::BuildMenu()
{
    removeItems();
    QMenu *place = itemsMenu();
    if (!place || FItems.isEmpty())
        return;
    // Inside FFileMenu's own menu, a null `before` appends the items at the end; otherwise they go
    // just before FFileMenu.
    QAction *before = FFileMenu->menu() ? nullptr : FFileMenu.data();

    QMenu *target = place;
    if (FUseSubmenu) {
        auto *sub = new TMRUMenuItem(FSubmenuName, 0, place);
        auto *subMenu = new QMenu(place);
        subMenu->setTitle(FSubmenuName);
        sub->setMenu(subMenu);
        sub->setEnabled(FItemsEnabled);
        place->insertAction(before, sub);
        FBuilt << sub << subMenu;
        target = subMenu;
        // Inside the submenu the items are appended.
        before = nullptr;
    }
    for (int k = 0; k < FItems.size(); ++k) {
        QString shown = FItems[k];
        shown.replace(QLatin1Char('&'), QLatin1String("&&")); // a name's "&" is no access key
        // The number after "&" becomes the access key: the first entry reads "&1 name".
        auto *item = new TMRUMenuItem(QStringLiteral("&%1 %2").arg(k + 1).arg(shown),
                                      std::uint8_t(k + 1), target);
        item->setEnabled(FItemsEnabled);
        // The connection belongs to the item, so it ends when removeItems deletes that item.
        connect(item, &QAction::triggered, this, [this, item] { ItemClick(item); });
        target->insertAction(before, item);
        FBuilt << item;
    }
}

void TMRUFileList::ItemClick(TMRUMenuItem *item)
{
    // Number 0 is the submenu item, which names no file.
    if (!item || item->Number == 0)
        return;
    const int index = item->Number - 1;
    // Guards direct calls whose item is from a build for a longer list.
    if (index >= FItems.size())
        return;
    const QString name = FItems[index];
    if (OnMRUItemClick)
        OnMRUItemClick(item, name);
    // The handler may have changed the list; remove the chosen name, not whatever is there now.
    if (RemoveOnClick)
        RemoveFile(name);
}
