#pragma once

#include "core/network/http_types.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <optional>

// Strict readers of the gallery's answers: a required key that is missing or of another JSON kind
// throws DecodeError, so the whole answer is unreadable. Numbers of any JSON kind are truncated.
namespace StrictJson {

qint64 reqInt(const QJsonObject& object, const QString& key);
std::optional<qint64> optInt(const QJsonObject& object, const QString& key); // null/missing: absent
qint64 intOr(const QJsonObject& object, const QString& key, qint64 fallback);
double realOr(const QJsonObject& object, const QString& key, double fallback); // null/missing: fallback
std::optional<double> optDouble(const QJsonObject& object, const QString& key); // kept unrounded
QString reqString(const QJsonObject& object, const QString& key);
std::optional<QString> optString(const QJsonObject& object, const QString& key);
bool flag(const QJsonObject& object, const QString& key);    // true/false/null/missing only
bool reqBool(const QJsonObject& object, const QString& key); // true/false only
std::optional<bool> optBool(const QJsonObject& object, const QString& key); // null/missing: absent
QJsonArray reqArray(const QJsonObject& object, const QString& key);
QJsonArray optArray(const QJsonObject& object, const QString& key); // null/missing: empty
QJsonObject reqObject(const QJsonObject& object, const QString& key);
std::optional<QJsonObject> optObject(const QJsonObject& object, const QString& key);
QJsonObject objectAt(const QJsonArray& array, qsizetype index);

// An ISO-8601 calendar date, optionally "T" or a blank and a time, optionally "Z" or an offset. With a
// zone the result is in UTC; without one it is local time. Nothing for an unreadable text.
std::optional<QDateTime> parseIsoDateTime(const QString& text);
// Four-digit year, "T", time with milliseconds, "Z" for UTC.
QString formatIsoDateTime(const QDateTime& value);
// The date-time's own calendar day as yyyy-MM-dd (no zone conversion).
QString dateText(const QDateTime& value);

// The objects of an optional array (null or missing: none), each read by T::fromJson.
template <typename T> QList<T> optList(const QJsonObject& object, const QString& key) {
    const QJsonArray array = optArray(object, key);
    QList<T> list;
    list.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i)
        list.append(T::fromJson(objectAt(array, i)));
    return list;
}

template <typename T> QJsonValue nullable(const std::optional<T>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace StrictJson
