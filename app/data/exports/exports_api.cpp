/*
 * Turns both export calls into requests on the one "/exports" path and hands either answer to the
 * same strict reader.
 */
#include "data/exports/exports_api.h"

#include <QUrlQuery>

QCoro::Task<ExportResponse> ExportsApi::getExport(QString scope, std::optional<qint64> familyId) {
    HttpRequest r = HttpRequest::to("GET", QStringLiteral("/exports"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("scope"), scope);
    // Without a family id the parameter is left out altogether, not sent empty.
    if (familyId)
        query.addQueryItem(QStringLiteral("family_id"), QString::number(*familyId));
    r.query = query;
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return ExportResponse::fromJson(json);
}

QCoro::Task<ExportResponse> ExportsApi::requestExport(RequestExportRequest request) {
    HttpRequest r = HttpRequest::to("POST", QStringLiteral("/exports"));
    // The order is written out before the first suspension.
    r.json = request.toJson();
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return ExportResponse::fromJson(json);
}
