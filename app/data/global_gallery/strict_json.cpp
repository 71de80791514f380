/*
 * Reads typed values out of JSON objects and throws DecodeError when a value is not of the
 * expected kind. The optional readers first test for null or missing and then mostly hand over to
 * their required counterparts, so a wrong kind throws in both. The fallback readers build on the
 * optional ones. Separate helpers parse and format ISO date-times, and these report an unreadable
 * text by an empty result instead of a throw.
 */
#include "data/global_gallery/strict_json.h"

#include "core/network/json_read.h"
#include "core/services/local_wall_time.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace StrictJson {

namespace {
// Puts the key in the message, for example "width": expected a number, since the caller sees only
// the exception.
[[noreturn]] void fail(const QString& key, const char* what) {
    throw DecodeError(QStringLiteral("\"%1\": %2").arg(key, QString::fromLatin1(what)));
}
// QJsonObject::value gives Undefined for a key that is not there, so this treats a missing key and
// an explicit null alike.
bool absent(const QJsonValue& v) {
    return v.isUndefined() || v.isNull();
}
} // namespace

// Separates two failures: a value that is no JSON number, and a number that Json::optInt declines
// to convert.
qint64 reqInt(const QJsonObject& object, const QString& key) {
    const QJsonValue v = object.value(key);
    if (!v.isDouble())
        fail(key, "expected a number");
    const auto n = Json::optInt(v);
    if (!n)
        fail(key, "number out of range");
    return *n;
}

// Empty means null or missing and nothing else; a string such as "12" still throws through reqInt.
std::optional<qint64> optInt(const QJsonObject& object, const QString& key) {
    if (absent(object.value(key)))
        return std::nullopt;
    return reqInt(object, key);
}

// The fallback covers absence only and does not hide a value of the wrong kind.
qint64 intOr(const QJsonObject& object, const QString& key, qint64 fallback) {
    return optInt(object, key).value_or(fallback);
}

std::optional<double> optDouble(const QJsonObject& object, const QString& key) {
    const QJsonValue v = object.value(key);
    if (absent(v))
        return std::nullopt;
    if (!v.isDouble())
        fail(key, "expected a number");
    return v.toDouble();
}

double realOr(const QJsonObject& object, const QString& key, double fallback) {
    return optDouble(object, key).value_or(fallback);
}

// An empty string passes; null does not.
QString reqString(const QJsonObject& object, const QString& key) {
    const QJsonValue v = object.value(key);
    if (!v.isString())
        fail(key, "expected a string");
    return v.toString();
}

std::optional<QString> optString(const QJsonObject& object, const QString& key) {
    if (absent(object.value(key)))
        return std::nullopt;
    return reqString(object, key);
}

// Differs from reqBool in reading null or missing as false; numbers and strings throw in both.
bool flag(const QJsonObject& object, const QString& key) {
    const QJsonValue v = object.value(key);
    if (absent(v))
        return false;
    if (!v.isBool())
        fail(key, "expected true or false");
    return v.toBool();
}

bool reqBool(const QJsonObject& object, const QString& key) {
    const QJsonValue v = object.value(key);
    if (!v.isBool())
        fail(key, "expected true or false");
    return v.toBool();
}

std::optional<bool> optBool(const QJsonObject& object, const QString& key) {
    if (absent(object.value(key)))
        return std::nullopt;
    return reqBool(object, key);
}

QJsonArray reqArray(const QJsonObject& object, const QString& key) {
    const QJsonValue v = object.value(key);
    if (!v.isArray())
        fail(key, "expected an array");
    return v.toArray();
}

// Callers cannot tell an absent array from an empty one.
QJsonArray optArray(const QJsonObject& object, const QString& key) {
    if (absent(object.value(key)))
        return {};
    return reqArray(object, key);
}

QJsonObject reqObject(const QJsonObject& object, const QString& key) {
    const QJsonValue v = object.value(key);
    if (!v.isObject())
        fail(key, "expected an object");
    return v.toObject();
}

std::optional<QJsonObject> optObject(const QJsonObject& object, const QString& key) {
    if (absent(object.value(key)))
        return std::nullopt;
    return reqObject(object, key);
}

// There is no key to name, so the message carries the zero-based index. QJsonArray::at gives
// Undefined outside the array, so a bad index throws here too.
QJsonObject objectAt(const QJsonArray& array, qsizetype index) {
    const QJsonValue v = array.at(index);
    if (!v.isObject())
        throw DecodeError(QStringLiteral("array element %1: expected an object").arg(index));
    return v.toObject();
}

std::optional<QDateTime> parseIsoDateTime(const QString& text) {
    // Compiled once and reused. The groups are nested: minutes need hours, seconds need minutes, a
    // fraction needs seconds, and a zone needs a time, so "2024-05-01Z" does not match. Colons are
    // optional in time and offset.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-(\d{2})-(\d{2})(?:[T ](\d{2})(?::?(\d{2})(?::?(\d{2})(?:[.,](\d+))?)?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern checks digits only; QDate rejects days that do not exist, such as 2023-02-30.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    const int hours = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int minutes = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int seconds = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    int millis = 0;
    // Pads and cuts the fraction to three digits without rounding: "5" becomes "5000" and then
    // 500, while "1239" becomes 123.
    if (!m.captured(7).isEmpty())
        millis = (m.captured(7) + QStringLiteral("000")).left(3).toInt();
    // Rules out 24:00 and a leap second of 60 before the QTime is built.
    if (hours > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;
    const QTime time(hours, minutes, seconds, millis);
    const QString zone = m.captured(8);
    // A date alone ends here as well, as local midnight.
    if (zone.isEmpty())
        return localWallTime(date, time);
    int offsetSeconds = 0;
    if (zone != QLatin1String("Z") && zone != QLatin1String("z")) {
        // Dropping the sign and the colon makes "+05:30" and "+0530" the same "0530", giving 5 and
        // 30 and an offset of 19800 seconds. "+05" has no minutes and counts them as 0.
        const QString digits = QString(zone.mid(1)).remove(QLatin1Char(':'));
        const int oh = digits.left(2).toInt();
        const int om = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
        if (om > 59)
            return std::nullopt;
        offsetSeconds = (oh * 3600 + om * 60) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    QDateTime utc(date, time, Qt::UTC);
    // The offset is subtracted because the text gives local time ahead of UTC: 12:00+05:30 becomes
    // 06:30 UTC.
    return utc.addSecs(-offsetSeconds);
}

// Any value not in UTC is written without a zone mark, and parseIsoDateTime would read it back as
// local time.
QString formatIsoDateTime(const QDateTime& value) {
    QString text = value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (value.timeSpec() == Qt::UTC)
        text += QLatin1Char('Z');
    return text;
}

QString dateText(const QDateTime& value) {
    return value.date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace StrictJson
