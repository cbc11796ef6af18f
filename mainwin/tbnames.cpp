/*
 * Checks proposed names for user toolbars and keeps each toolbar's saved position in step with its
 * name. ToolbarNameError runs its duplicate check before the identifier check of
 * InvalidToolbarNameError. TBPositionsKey and TBPositionSection build the registry key and the
 * per-toolbar section, which positionPath joins into one absolute path for MoveToolbarPosition and
 * DeleteToolbarPosition to hand to the store.
 */
#include "mainwin/tbnames.h"

#include "config/settings.h"
#include "mainwin/zorbar.h"
#include "platform/registry.h"

#include <array>
#include <optional>

namespace {

// The values a toolbar writes for its position, in the order it writes them.
constexpr std::array<const char *, 7> PositionValues{"FloatIndex", "FloatLeft", "FloatTop", "LastDockedStatus",
                                                     "Status", "DockLeft", "DockTop"};

// The absolute path of a toolbar's position section.
QString positionPath(const QString &positionsKey, const QString &name)
{
    // A backslash is added only when it is missing, so "Cfg\Toolbars" and "\Cfg\Toolbars" both
    // give "\Cfg\Toolbars\TMainForm.Bar" for toolbar Bar.
    const QString key = positionsKey.startsWith(QLatin1Char('\\')) ? positionsKey : QLatin1Char('\\') + positionsKey;
    return key + QLatin1Char('\\') + TBPositionSection(name);
}

} // namespace

QString ToolbarNameError(const QString &name, const QStringList &existing)
{
    // The duplicate test comes first and ignores case, so "bar" is refused when "Bar" exists.
    if (existing.contains(name, Qt::CaseInsensitive))
        return QStringLiteral("Error! You already have a toolbar named ") + name + QLatin1Char('!');
    return InvalidToolbarNameError(name);
}

QString InvalidToolbarNameError(const QString &name)
{
    if (IsValidToolbarName(name.toLatin1()))
        return {};
    return QStringLiteral("\"%1\" is not a valid toolbar name: use letters, digits and underscores, "
                          "not a digit first, at most %2 characters")
        .arg(name)
        .arg(ZorBar::MaxNameLength);
}

QString TBPositionsKey(const QString &configName)
{
    return ConfigKeyPath(configName) + QStringLiteral("\\Toolbars\\Positions");
}

QString TBPositionSection(const QString &toolbarName)
{
    return QStringLiteral("TMainForm.") + toolbarName;
}

void MoveToolbarPosition(TRegIniStore &store, const QString &positionsKey, const QString &oldName,
                         const QString &newName)
{
    const QString from = positionPath(positionsKey, oldName);
    const QString to = positionPath(positionsKey, newName);
    if (!store.KeyExists(from))
        return;
    // All values are read into memory before the old section is deleted, so moving a name onto
    // itself keeps them. Absent values stay empty optionals and are not written, so the new
    // section holds exactly the values the old one had.
    std::array<std::optional<QString>, PositionValues.size()> values;
    for (size_t i = 0; i < PositionValues.size(); ++i)
        if (store.ValueExists(from, QLatin1String(PositionValues[i])))
            values[i] = store.ReadString(from, QLatin1String(PositionValues[i]), QString());
    store.DeleteKey(from);
    store.CreateKey(to);
    for (size_t i = 0; i < PositionValues.size(); ++i)
        if (values[i])
            store.WriteString(to, QLatin1String(PositionValues[i]), *values[i]);
}

void DeleteToolbarPosition(TRegIniStore &store, const QString &positionsKey, const QString &name)
{
    store.DeleteKey(positionPath(positionsKey, name));
}
