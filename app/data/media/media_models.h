#pragma once

#include "data/albums/album_models.h"
#include "data/global_gallery/media_file_model.h"
#include "domain/media/media_result_entities.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <optional>

// The wire records of the media operations. Requests are written as JSON objects whose optional keys
// are left out when absent (never null). Responses are read strictly: a missing required key or a value
// of another JSON kind throws DecodeError and the whole answer fails; integers are truncated toward zero.

struct CopyBetweenAlbumsRequest {
    QList<qint64> mediaIds;
    qint64 sourceAlbumId = 0;
    qint64 targetAlbumId = 0;
    QJsonObject toJson() const;
};
using MoveBetweenAlbumsRequest = CopyBetweenAlbumsRequest;

struct MediaArchiveRequest {
    QList<qint64> ids;
    bool archived = true;
    std::optional<qint64> familyId;
    QJsonObject toJson() const;
};

struct MediaStackRequest {
    QList<qint64> ids;
    std::optional<qint64> familyId;
    QJsonObject toJson() const;
};

struct MediaUnstackRequest {
    qint64 stackId = 0;
    std::optional<qint64> familyId;
    QJsonObject toJson() const;
};

struct MediaSetPrimaryRequest {
    qint64 memberId = 0;
    std::optional<qint64> familyId;
    QJsonObject toJson() const;
};

struct MediaBatchRequest {
    QList<qint64> ids;
    QJsonObject ops;
    QJsonObject toJson() const;
};

// Delete and restore: "expand_stacks" is always sent.
struct MediaDeleteRequest {
    QList<qint64> ids;
    bool expandStacks = true;
    QJsonObject toJson() const;
};
using MediaRestoreRequest = MediaDeleteRequest;

struct MediaPurgeRequest {
    QList<qint64> ids;
    QJsonObject toJson() const;
};

// Without "since" every deleted medium is meant, and the body is {}.
struct QuarantineRestoreRequest {
    std::optional<qint64> since;
    QJsonObject toJson() const;
};

struct MoveCopyItemResult {
    qint64 mediaId = 0;
    QString status = QStringLiteral("error");
    std::optional<QString> reason;
    static MoveCopyItemResult fromJson(const QJsonObject& json);
};

// The copy and the move answer alike; "copied" or "moved" is the server's count. Both albums are read
// with the shared album reader, so a malformed one fails the answer.
struct BetweenAlbumsResponse {
    QList<MoveCopyItemResult> results;
    qint64 count = 0;
    std::optional<Album> sourceAlbum;
    std::optional<Album> targetAlbum;
    static BetweenAlbumsResponse fromJson(const QJsonObject& json, const QString& countKey);
};

struct MediaBatchResponse {
    qint64 files = 0;
    QStringList applied;
    static MediaBatchResponse fromJson(const QJsonObject& json);
};

struct MediaStackResponse {
    qint64 stackId = 0;
    qint64 count = 0;
    static MediaStackResponse fromJson(const QJsonObject& json);
};

struct MediaUnstackResponse {
    qint64 unstacked = 0;
    static MediaUnstackResponse fromJson(const QJsonObject& json);
};

struct EditVersionItemResponse {
    qint64 versionNo = 0;
    std::optional<qint64> editId;
    qint64 width = 0;
    qint64 height = 0;
    qint64 fileSize = 0;
    qint64 createdAt = 0; // seconds since the epoch
    bool isActive = false;
    QString thumbUrl;
    static EditVersionItemResponse fromJson(const QJsonObject& json);
    // "created_at" becomes a local date-time.
    EditVersionEntity toEntity() const;
};

struct EditVersionsResponse {
    qint64 mediaFileId = 0;
    qint64 activeVersion = 0;
    QList<EditVersionItemResponse> versions;
    static EditVersionsResponse fromJson(const QJsonObject& json);
    EditVersionsEntity toEntity() const;
};

struct EditMutationResponse {
    bool success = false;
    qint64 activeVersion = 0;
    static EditMutationResponse fromJson(const QJsonObject& json);
};

struct MediaTrashResponse {
    qint64 total = 0;
    qint64 limit = 0;
    qint64 offset = 0;
    qint64 retentionDays = 0;
    bool autoPurgeEnabled = false;
    QList<MediaFile> files;
    static MediaTrashResponse fromJson(const QJsonObject& json);
};

struct QuarantineRestoreCheckResponse {
    bool canRestore = false;
    qint64 files = 0;
    qint64 restoreBytes = 0;
    qint64 usedBytes = 0;
    qint64 quotaBytes = 0;
    qint64 availableBytes = 0;
    bool unlimited = false;
    static QuarantineRestoreCheckResponse fromJson(const QJsonObject& json);
};
