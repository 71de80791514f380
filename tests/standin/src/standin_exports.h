#pragma once

#include "standin_server.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

// One ZIP part of an archive export; its bytes are generated (standinArchivePartBytes).
struct StandinArchivePart {
    qint64 index = 0; // from 1
    qint64 bytes = 0;
    qint64 fileCount = 0;
    qint64 downloadCount = 0;
    qint64 downloadsLeft = 0;
    qint64 maxDownloads = 0;
};

// The current export of one space.
struct StandinArchiveExport {
    qint64 id = 0;
    QString scope;                  // "personal" or "family"
    std::optional<qint64> familyId;
    qint64 accountId = 0;           // the personal space's owner
    QString status;                 // "pending", "processing", "done", "failed"
    qint64 chunkBytes = 0;
    qint64 totalBytes = 0;
    qint64 totalFiles = 0;
    qint64 expiresAt = 0;           // seconds since the epoch; 0: none given
    QList<StandinArchivePart> parts;
};

// What a space holds, for splitting into parts.
struct StandinArchiveVolume {
    qint64 bytes = 0;
    qint64 files = 0;
};

// The archive exports: per space (keyed "personal:<account id>" or "family:<family id>") the current
// export and the offered part sizes. An order replaces the export (the old one's part links answer 410
// EXPORT_EXPIRED) and moves from "pending" through "processing" to `finishAs` over its next reads.
struct StandinArchiveExportsStore {
    static constexpr qint64 kGiB = 1024LL * 1024 * 1024;
    QList<qint64> chunkChoices{kGiB, 3 * kGiB / 2, 5 * kGiB};
    QHash<QString, StandinArchiveVolume> volumes;
    StandinArchiveVolume defaultVolume{6 * 1024 * 1024 + 4321, 48};
    QHash<QString, StandinArchiveExport> current;
    QSet<qint64> retired;
    // Where an export ends: "done", "failed", or empty to stay in "processing" for good.
    QString finishAs = QStringLiteral("done");
    qint64 maxDownloads = 5;
    qint64 retentionSecs = 7 * 24 * 3600;
    // Parts answered gzip-encoded (Content-Encoding: gzip, Content-Length of the encoded body).
    bool gzipParts = false;
    // Empty: part links lead to this server; else to this origin (standinServeArchivePartsOn).
    QUrl partHost;
    qint64 nextId = 1;

    static QString personalKey(qint64 accountId) { return QStringLiteral("personal:%1").arg(accountId); }
    static QString familyKey(qint64 familyId) { return QStringLiteral("family:%1").arg(familyId); }
    StandinArchiveExport* byId(qint64 id);
    // A finished export of `key` with parts of these sizes (10 files each), replacing the current one.
    StandinArchiveExport& seedFinished(const QString& key, const QList<qint64>& partSizes, const QString& status = QStringLiteral("done"));
};

// The deterministic bytes of a part: byte i of part `index` of export `exportId`.
QByteArray standinArchivePartBytes(qint64 exportId, qint64 index, qint64 offset, qint64 length);
// "<origin>/exports/<id>/parts/<index>/download", as the part's "download_url" gives it.
QString standinArchivePartPath(qint64 exportId, qint64 index);

// GET and POST "/exports" ("scope", "family_id"; POST also "chunk_bytes") and the part route. Every
// route needs the bearer token; a family needs membership (404 FAMILY_NOT_FOUND). The part answers
// 409 EXPORT_PART_NOT_READY before its export is done, 403 EXPORT_DOWNLOAD_LIMIT_REACHED with none
// left, 410 EXPORT_EXPIRED once replaced or past its expiry, else streams its bytes with
// Content-Length and takes one of its downloads.
void registerExportsRoutes(StandinServer& server);
// The part links of `primary` lead to `other` (another port: another origin), which answers them
// against the primary's accounts and exports.
void standinServeArchivePartsOn(StandinServer& primary, StandinServer& other);
// The demo (for --seed): a finished personal export of three small parts, a family export in processing.
void registerExportsSeed(StandinServer& server);
