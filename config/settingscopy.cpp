/*
 * Snapshots every setting of the descriptor table into a vector of variants, in table order, and
 * keeps a second copy of that snapshot so Apply can tell which entries were edited. Value, Set and
 * Changed reach their slot through the descriptor's position in SettingsTable().
 */
#include "config/settingscopy.h"

TSettingValue CurrentValue(const TSettingDesc &d)
{
    // The variant's kind follows the field's pointee type; an int field, for example, yields the
    // int alternative.
    return std::visit([](auto *field) -> TSettingValue { return *field; }, d.Field);
}

TSettingsCopy TSettingsCopy::Take()
{
    TSettingsCopy c;
    for (const auto &d : SettingsTable())
        c.FValues.push_back(CurrentValue(d));
    c.FTaken = c.FValues;
    return c;
}

void TSettingsCopy::Apply() const
{
    const auto &table = SettingsTable();
    for (size_t i = 0; i < table.size() && i < FValues.size(); ++i) {
        if (i < FTaken.size() && FValues[i] == FTaken[i])
            continue;
        std::visit(
            [&](auto *field) {
                using T = std::remove_pointer_t<decltype(field)>;
                // A slot holding a kind other than the field's type leaves the field untouched.
                if (const T *v = std::get_if<T>(&FValues[i]))
                    *field = *v;
            },
            table[i].Field);
    }
}

int TSettingsCopy::indexOf(const QString &name) const
{
    const TSettingDesc *d = FindSetting(name);
    if (!d)
        return -1;
    // The pointer difference is the descriptor's position in the table, which is also its slot in
    // FValues.
    const int i = int(d - SettingsTable().data());
    return i >= 0 && i < int(FValues.size()) ? i : -1;
}

TSettingValue TSettingsCopy::Value(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? TSettingValue{} : FValues[i];
}

void TSettingsCopy::Set(const QString &name, const TSettingValue &value)
{
    const int i = indexOf(name);
    if (i >= 0 && FValues[i].index() == value.index())
        FValues[i] = value;
}

QStringList TSettingsCopy::Changed() const
{
    QStringList out;
    const auto &table = SettingsTable();
    for (size_t i = 0; i < table.size() && i < FValues.size(); ++i)
        if (CurrentValue(table[i]) != FValues[i])
            out << QString::fromLatin1(table[i].Name);
    return out;
}
