#pragma once

#include <QJsonObject>
#include <optional>

// The server's paging object: every value optional, numbers of any JSON kind truncated.
struct PaginationItemResponse {
    std::optional<qint64> total;
    std::optional<qint64> pages;
    std::optional<qint64> current;
    std::optional<qint64> size;

    static PaginationItemResponse fromJson(const QJsonObject& json);
    // The same four keys; absent values are written as null.
    QJsonObject toJson() const;
    bool operator==(const PaginationItemResponse&) const = default;
};

struct PaginationEntity {
    qint64 pages = 0;
    qint64 current = 0;
    bool operator==(const PaginationEntity&) const = default;
};

// A missing value reads as 0.
PaginationEntity toEntity(const PaginationItemResponse& response);
