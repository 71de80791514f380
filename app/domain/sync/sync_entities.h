#pragma once

#include <QDateTime>
#include <QHash>
#include <QMetaType>
#include <QString>

#include <algorithm>
#include <optional>

#include "domain/sync/upload_status.h"

// One file to back up; the asset id is the file's absolute path.
struct EnqueueRequestEntity {
    QString assetId;
    QString fileName;
    qint64 sizeBytes = 0;
    QDateTime createdAt;
    std::optional<qint64> albumId;
    std::optional<QString> targetContext;
    std::optional<qint64> familyId;
    bool operator==(const EnqueueRequestEntity&) const = default;
};

struct UploadQuotaEntity {
    qint64 availableBytes = 0;
    qint64 quotaBytes = 0;
    std::optional<bool> serverFits;

    // No quota fits anything; otherwise the server's verdict wins over the free space.
    bool fits(qint64 incomingBytes) const {
        if (quotaBytes <= 0)
            return true;
        if (serverFits)
            return *serverFits;
        return availableBytes >= incomingBytes;
    }
    bool operator==(const UploadQuotaEntity&) const = default;
};

struct CheckUploadQuotaParams {
    std::optional<QString> targetContext;
    std::optional<qint64> familyId;
    std::optional<qint64> albumId;
    qint64 incomingBytes = 0;
};

struct SyncSummaryEntity {
    std::optional<QDateTime> lastSyncAt;
    qint64 filesSyncedCount = 0;
    qint64 bytesUploaded = 0;
    bool operator==(const SyncSummaryEntity&) const = default;
};

struct UploadProgressEntity {
    bool running = false;
    qint64 total = 0;
    qint64 completed = 0;
    qint64 failed = 0;

    double progress() const {
        if (total < 1)
            return 0.0;
        return std::clamp(double(completed) / double(total), 0.0, 1.0);
    }
    qint64 remaining() const {
        return std::clamp<qint64>(total - completed - failed, 0, std::max<qint64>(total, 0));
    }
    bool operator==(const UploadProgressEntity&) const = default;
};
Q_DECLARE_METATYPE(UploadProgressEntity)

// Asset id (file path) -> status of its queue row; assets without a row are absent.
using UploadStatesMap = QHash<QString, UploadStatus>;
