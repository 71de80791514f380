/*
 * Reads and writes the JSON of an export job with its parts, and reduces it to what the domain
 * uses. An answer nests as response, optional job, then a list of parts, and both fromJson and
 * toEntity walk down that nesting. Counters default to 0, while the status, expiry and download
 * address stay optional so that their absence remains visible.
 */
#include "data/exports/export_models.h"

#include "core/network/json_read.h"
#include "core/network/http_types.h"
#include "data/global_gallery/strict_json.h"

#include <QJsonArray>

using namespace StrictJson;

namespace {
// Gives 0 for an absent key, so a part without "downloads_left" looks like one with no downloads
// left.
qint64 num(const QJsonObject& json, const char* key) {
    return intOr(json, QString::fromLatin1(key), 0);
}
} // namespace

ExportPartModel ExportPartModel::fromJson(const QJsonObject& json) {
    ExportPartModel m;
    m.index = num(json, "index");
    // Kept as the raw optional text; its meaning is settled later, by exportStatusFromWire in
    // toEntity.
    m.status = optString(json, QStringLiteral("status"));
    m.bytes = num(json, "bytes");
    m.fileCount = num(json, "file_count");
    m.downloadCount = num(json, "download_count");
    m.downloadsLeft = num(json, "downloads_left");
    m.maxDownloads = num(json, "max_downloads");
    m.downloadUrl = optString(json, QStringLiteral("download_url"));
    return m;
}

QJsonObject ExportPartModel::toJson() const {
    QJsonObject json{{QStringLiteral("index"), index},
                     {QStringLiteral("bytes"), bytes},
                     {QStringLiteral("file_count"), fileCount},
                     {QStringLiteral("download_count"), downloadCount},
                     {QStringLiteral("downloads_left"), downloadsLeft},
                     {QStringLiteral("max_downloads"), maxDownloads}};
    // The optional fields are added apart from the fixed ones above, which are written even when
    // they are 0.
    Json::putIf(json, QStringLiteral("status"), status);
    Json::putIf(json, QStringLiteral("download_url"), downloadUrl);
    return json;
}

ExportPartEntity ExportPartModel::toEntity() const {
    // Filled by position: several neighbours are plain numbers, so a swapped pair would compile
    // and show wrong figures. `downloadCount` is not passed on.
    return ExportPartEntity{index, exportStatusFromWire(status), bytes, fileCount, downloadsLeft, maxDownloads,
                            downloadUrl};
}

ExportModel ExportModel::fromJson(const QJsonObject& json) {
    ExportModel m;
    m.id = num(json, "id");
    // A job that names no scope is taken to be a personal one.
    m.scope = optString(json, QStringLiteral("scope")).value_or(QStringLiteral("personal"));
    m.status = optString(json, QStringLiteral("status"));
    m.chunkBytes = num(json, "chunk_bytes");
    m.partCount = num(json, "part_count");
    m.totalBytes = num(json, "total_bytes");
    m.totalFiles = num(json, "total_files");
    m.expiresAt = optInt(json, QStringLiteral("expires_at"));
    const QJsonArray parts = optArray(json, QStringLiteral("parts"));
    // Parts keep the order of the answer, which need not match their `index`. One unreadable part
    // fails the whole job.
    for (qsizetype i = 0; i < parts.size(); ++i)
        m.parts.append(ExportPartModel::fromJson(objectAt(parts, i)));
    return m;
}

QJsonObject ExportModel::toJson() const {
    QJsonArray list;
    for (const ExportPartModel& p : parts)
        list.append(p.toJson());
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("scope"), scope},
                     {QStringLiteral("chunk_bytes"), chunkBytes},
                     {QStringLiteral("part_count"), partCount},
                     {QStringLiteral("total_bytes"), totalBytes},
                     {QStringLiteral("total_files"), totalFiles},
                     {QStringLiteral("parts"), list}};
    Json::putIf(json, QStringLiteral("status"), status);
    Json::putIf(json, QStringLiteral("expires_at"), expiresAt);
    return json;
}

// Id, scope, chunk size and totals stay in the wire record; the domain gets the status, the expiry
// and the parts.
ExportEntity ExportModel::toEntity() const {
    ExportEntity e;
    e.status = exportStatusFromWire(status);
    e.expiresAt = expiresAt;
    for (const ExportPartModel& p : parts)
        e.parts.append(p.toEntity());
    return e;
}

ExportResponse ExportResponse::fromJson(const QJsonObject& json) {
    ExportResponse r;
    // No "export" object means there is no job, which is a normal answer: the chunk sizes on offer
    // are still read.
    if (const auto job = optObject(json, QStringLiteral("export")))
        r.exportJob = ExportModel::fromJson(*job);
    const QJsonArray choices = optArray(json, QStringLiteral("chunk_choices"));
    for (qsizetype i = 0; i < choices.size(); ++i) {
        const auto size = Json::optInt(choices.at(i));
        // The element must be a JSON number and also yield an integer. For [100, "200"] the first
        // passes and the second throws, reported as element 1 because the count starts at 0.
        if (!choices.at(i).isDouble() || !size)
            throw DecodeError(QStringLiteral("\"chunk_choices\" element %1: expected a number").arg(i));
        r.chunkChoices.append(*size);
    }
    return r;
}

QJsonObject ExportResponse::toJson() const {
    QJsonArray choices;
    for (const qint64 size : chunkChoices)
        choices.append(size);
    // The choices are written even when the list is empty, but "export" appears only if there is a
    // job.
    QJsonObject json{{QStringLiteral("chunk_choices"), choices}};
    if (exportJob)
        json.insert(QStringLiteral("export"), exportJob->toJson());
    return json;
}

ExportPackage ExportResponse::toEntity() const {
    ExportPackage package;
    // Without a job the entity's field stays unset, so callers can tell "none yet" from a job
    // without parts.
    if (exportJob)
        package.exportJob = exportJob->toEntity();
    package.chunkChoices = chunkChoices;
    return package;
}

// Takes kind and family id from the same scope object, which keeps the two consistent in the
// request.
RequestExportRequest RequestExportRequest::of(const ExportScope& scope, qint64 chunkBytes) {
    return RequestExportRequest{scope.wireKind(), scope.familyId, chunkBytes};
}

QJsonObject RequestExportRequest::toJson() const {
    QJsonObject json{{QStringLiteral("scope"), scope}, {QStringLiteral("chunk_bytes"), chunkBytes}};
    // The family id goes in separately since a scope may have none.
    Json::putIf(json, QStringLiteral("family_id"), familyId);
    return json;
}
