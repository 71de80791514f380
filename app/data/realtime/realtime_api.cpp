/*
 * Each call builds a request, awaits the answer as a JSON object and parses it into a typed
 * response; nothing is caught here, so a failure reaches the awaiting caller.
 */
#include "data/realtime/realtime_api.h"

QCoro::Task<RealtimeTokenResponse> RealtimeApi::getToken() {
    HttpRequest request;
    request.path = QStringLiteral("/realtime/token");
    const QJsonObject json = co_await sendForObject(std::move(request));
    co_return RealtimeTokenResponse::fromJson(json);
}

QCoro::Task<JobsStatusResponse> JobsApi::getStatus(QString ids) {
    HttpRequest request;
    request.path = QStringLiteral("/jobs/status");
    request.query.addQueryItem(QStringLiteral("ids"), ids);
    const QJsonObject json = co_await sendForObject(std::move(request));
    co_return JobsStatusResponse::fromJson(json);
}
