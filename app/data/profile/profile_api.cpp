#include "data/profile/profile_api.h"

namespace {
HttpRequest request(const char* method, const QString& path) {
    HttpRequest r;
    r.method = method;
    r.path = path;
    return r;
}
} // namespace

QCoro::Task<ProfileMeResponse> ProfileApi::getMe() {
    HttpRequest r = request("GET", QStringLiteral("/auth/me"));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return ProfileMeResponse::fromJson(json);
}

QCoro::Task<ProfileMeResponse> ProfileApi::updateMe(QJsonObject body) {
    HttpRequest r = request("PATCH", QStringLiteral("/auth/me"));
    r.json = body;
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return ProfileMeResponse::fromJson(json);
}

QCoro::Task<void> ProfileApi::deleteMe() {
    HttpRequest r = request("DELETE", QStringLiteral("/auth/me"));
    co_await send(std::move(r));
}

QCoro::Task<SetUserAiResponse> ProfileApi::setUserAi(bool enabled) {
    HttpRequest r = request("PATCH", QStringLiteral("/auth/ai"));
    r.json = QJsonObject{{QStringLiteral("enabled"), enabled}};
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return SetUserAiResponse::fromJson(json);
}

QCoro::Task<ProfileActivityModel> ProfileApi::getActivity(std::optional<int> year) {
    HttpRequest r = request("GET", QStringLiteral("/profile/activity"));
    if (year)
        r.query.addQueryItem(QStringLiteral("year"), QString::number(*year));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return ProfileActivityModel::fromJson(json);
}
