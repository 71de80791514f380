/*
 * Stores an uploaded edit as a new version in a photo's history and later finds the file behind
 * the active one. Every check runs before the version list is touched, so a refused upload changes
 * nothing. Only the path of the bytes is recorded, so the file must stay in place for as long as
 * the version is to be served.
 */
#include "standin_photo_edits.h"

#include "standin_access.h"
#include "standin_media_ops.h"
#include "standin_media_store.h"

#include <QDateTime>
#include <QFile>
#include <QImageReader>

StandinReply standinStoreEdit(StandinServer& server, const StandinAccount& account,
                              const QString& mediaIdText, const QString& contentPath, qint64 sizeBytes) {
    auto& store = server.state<StandinMediaStore>();
    bool ok = false;
    // Text that is not a whole number, or does not fit 64 bits, clears ok and ends in the same 404
    // as an unknown id. A trashed medium does too.
    const qint64 mediaId = mediaIdText.toLongLong(&ok);
    StandinMediaRecord* record = ok ? store.find(mediaId) : nullptr;
    if (!record || record->trashed())
        return StandinReply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Media not found"));
    const std::optional<StandinScope> scope = standinScopeOfMedia(server, account, mediaId);
    if (!scope || !standinAllows(server, *scope, QStringLiteral("edit_media")))
        return StandinReply::error(403, QStringLiteral("FORBIDDEN"),
                                   QStringLiteral("You may not edit this media"));
    if (record->video)
        return StandinReply::error(400, QStringLiteral("VALIDATION_FAILED"),
                                   QStringLiteral("Only photos can be edited"));
    // Read after the checks above, so a scripted refusal never hides their 404, 403 or 400.
    const auto& script = server.state<StandinPhotoEditsStore>();
    if (script.refuse)
        return StandinReply::json(QJsonObject{{QStringLiteral("success"), false},
                                              {QStringLiteral("message"), QStringLiteral("Edit refused")}});

    QList<StandinEditVersion>& versions = standinEditVersions(store, *record);
    int versionNo = 0;
    // One pass finds the highest number and clears every active flag, so the version appended
    // below is the only active one. With versions 0, 1 and 2 the new one becomes 3.
    for (StandinEditVersion& v : versions) {
        versionNo = std::max(versionNo, v.versionNo);
        v.active = false;
    }
    ++versionNo;
    StandinEditVersion version;
    version.versionNo = versionNo;
    // Medium 7 with version 3 gives 703.
    version.editId = mediaId * 100 + versionNo;
    // Reads the dimensions without decoding the whole picture; when they can't be read, the
    // record's own stand in.
    const QSize size = QImageReader(contentPath).size();
    version.width = size.isValid() ? size.width() : record->width;
    version.height = size.isValid() ? size.height() : record->height;
    version.fileSize = sizeBytes;
    version.createdAtSecs = QDateTime::currentSecsSinceEpoch();
    version.active = true;
    version.contentPath = contentPath;
    versions.append(version);
    // One entry is left out of the count, so four versions give 3. The cap keeps a long history
    // from wrapping around in the 8-bit field.
    record->editCount = quint8(std::min<qsizetype>(255, versions.size() - 1));

    QJsonObject reply{{QStringLiteral("success"), true},
                      {QStringLiteral("mode"), QStringLiteral("edit")},
                      {QStringLiteral("version_no"), versionNo},
                      {QStringLiteral("media_file_id"), mediaId}};
    // Only the reply lacks the id; the version is stored with it either way.
    if (!script.omitEditId)
        reply.insert(QStringLiteral("edit_id"), version.editId);
    return StandinReply::json(reply);
}

QString standinActiveEditPath(StandinServer& server, qint64 mediaId) {
    const StandinMediaExtra* extra = server.state<StandinMediaStore>().extraOf(mediaId);
    if (!extra)
        return {};
    // Version 0, an entry without a path and a file gone from disk are all passed over, leaving
    // the empty answer.
    for (const StandinEditVersion& v : extra->editVersions)
        if (v.active && v.versionNo > 0 && !v.contentPath.isEmpty() && QFile::exists(v.contentPath))
            return v.contentPath;
    return {};
}
