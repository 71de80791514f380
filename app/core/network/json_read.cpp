/*
 * Reads typed values by key from a JSON object. The "opt" readers convert what they can and return
 * nullopt for the rest; the "to" readers build on them and put a fallback, or an empty container,
 * in its place.
 */
#include "core/network/json_read.h"

#include <cmath>
#include <limits>

namespace Json {

// Cuts toward zero: 3.9 gives 3 and -3.9 gives -3.
std::optional<qint64> optInt(const QJsonValue& value) {
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Converting a double outside the range of qint64 is undefined behaviour, so the bound
        // lies just inside the maximum of about 9.22e18.
        if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18)
            return std::nullopt;
        return static_cast<qint64>(std::trunc(d));
    }
    if (value.isString()) {
        bool ok = false;
        // Tried as a whole number first, because a double is exact only up to 2^53:
        // "9007199254740993" would lose its last digit.
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
        // Catches texts such as "12.7" (12) and "1e3" (1000).
        const double d = value.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d) && std::abs(d) < 9.2e18)
            return static_cast<qint64>(std::trunc(d));
    }
    return std::nullopt;
}

// A missing key reads as Undefined, which gives nullopt.
std::optional<qint64> optInt(const QJsonObject& object, const QString& key) { return optInt(object.value(key)); }

qint64 toInt(const QJsonObject& object, const QString& key, qint64 fallback) {
    return optInt(object, key).value_or(fallback);
}

std::optional<double> optDouble(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        // Qt also parses "nan" and "inf" as numbers; those are turned away here.
        if (ok && std::isfinite(d))
            return d;
    }
    return std::nullopt;
}

double toDouble(const QJsonObject& object, const QString& key, double fallback) {
    return optDouble(object, key).value_or(fallback);
}

std::optional<QString> optString(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Whole numbers go through qint64, since QString::number(double) keeps six digits and
        // would write 1234567 as "1.23457e+06".
        if (std::trunc(d) == d && std::abs(d) < 9.2e18)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d);
    }
    return std::nullopt;
}

// An empty string that is present is returned, not the fallback.
QString toString(const QJsonObject& object, const QString& key, const QString& fallback) {
    return optString(object, key).value_or(fallback);
}

std::optional<bool> optBool(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isBool())
        return value.toBool();
    return std::nullopt;
}

bool toBool(const QJsonObject& object, const QString& key, bool fallback) {
    return optBool(object, key).value_or(fallback);
}

// Any number but 0 is true, yet a text counts only as "true", "false", "1" or "0": 2 gives true,
// "2" gives nullopt.
std::optional<bool> optBoolLoose(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0.0;
    if (value.isString()) {
        const QString s = value.toString().trimmed().toLower();
        if (s == QLatin1String("true") || s == QLatin1String("1"))
            return true;
        if (s == QLatin1String("false") || s == QLatin1String("0"))
            return false;
    }
    return std::nullopt;
}

// A missing or mistyped value gives an empty object.
QJsonObject toObject(const QJsonObject& object, const QString& key) { return object.value(key).toObject(); }

QJsonArray toArray(const QJsonObject& object, const QString& key) { return object.value(key).toArray(); }

// Looks at presence, not type: false, 0 and "" count as present.
bool has(const QJsonObject& object, const QString& key) {
    return object.contains(key) && !object.value(key).isNull() && !object.value(key).isUndefined();
}

} // namespace Json
