/*
 * Converts paging numbers from JSON to a record of optional values and back, and reduces that
 * record to the page count and current page.
 */
#include "core/paging/pagination.h"

#include "core/network/json_read.h"

PaginationItemResponse PaginationItemResponse::fromJson(const QJsonObject& json) {
    PaginationItemResponse response;
    response.total = Json::optInt(json, QStringLiteral("total"));
    response.pages = Json::optInt(json, QStringLiteral("pages"));
    response.current = Json::optInt(json, QStringLiteral("current"));
    response.size = Json::optInt(json, QStringLiteral("size"));
    return response;
}

QJsonObject PaginationItemResponse::toJson() const {
    const auto value = [](const std::optional<qint64>& v) {
        return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
    };
    return QJsonObject{{QStringLiteral("total"), value(total)},
                       {QStringLiteral("pages"), value(pages)},
                       {QStringLiteral("current"), value(current)},
                       {QStringLiteral("size"), value(size)}};
}

PaginationEntity toEntity(const PaginationItemResponse& response) {
    // A response with neither value gives 0 and 0, which handlePagingResult takes as the end of
    // the list, since 0 is not below 0.
    return PaginationEntity{response.pages.value_or(0), response.current.value_or(0)};
}
