/*
 * Converts the JSON of the profile endpoints into typed records and back. The readers share one
 * policy for optional keys: a missing or null value gives the fallback, and a value of another
 * kind throws a DecodeError that names the key. ProfileMeResponse::fromJson() hands its three
 * nested objects to their own readers, so a single wrong kind among the fields read there refuses
 * the whole reply.
 */
#include "data/profile/profile_models.h"

#include "core/network/http_types.h"

#include <QJsonArray>

#include <cmath>

namespace {
// QJsonObject::value() gives Undefined for a missing key, which is not the same type as an
// explicit null; both count as "no value" here.
bool absent(const QJsonValue& value) {
    return value.isUndefined() || value.isNull();
}

// Never returns, which lets the readers test the kind first and then convert without an else
// branch.
[[noreturn]] void wrongKind(const QString& key, const char* kind) {
    throw DecodeError(QStringLiteral("\"%1\" must be %2").arg(key, QLatin1String(kind)));
}

// Rounds toward zero: 12.9 gives 12 and -3.7 gives -3. A null is refused here, so callers that
// allow one must test absent() first.
qint64 number(const QJsonValue& value, const QString& key) {
    if (!value.isDouble())
        wrongKind(key, "a number");
    return static_cast<qint64>(std::trunc(value.toDouble()));
}

// For "id" with fallback 0, a null gives 0 and 7.0 gives 7, but the text "7" throws, because texts
// are not converted to numbers.
qint64 numberOr(const QJsonObject& json, const QString& key, qint64 fallback) {
    const QJsonValue value = json.value(key);
    return absent(value) ? fallback : number(value, key);
}

QString textOr(const QJsonObject& json, const QString& key, const QString& fallback) {
    const QJsonValue value = json.value(key);
    if (absent(value))
        return fallback;
    if (!value.isString())
        wrongKind(key, "a text");
    return value.toString();
}

// Unlike textOr(), this keeps a missing value apart from an empty text: null gives nullopt, ""
// gives an engaged empty string.
std::optional<QString> optionalText(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (absent(value))
        return std::nullopt;
    if (!value.isString())
        wrongKind(key, "a text");
    return value.toString();
}

bool boolOr(const QJsonObject& json, const QString& key, bool fallback) {
    const QJsonValue value = json.value(key);
    if (absent(value))
        return fallback;
    if (!value.isBool())
        wrongKind(key, "a truth value");
    return value.toBool();
}

// There is no fallback: a missing key and a null fail the same way as a wrong kind, since neither
// is an object.
QJsonObject requiredObject(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (!value.isObject())
        wrongKind(key, "an object");
    return value.toObject();
}
} // namespace

ProfileUserModel ProfileUserModel::fromJson(const QJsonObject& json) {
    ProfileUserModel m;
    m.id = numberOr(json, QStringLiteral("id"), 0);
    m.username = textOr(json, QStringLiteral("username"), {});
    m.email = textOr(json, QStringLiteral("email"), {});
    m.registeredAt = numberOr(json, QStringLiteral("registered_at"), 0);
    m.role = optionalText(json, QStringLiteral("role"));
    m.language = optionalText(json, QStringLiteral("language"));
    // A reply without the flag reads as AI on, in line with the member's default.
    m.aiEnabled = boolOr(json, QStringLiteral("ai_enabled"), true);
    return m;
}

QJsonObject ProfileUserModel::toJson() const {
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("username"), username},
                     {QStringLiteral("email"), email},
                     {QStringLiteral("registered_at"), registeredAt},
                     {QStringLiteral("ai_enabled"), aiEnabled}};
    // Unset optionals are left out rather than written as null, and fromJson() reads the missing
    // key back as unset.
    if (role)
        json.insert(QStringLiteral("role"), *role);
    if (language)
        json.insert(QStringLiteral("language"), *language);
    return json;
}

ProfileStatsModel ProfileStatsModel::fromJson(const QJsonObject& json) {
    ProfileStatsModel m;
    m.totalFiles = numberOr(json, QStringLiteral("total_files"), 0);
    m.totalPhotos = numberOr(json, QStringLiteral("total_photos"), 0);
    m.totalVideos = numberOr(json, QStringLiteral("total_videos"), 0);
    m.totalYears = numberOr(json, QStringLiteral("total_years"), 0);
    m.favoritesCount = numberOr(json, QStringLiteral("favorites_count"), 0);
    m.peopleCount = numberOr(json, QStringLiteral("people_count"), 0);
    m.sharesCount = numberOr(json, QStringLiteral("shares_count"), 0);
    return m;
}

QJsonObject ProfileStatsModel::toJson() const {
    return {
        {QStringLiteral("total_files"), totalFiles},         {QStringLiteral("total_photos"), totalPhotos},
        {QStringLiteral("total_videos"), totalVideos},       {QStringLiteral("total_years"), totalYears},
        {QStringLiteral("favorites_count"), favoritesCount}, {QStringLiteral("people_count"), peopleCount},
        {QStringLiteral("shares_count"), sharesCount}};
}

ProfileStorageModel ProfileStorageModel::fromJson(const QJsonObject& json) {
    // The values fill the struct in member order, used before quota. Both are qint64, so swapping
    // either order would still compile.
    return {numberOr(json, QStringLiteral("used_bytes"), 0),
            numberOr(json, QStringLiteral("quota_bytes"), 0)};
}

QJsonObject ProfileStorageModel::toJson() const {
    return {{QStringLiteral("used_bytes"), usedBytes}, {QStringLiteral("quota_bytes"), quotaBytes}};
}

ProfileMeResponse ProfileMeResponse::fromJson(const QJsonObject& json) {
    ProfileMeResponse r;
    // A missing "success" reads as false but does not reject the reply; judging the flag is left
    // to the caller.
    r.success = boolOr(json, QStringLiteral("success"), false);
    r.user = ProfileUserModel::fromJson(requiredObject(json, QStringLiteral("user")));
    r.stats = ProfileStatsModel::fromJson(requiredObject(json, QStringLiteral("stats")));
    r.storage = ProfileStorageModel::fromJson(requiredObject(json, QStringLiteral("storage")));
    return r;
}

QJsonObject ProfileMeResponse::toJson() const {
    return {{QStringLiteral("success"), success},
            {QStringLiteral("user"), user.toJson()},
            {QStringLiteral("stats"), stats.toJson()},
            {QStringLiteral("storage"), storage.toJson()}};
}

ProfileActivityModel ProfileActivityModel::fromJson(const QJsonObject& json) {
    ProfileActivityModel m;
    m.year = numberOr(json, QStringLiteral("year"), 0);
    const QJsonValue months = json.value(QStringLiteral("monthly_added"));
    // A missing or null list leaves monthlyAdded empty instead of failing.
    if (!absent(months)) {
        if (!months.isArray())
            wrongKind(QStringLiteral("monthly_added"), "a list");
        // Entries get no fallback: [3, null] throws, while [3, 4.8] gives 3 and 4. The length is
        // not checked here; ProfileRepositoryImpl::toActivity() brings the list to twelve months.
        for (const QJsonValue& item : months.toArray())
            m.monthlyAdded.append(number(item, QStringLiteral("monthly_added")));
    }
    return m;
}

QJsonObject ProfileActivityModel::toJson() const {
    QJsonArray months;
    for (qint64 n : monthlyAdded)
        months.append(n);
    return {{QStringLiteral("year"), year}, {QStringLiteral("monthly_added"), months}};
}

SetUserAiResponse SetUserAiResponse::fromJson(const QJsonObject& json) {
    // Both members are bool, so the order must match the declaration: success first, then
    // aiEnabled.
    return {boolOr(json, QStringLiteral("success"), false), boolOr(json, QStringLiteral("ai_enabled"), true)};
}

QJsonObject SetUserAiResponse::toJson() const {
    return {{QStringLiteral("success"), success}, {QStringLiteral("ai_enabled"), aiEnabled}};
}
