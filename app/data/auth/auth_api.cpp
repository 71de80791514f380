/*
 * Sends the sign-in, registration, account and social sign-in requests. A local helper fills in
 * the method, path and optional JSON body; the request then goes to send where the answer is not
 * needed, or to sendForObject, whose JSON object is read into a typed response. Nothing is stored
 * here: what was read goes back to the caller.
 */
#include "data/auth/auth_api.h"

namespace {
// nullopt means that the request has no body, which is different from a body holding a JSON null.
// Callers without a body just leave the argument out.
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

// Only tells the server. Nothing kept on this side is cleared here, so dropping a stored session
// is up to the caller.
QCoro::Task<void> AuthApi::logout() {
    HttpRequest r = request("POST", QStringLiteral("/auth/logout"));
    co_await send(std::move(r));
}

QCoro::Task<void> AuthApi::setLanguage(QString languageCode) {
    HttpRequest r = request("PATCH", QStringLiteral("/auth/language"),
                            QJsonObject{{QStringLiteral("language"), languageCode}});
    co_await send(std::move(r));
}

QCoro::Task<SocialProvidersResponse> AuthApi::socialProviders() {
    HttpRequest r = request("GET", QStringLiteral("/auth/social/providers"));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return SocialProvidersResponse::fromJson(json);
}

QCoro::Task<SocialNativeResponse> AuthApi::socialNative(SocialNativeRequest body) {
    HttpRequest r = request("POST", QStringLiteral("/auth/social/native"), body.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return SocialNativeResponse::fromJson(json);
}

// Gives the same record as login, so the caller can handle a completed social registration like an
// ordinary sign-in.
QCoro::Task<SigninResponse> AuthApi::socialRegisterComplete(SocialRegisterCompleteRequest body) {
    HttpRequest r = request("POST", QStringLiteral("/auth/social/register/complete"), body.toJson());
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return SigninResponse::fromJson(json);
}

QCoro::Task<QString> AuthApi::accountEmail(QString token) {
    HttpRequest r = request("GET", QStringLiteral("/auth/me"));
    // Signed out, so the client adds no token of its own; this one is for this request only.
    r.headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8()});
    const QJsonObject json = co_await sendForObject(std::move(r));
    // The profile answer holds the account in "user".
    const QJsonValue email = json.value(QStringLiteral("user")).toObject().value(QStringLiteral("email"));
    // Qt gives an empty object or an undefined value for a missing or wrong kind, so an absent
    // "user", an absent "email" and a number in its place all end in this one check. A text of
    // spaces alone is refused too.
    if (!email.isString() || email.toString().trimmed().isEmpty())
        throw DecodeError(QStringLiteral("\"email\" must be a text"));
    // The text is returned as received; trimming served only the test for blank.
    co_return email.toString();
}
