#include "data/auth/auth_api.h"

namespace {
HttpRequest request(const char* method, const QString& path, std::optional<QJsonValue> json = std::nullopt) {
    HttpRequest r;
    r.method = method;
    r.path = path;
    r.json = std::move(json);
    return r;
}
} // namespace

QCoro::Task<SigninResponse> AuthApi::login(SigninRequest body) {
    HttpRequest r = request("POST", QStringLiteral("/auth/login"), body.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return SigninResponse::fromJson(json);
}

QCoro::Task<SignupResponse> AuthApi::signup(SignupRequest body) {
    HttpRequest r = request("POST", QStringLiteral("/auth/register"), body.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return SignupResponse::fromJson(json);
}

QCoro::Task<void> AuthApi::changePassword(QString password) {
    HttpRequest r = request("POST", QStringLiteral("/auth/change-password"),
                            QJsonObject{{QStringLiteral("password"), password}});
    co_await send(std::move(r));
}

QCoro::Task<void> AuthApi::logout() {
    HttpRequest r = request("POST", QStringLiteral("/auth/logout"));
    co_await send(std::move(r));
}

QCoro::Task<void> AuthApi::setLanguage(QString languageCode) {
    HttpRequest r = request("PATCH", QStringLiteral("/auth/language"),
                            QJsonObject{{QStringLiteral("language"), languageCode}});
    co_await send(std::move(r));
}
