#include "data/auth/auth_models.h"

#include "core/network/http_types.h"

namespace {
QString requiredText(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (!value.isString())
        throw DecodeError(QStringLiteral("\"%1\" must be a text").arg(key));
    return value.toString();
}

bool requiredBool(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (!value.isBool())
        throw DecodeError(QStringLiteral("\"%1\" must be a truth value").arg(key));
    return value.toBool();
}

std::optional<QString> optionalText(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw DecodeError(QStringLiteral("\"%1\" must be a text").arg(key));
    return value.toString();
}
} // namespace

UserModel UserModel::fromJson(const QJsonObject& json) {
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
    const QJsonValue user = json.value(QStringLiteral("user"));
    if (user.isObject())
        r.user = UserModel::fromJson(user.toObject());
    else if (!user.isUndefined() && !user.isNull())
        throw DecodeError(QStringLiteral("\"user\" must be an object"));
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
