#pragma once

#include <QString>
#include <optional>

// The platform's key-value store for texts, whole numbers and truth values.
class IPreferencesStore {
public:
    virtual ~IPreferencesStore() = default;
    virtual std::optional<QString> getString(const QString& key) const = 0;
    virtual std::optional<qint64> getInt(const QString& key) const = 0;
    virtual std::optional<bool> getBool(const QString& key) const = 0;
    // Each setter answers false when the value could not be written.
    virtual bool setString(const QString& key, const QString& value) = 0;
    virtual bool setInt(const QString& key, qint64 value) = 0;
    virtual bool setBool(const QString& key, bool value) = 0;
    virtual bool remove(const QString& key) = 0;
};
