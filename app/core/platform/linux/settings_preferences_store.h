/*
 * Declares a preferences store that writes each change to disk before its setter returns, so
 * frequent changes cost a file write each. One constructor uses the user's standard location, the
 * other a given INI path.
 */
#pragma once

#include "core/platform/preferences_store.h"

#include <QSettings>
#include <memory>

// Preferences on QSettings (an INI file in the user's configuration folder).
class SettingsPreferencesStore : public IPreferencesStore {
public:
    SettingsPreferencesStore();
    explicit SettingsPreferencesStore(const QString& iniPath);
    std::optional<QString> getString(const QString& key) const override;
    std::optional<qint64> getInt(const QString& key) const override;
    std::optional<bool> getBool(const QString& key) const override;
    bool setString(const QString& key, const QString& value) override;
    bool setInt(const QString& key, qint64 value) override;
    bool setBool(const QString& key, bool value) override;
    bool remove(const QString& key) override;

private:
    // Every setter and remove() must end with this, since their bool result comes from it.
    bool commit();
    std::unique_ptr<QSettings> m_settings;
};
