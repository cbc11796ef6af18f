/*
 * Reads and writes one configuration's toolbar values through a registry store, and maps a mode
 * string to sizes and a glyph letter. Each read or write opens its own store on the
 * configuration's key, and every write ends with Flush.
 */
#include "mainwin/tbmodes.h"

#include "config/settings.h"
#include "platform/registry.h"

namespace {

const QString ToolbarsSection = QStringLiteral("Toolbars");
const QString VisArraySection = QStringLiteral("Toolbars\\VisArray");

} // namespace

TTBModeSizes TBModeSizes(const QString &mode)
{
    // Exact, case-sensitive match: "m" or an empty mode gets the small sizes.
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
    // Created before reading, so a configuration without the key gets an empty one and the
    // struct's defaults.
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
    // Any non-zero value is written as 1, so the key holds only 0 or 1.
    store.WriteInteger(ToolbarsSection, QStringLiteral("DefCaptionType"), modes.DefCaptionType != 0 ? 1 : 0);
    store.WriteInteger(ToolbarsSection, QStringLiteral("DefVisible"), modes.DefVisible != 0 ? 1 : 0);
    store.WriteBool(ToolbarsSection, QStringLiteral("ByPassVisArray"), modes.ByPassVisArray);
    store.Flush();
}

void WriteVisArray(const QString &configName, const QList<std::optional<bool>> &visible)
{
    TRegIniStore store(QStringLiteral("C_USERS"), ConfigKeyPath(configName));
    // Erasing first drops places left over from a longer earlier list.
    store.EraseSection(VisArraySection);
    store.CreateKey(VisArraySection);
    for (int i = 0; i < visible.size(); ++i)
        if (visible[i])
            store.WriteBool(VisArraySection, QString::number(i), *visible[i]);
    store.Flush();
}

QList<bool> ReadVisArray(const QString &configName, int count)
{
    const TRegIniStore store(QStringLiteral("C_USERS"), ConfigKeyPath(configName));
    QList<bool> visible;
    for (int i = 0; i < count; ++i)
        visible << store.ReadBool(VisArraySection, QString::number(i), true);
    return visible;
}
