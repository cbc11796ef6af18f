#pragma once
// A copy of every setting of the descriptor table (config/settings.h): the configuration dialog
// edits it and writes it back only on OK, so that Cancel leaves the settings as they were.
// Values are looked up by the descriptors' names (without case). User-interface thread only.

#include "config/settings.h"

#include <variant>
#include <vector>

using TSettingValue = std::variant<bool, int, QString, double>;

class TSettingsCopy
{
public:
    // The settings' current values.
    static TSettingsCopy Take();
    // Writes back the values changed since Take(); a setting that was not changed here keeps
    // whatever value it holds now, even when something else set it while the copy was open.
    void Apply() const;

    // The value of a setting by name; the default-constructed value of the kind for no setting.
    TSettingValue Value(const QString &name) const;
    bool Bool(const QString &name) const { return get<bool>(name); }
    int Int(const QString &name) const { return get<int>(name); }
    QString Str(const QString &name) const { return get<QString>(name); }
    // Sets a setting's value; a value of another kind than the descriptor's is ignored.
    void Set(const QString &name, const TSettingValue &value);

    // The values that differ from the settings' current ones, by name.
    QStringList Changed() const;

private:
    template <typename T> T get(const QString &name) const
    {
        const TSettingValue v = Value(name);
        const T *p = std::get_if<T>(&v);
        return p ? *p : T{};
    }
    int indexOf(const QString &name) const;

    std::vector<TSettingValue> FValues; // one per SettingsTable() entry, in its order
    std::vector<TSettingValue> FTaken;  // the values at Take(), same order
};

// The value a descriptor's field holds now.
TSettingValue CurrentValue(const TSettingDesc &d);
