#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Lenient readers for answers of the server: numbers of any JSON kind (and numeric texts) are
// truncated to whole numbers, missing or mistyped values give the default, nothing ever throws.
namespace Json {

std::optional<qint64> optInt(const QJsonValue& value);
std::optional<qint64> optInt(const QJsonObject& object, const QString& key);
qint64 toInt(const QJsonObject& object, const QString& key, qint64 fallback = 0);

std::optional<double> optDouble(const QJsonObject& object, const QString& key);
double toDouble(const QJsonObject& object, const QString& key, double fallback = 0.0);

// A JSON string; numbers are written as text.
std::optional<QString> optString(const QJsonObject& object, const QString& key);
QString toString(const QJsonObject& object, const QString& key, const QString& fallback = {});

// true/false only (use optBoolLoose for 1/0 and "true"/"false").
std::optional<bool> optBool(const QJsonObject& object, const QString& key);
bool toBool(const QJsonObject& object, const QString& key, bool fallback = false);
std::optional<bool> optBoolLoose(const QJsonObject& object, const QString& key);

QJsonObject toObject(const QJsonObject& object, const QString& key);
QJsonArray toArray(const QJsonObject& object, const QString& key);
bool has(const QJsonObject& object, const QString& key); // present and not null

// Writers leave absent values out.
inline void putIf(QJsonObject& object, const QString& key, const std::optional<QString>& value) {
    if (value)
        object.insert(key, *value);
}
inline void putIf(QJsonObject& object, const QString& key, const std::optional<qint64>& value) {
    if (value)
        object.insert(key, *value);
}
inline void putIfTrue(QJsonObject& object, const QString& key, bool value) {
    if (value)
        object.insert(key, true);
}

} // namespace Json
