/*
 * Reads and writes typed preferences in an INI file. Getters return nothing when a key is missing
 * or its value does not fit the type, which leaves the default to the caller. Each change goes
 * through commit(), so its result tells whether the file was written.
 */
#include "core/platform/linux/settings_preferences_store.h"

SettingsPreferencesStore::SettingsPreferencesStore()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillane"),
                                             QStringLiteral("Quillane"))) {}

SettingsPreferencesStore::SettingsPreferencesStore(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

std::optional<QString> SettingsPreferencesStore::getString(const QString& key) const {
    const QVariant v = m_settings->value(key);
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

std::optional<qint64> SettingsPreferencesStore::getInt(const QString& key) const {
    const QVariant v = m_settings->value(key);
    bool ok = false;
    // Values read from the file arrive as text: "42" gives 42, while "abc" clears ok and gives
    // nothing.
    const qint64 n = v.toLongLong(&ok);
    if (!v.isValid() || !ok)
        return std::nullopt;
    return n;
}

std::optional<bool> SettingsPreferencesStore::getBool(const QString& key) const {
    const QVariant v = m_settings->value(key);
    if (!v.isValid())
        return std::nullopt;
    // Compared as text, because converting the QVariant directly would turn nearly any non-empty
    // text into true. "TRUE" and "1" give true, "0" gives false, and "yes" gives nothing.
    const QString s = v.toString().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("1"))
        return true;
    if (s == QLatin1String("false") || s == QLatin1String("0"))
        return false;
    return std::nullopt;
}

bool SettingsPreferencesStore::setString(const QString& key, const QString& value) {
    m_settings->setValue(key, value);
    return commit();
}

bool SettingsPreferencesStore::setInt(const QString& key, qint64 value) {
    m_settings->setValue(key, value);
    return commit();
}

bool SettingsPreferencesStore::setBool(const QString& key, bool value) {
    m_settings->setValue(key, value);
    return commit();
}

bool SettingsPreferencesStore::remove(const QString& key) {
    m_settings->remove(key);
    return commit();
}

bool SettingsPreferencesStore::commit() {
    // Writes now instead of when Qt next gets to it; status() can report a write error only after
    // that.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}
