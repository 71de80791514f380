#pragma once

#include "domain/exports/export_entities.h"

#include <QJsonObject>

#include <optional>

// The wire records of the archive export. Readers are strict: a value of another JSON kind than the
// record says (a text among "chunk_choices", say) throws DecodeError and the whole answer fails;
// a missing value takes its default. Numbers of any JSON kind are truncated.

struct ExportPartModel {
    qint64 index = 0;
    std::optional<QString> status;
    qint64 bytes = 0;
    qint64 fileCount = 0;
    qint64 downloadCount = 0;
    qint64 downloadsLeft = 0;
    qint64 maxDownloads = 0;
    std::optional<QString> downloadUrl;

    static ExportPartModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    ExportPartEntity toEntity() const;
};

struct ExportModel {
    qint64 id = 0;
    QString scope = QStringLiteral("personal");
    std::optional<QString> status;
    qint64 chunkBytes = 0;
    qint64 partCount = 0;
    qint64 totalBytes = 0;
    qint64 totalFiles = 0;
    std::optional<qint64> expiresAt;
    QList<ExportPartModel> parts;

    static ExportModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    ExportEntity toEntity() const;
};

// The body of both export endpoints.
struct ExportResponse {
    std::optional<ExportModel> exportJob;
    QList<qint64> chunkChoices;

    static ExportResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    ExportPackage toEntity() const;
};

// The export order: "scope", "family_id" (left out for the personal space), "chunk_bytes".
struct RequestExportRequest {
    QString scope;
    std::optional<qint64> familyId;
    qint64 chunkBytes = 0;

    static RequestExportRequest of(const ExportScope& scope, qint64 chunkBytes);
    QJsonObject toJson() const;
};
