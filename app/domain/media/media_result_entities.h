#pragma once

#include "domain/global_gallery/media_file_entity.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The results of the media operations. Each has a constructor over all its fields: callers (the move
// and copy flows, the viewer) build their own from pieces of several answers.

// The server's count of files an operation touched.
struct MediaBatchResultEntity {
    qint64 files = 0;
    MediaBatchResultEntity() = default;
    explicit MediaBatchResultEntity(qint64 files)
        : files(files) {}
    bool operator==(const MediaBatchResultEntity&) const = default;
};

struct MediaStackResultEntity {
    qint64 stackId = 0;
    MediaStackResultEntity() = default;
    explicit MediaStackResultEntity(qint64 stackId)
        : stackId(stackId) {}
    bool operator==(const MediaStackResultEntity&) const = default;
};

struct MediaCopyItemResultEntity {
    QString status;
    MediaCopyItemResultEntity() = default;
    explicit MediaCopyItemResultEntity(QString status)
        : status(std::move(status)) {}
    // The medium is in the target album now: copied, or already there.
    bool landed() const { return status == u"copied" || status == u"duplicate"; }
    bool operator==(const MediaCopyItemResultEntity&) const = default;
};

struct MediaCopyBetweenResultEntity {
    QList<MediaCopyItemResultEntity> items;
    MediaCopyBetweenResultEntity() = default;
    explicit MediaCopyBetweenResultEntity(QList<MediaCopyItemResultEntity> items)
        : items(std::move(items)) {}
    int landed() const;
    bool operator==(const MediaCopyBetweenResultEntity&) const = default;
};

struct MediaMoveItemResultEntity {
    qint64 mediaId = 0;
    QString status;
    MediaMoveItemResultEntity() = default;
    MediaMoveItemResultEntity(qint64 mediaId, QString status)
        : mediaId(mediaId)
        , status(std::move(status)) {}
    // "relinked" is a move within the same space: the medium stays, only its album changed.
    bool isMoved() const { return status == u"moved" || status == u"relinked"; }
    bool operator==(const MediaMoveItemResultEntity&) const = default;
};

struct MediaMoveBetweenResultEntity {
    qint64 moved = 0; // the server's count, whatever the items say
    QList<MediaMoveItemResultEntity> items;
    MediaMoveBetweenResultEntity() = default;
    MediaMoveBetweenResultEntity(qint64 moved, QList<MediaMoveItemResultEntity> items)
        : moved(moved)
        , items(std::move(items)) {}
    QList<qint64> movedIds() const;
    // The media that left the space they were shown in (status exactly "moved").
    QList<qint64> leftContextIds() const;
    bool operator==(const MediaMoveBetweenResultEntity&) const = default;
};

struct EditVersionEntity {
    qint64 versionNo = 0; // 0: the original
    std::optional<qint64> editId;
    qint64 width = 0;
    qint64 height = 0;
    qint64 fileSize = 0;
    QDateTime createdAt; // local time
    bool isActive = false;
    QString thumbUrl;
    EditVersionEntity() = default;
    EditVersionEntity(qint64 versionNo, std::optional<qint64> editId, qint64 width, qint64 height,
                      qint64 fileSize, QDateTime createdAt, bool isActive, QString thumbUrl)
        : versionNo(versionNo)
        , editId(editId)
        , width(width)
        , height(height)
        , fileSize(fileSize)
        , createdAt(std::move(createdAt))
        , isActive(isActive)
        , thumbUrl(std::move(thumbUrl)) {}
    // "4032 × 3024".
    QString resolution() const;
    bool operator==(const EditVersionEntity&) const = default;
};

struct EditVersionsEntity {
    QList<EditVersionEntity> versions;
    EditVersionsEntity() = default;
    explicit EditVersionsEntity(QList<EditVersionEntity> versions)
        : versions(std::move(versions)) {}
    // Some version besides the original.
    bool hasEdits() const;
    bool operator==(const EditVersionsEntity&) const = default;
};

struct MediaTrashEntity {
    QList<MediaFilePtr> files;
    qint64 total = 0;
    qint64 retentionDays = 0;
    bool autoPurgeEnabled = false;
    MediaTrashEntity() = default;
    MediaTrashEntity(QList<MediaFilePtr> files, qint64 total, qint64 retentionDays, bool autoPurgeEnabled)
        : files(std::move(files))
        , total(total)
        , retentionDays(retentionDays)
        , autoPurgeEnabled(autoPurgeEnabled) {}
};

struct QuarantineRestoreCheckEntity {
    bool canRestore = false;
    qint64 files = 0;
    qint64 restoreBytes = 0;
    qint64 availableBytes = 0;
    QuarantineRestoreCheckEntity() = default;
    QuarantineRestoreCheckEntity(bool canRestore, qint64 files, qint64 restoreBytes, qint64 availableBytes)
        : canRestore(canRestore)
        , files(files)
        , restoreBytes(restoreBytes)
        , availableBytes(availableBytes) {}
    bool operator==(const QuarantineRestoreCheckEntity&) const = default;
};

// The batch edit the gallery's sheet builds: each part is sent only when its flag is set.
struct MediaBatchOps {
    bool setShotAt = false;
    std::optional<QString> shotAt; // "yyyy-MM-dd HH:mm:00"
    bool setDescription = false;
    std::optional<QString> description; // already trimmed; may be empty
};
