/*
 * Turns the JSON bodies of the auth endpoints into records, and request records back into JSON.
 * The readers go through small helpers that check the JSON kind of a value before converting it,
 * because QJsonValue's own toString and toBool quietly give an empty text or false for a wrong
 * kind. A mismatch ends the whole decode with a DecodeError, so a caller receives either a
 * complete record or none.
 */
#include "data/auth/auth_models.h"

#include "core/network/http_types.h"

namespace {
// An absent key reads as an undefined value, which is no string either, so the one test covers
// absent, null and wrong kind. An empty text passes.
QString requiredText(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (!value.isString())
        throw DecodeError(QStringLiteral("\"%1\" must be a text").arg(key));
    return value.toString();
}

// Nothing is coerced: the number 1 and the text "true" are both refused.
bool requiredBool(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (!value.isBool())
        throw DecodeError(QStringLiteral("\"%1\" must be a truth value").arg(key));
    return value.toBool();
}

// Absent and null both become nullopt, but an empty text stays a set optional. Callers that need
// content must test for both, as hasToken in the repository does.
std::optional<QString> optionalText(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw DecodeError(QStringLiteral("\"%1\" must be a text").arg(key));
    return value.toString();
}

std::optional<bool> optionalBool(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isBool())
        throw DecodeError(QStringLiteral("\"%1\" must be a truth value").arg(key));
    return value.toBool();
}

// A user object is decoded in full or not at all: one with an email but no username throws instead
// of giving half a user.
std::optional<UserModel> optionalUser(const QJsonObject& json) {
    const QJsonValue user = json.value(QStringLiteral("user"));
    if (user.isObject())
        return UserModel::fromJson(user.toObject());
    if (!user.isUndefined() && !user.isNull())
        throw DecodeError(QStringLiteral("\"user\" must be an object"));
    return std::nullopt;
}
} // namespace

UserModel UserModel::fromJson(const QJsonObject& json) {
    // Filled by position. Both fields are QString, so a changed order in the struct would still
    // compile and swap the two values.
    return {requiredText(json, QStringLiteral("email")), requiredText(json, QStringLiteral("username"))};
}

QJsonObject SigninRequest::toJson() const {
    return {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
}

SigninResponse SigninResponse::fromJson(const QJsonObject& json) {
    SigninResponse r;
    r.success = requiredBool(json, QStringLiteral("success"));
    r.token = optionalText(json, QStringLiteral("token"));
    r.error = optionalText(json, QStringLiteral("error"));
    r.user = optionalUser(json);
    return r;
}

QJsonObject SignupRequest::toJson() const {
    return {{QStringLiteral("username"), username},
            {QStringLiteral("email"), email},
            {QStringLiteral("password"), password}};
}

SignupResponse SignupResponse::fromJson(const QJsonObject& json) {
    SignupResponse r;
    r.error = optionalText(json, QStringLiteral("error"));
    r.success = requiredBool(json, QStringLiteral("success"));
    r.token = optionalText(json, QStringLiteral("token"));
    return r;
}

SocialProviderModel SocialProviderModel::fromJson(const QJsonObject& json) {
    return {requiredText(json, QStringLiteral("code")), requiredText(json, QStringLiteral("name")),
            optionalText(json, QStringLiteral("client_id")).value_or(QString())};
}

SocialProvidersResponse SocialProvidersResponse::fromJson(const QJsonObject& json) {
    SocialProvidersResponse r;
    const QJsonValue list = json.value(QStringLiteral("providers"));
    // A reply without a list means no providers and is not an error.
    if (list.isUndefined() || list.isNull())
        return r;
    if (!list.isArray())
        throw DecodeError(QStringLiteral("\"providers\" must be a list"));
    // One malformed entry fails the whole list; entries read before it are dropped with the
    // exception.
    for (const QJsonValue& item : list.toArray()) {
        if (!item.isObject())
            throw DecodeError(QStringLiteral("a provider must be an object"));
        r.providers.append(SocialProviderModel::fromJson(item.toObject()));
    }
    return r;
}

QJsonObject SocialNativeRequest::toJson() const {
    QJsonObject json{{QStringLiteral("provider"), provider},
                     {QStringLiteral("id_token"), idToken},
                     {QStringLiteral("mode"), mode}};
    // Unset values are left out of the body instead of being sent as null.
    if (nonce)
        json.insert(QStringLiteral("nonce"), *nonce);
    if (name)
        json.insert(QStringLiteral("name"), *name);
    return json;
}

SocialNativeResponse SocialNativeResponse::fromJson(const QJsonObject& json) {
    SocialNativeResponse r;
    r.success = optionalBool(json, QStringLiteral("success"));
    r.token = optionalText(json, QStringLiteral("token"));
    r.user = optionalUser(json);
    // An ordinary sign-in reply may omit this flag, and absence then counts as "no registration
    // needed".
    r.registrationRequired = optionalBool(json, QStringLiteral("registration_required")).value_or(false);
    r.ticket = optionalText(json, QStringLiteral("ticket"));
    r.error = optionalText(json, QStringLiteral("error"));
    return r;
}

QJsonObject SocialRegisterCompleteRequest::toJson() const {
    return {{QStringLiteral("ticket"), ticket}, {QStringLiteral("password"), password}};
}
