/*
 * Sends the four clean-up requests and decodes their JSON answers into typed records. The reads
 * put the space into the query, while the writes take their whole body from the request record's
 * toJson. Decoding starts once the awaited answer has arrived as a JSON object.
 */
#include "data/cleanup/cleanup_api.h"

#include <QUrlQuery>

namespace {
// Family 7 gives ctx=family&family_id=7; without a family the query is just ctx=personal.
QUrlQuery spaceQuery(const std::optional<qint64>& familyId) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("ctx"), cleanupContext(familyId));
    // Tests whether an id is present, not its value: an id of 0 would still be sent as
    // family_id=0.
    if (familyId)
        query.addQueryItem(QStringLiteral("family_id"), QString::number(*familyId));
    return query;
}
// Asks for a JSON response type up front, since the callers here read the answer as an object.
HttpRequest jsonRequest(const char* method, const QString& path) {
    HttpRequest request = HttpRequest::to(method, path);
    request.responseType = HttpResponseType::Json;
    return request;
}
} // namespace

QCoro::Task<CleanupStatsResponse> CleanupApi::getStats(std::optional<qint64> familyId) {
    HttpRequest r = jsonRequest("GET", QStringLiteral("/cleanup/stats"));
    r.query = spaceQuery(familyId);
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return CleanupStatsResponse::fromJson(json);
}

QCoro::Task<CleanupStackResponse> CleanupApi::getStack(std::optional<qint64> familyId, qint64 limit) {
    HttpRequest r = jsonRequest("GET", QStringLiteral("/cleanup/stack"));
    QUrlQuery query = spaceQuery(familyId);
    // Added on top of the space items, so the order is ctx, family_id if present, then limit.
    query.addQueryItem(QStringLiteral("limit"), QString::number(limit));
    r.query = query;
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return CleanupStackResponse::fromJson(json);
}

QCoro::Task<CleanupMutationResponse> CleanupApi::decide(CleanupDecideRequest request) {
    HttpRequest r = jsonRequest("POST", QStringLiteral("/cleanup/decide"));
    r.json = request.toJson();
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return CleanupMutationResponse::fromJson(json);
}

QCoro::Task<CleanupMutationResponse> CleanupApi::undo(CleanupUndoRequest request) {
    HttpRequest r = jsonRequest("POST", QStringLiteral("/cleanup/undo"));
    r.json = request.toJson();
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return CleanupMutationResponse::fromJson(json);
}
