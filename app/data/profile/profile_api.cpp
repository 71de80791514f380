/*
 * Builds one HttpRequest per call, sends it through ApiBase and decodes the JSON object into a
 * wire record. Nothing is caught here, so errors from sending or decoding reach whoever awaits the
 * task.
 */
#include "data/profile/profile_api.h"

QCoro::Task<ProfileMeResponse> ProfileApi::getMe() {
    HttpRequest r = HttpRequest::to("GET", QStringLiteral("/auth/me"));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return ProfileMeResponse::fromJson(json);
}

// The body goes out as given; the reply is decoded like that of getMe(), so it must carry "user",
// "stats" and "storage".
QCoro::Task<ProfileMeResponse> ProfileApi::updateMe(QJsonObject body) {
    HttpRequest r = HttpRequest::to("PATCH", QStringLiteral("/auth/me"));
    r.json = body;
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return ProfileMeResponse::fromJson(json);
}

QCoro::Task<void> ProfileApi::deleteMe() {
    HttpRequest r = HttpRequest::to("DELETE", QStringLiteral("/auth/me"));
    // Plain send() is enough, since nothing is read from the reply.
    co_await send(std::move(r));
}

QCoro::Task<SetUserAiResponse> ProfileApi::setUserAi(bool enabled) {
    HttpRequest r = HttpRequest::to("PATCH", QStringLiteral("/auth/ai"));
    r.json = QJsonObject{{QStringLiteral("enabled"), enabled}};
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return SetUserAiResponse::fromJson(json);
}

QCoro::Task<ProfileActivityModel> ProfileApi::getActivity(std::optional<int> year) {
    HttpRequest r = HttpRequest::to("GET", QStringLiteral("/profile/activity"));
    // With 2023 the query gets year=2023; without a year the item is left out.
    if (year)
        r.query.addQueryItem(QStringLiteral("year"), QString::number(*year));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return ProfileActivityModel::fromJson(json);
}
