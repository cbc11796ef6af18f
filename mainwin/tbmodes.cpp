#include "mainwin/tbmodes.h"

#include "config/settings.h"
#include "platform/registry.h"

#include <array>
#include <optional>

namespace {

const QString ToolbarsSection = QStringLiteral("Toolbars");

// The values a toolbar writes for its position, in the order it writes them.
constexpr std::array<const char *, 7> PositionValues{"FloatIndex", "FloatLeft", "FloatTop", "LastDockedStatus",
                                                     "Status", "DockLeft", "DockTop"};

// The absolute path of a toolbar's position section.
QString positionPath(const QString &positionsKey, const QString &name)
{
    const QString key = positionsKey.startsWith(QLatin1Char('\\')) ? positionsKey : QLatin1Char('\\') + positionsKey;
    return key + QLatin1Char('\\') + TBPositionSection(name);
}

} // namespace

TTBModeSizes TBModeSizes(const QString &mode)
{
    if (mode == QLatin1String("M"))
        return {QSize(38, 38), QSize(19, 19), 38, QSize(32, 32)};
    return {QSize(24, 22), QSize(12, 12), 24, QSize(16, 16)};
}

QChar TBGlyphMode(const QString &mode)
{
    return mode == QLatin1String("M") ? QLatin1Char('M') : QLatin1Char('S');
}

TTBModes ReadTBModes(const QString &configName)
{
    TRegIniStore store(QStringLiteral("C_USERS"), ConfigKeyPath(configName));
    store.CreateKey(ToolbarsSection);
    TTBModes m;
    m.TBMode = store.ReadString(ToolbarsSection, QStringLiteral("TBMode"), m.TBMode);
    m.DefCaptionType = store.ReadInteger(ToolbarsSection, QStringLiteral("DefCaptionType"), m.DefCaptionType);
    m.DefVisible = store.ReadInteger(ToolbarsSection, QStringLiteral("DefVisible"), m.DefVisible);
    m.ByPassVisArray = store.ReadBool(ToolbarsSection, QStringLiteral("ByPassVisArray"), m.ByPassVisArray);
    return m;
}

void WriteTBModes(const QString &configName, const TTBModes &modes)
{
    TRegIniStore store(QStringLiteral("C_USERS"), ConfigKeyPath(configName));
    store.WriteString(ToolbarsSection, QStringLiteral("TBMode"), modes.TBMode);
    store.WriteInteger(ToolbarsSection, QStringLiteral("DefCaptionType"), modes.DefCaptionType != 0 ? 1 : 0);
    store.WriteInteger(ToolbarsSection, QStringLiteral("DefVisible"), modes.DefVisible != 0 ? 1 : 0);
    store.WriteBool(ToolbarsSection, QStringLiteral("ByPassVisArray"), modes.ByPassVisArray);
    store.Flush();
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
