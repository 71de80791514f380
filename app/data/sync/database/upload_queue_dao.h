#pragma once

#include "core/services/clock.h"
#include "data/sync/database/app_database.h"
#include "data/sync/database/sync_records.h"

#include <QHash>

struct PendingAggregate {
    qint64 count = 0;
    qint64 uploadedSum = 0;
    qint64 sizeSum = 0;
    bool operator==(const PendingAggregate&) const = default;
};

using UploadStateMap = QHash<QString, UploadStatus>;

// The only reader and writer of the upload_queue table. Catches nothing: every DatabaseError reaches
// the caller. Lists of ids are split so that no statement binds more values than SQLite allows.
class UploadQueueDao {
public:
    explicit UploadQueueDao(std::shared_ptr<AppDatabase> db,
                            std::shared_ptr<IClock> clock = SystemClock::shared());

    // The queued or paused row enqueued first (ties: the lower id).
    QCoro::Task<std::optional<UploadQueueRow>> nextActionable();
    // That row marked uploading (updated_at stamped with now) and read back as stored, in one step of
    // the database; none when no row waits.
    QCoro::Task<std::optional<UploadQueueRow>> claimNextActionable();
    QCoro::Task<std::optional<UploadQueueRow>> getById(qint64 id);
    QCoro::Task<std::optional<UploadQueueRow>> findByAssetId(QString assetId);
    QCoro::Task<QList<UploadQueueRow>> getByStatuses(QList<UploadStatus> statuses);
    // Writes the present slots and always stamps updated_at with now; answers the rows changed (0 or 1).
    QCoro::Task<qint64> updateFields(qint64 id, UploadQueueCompanion fields);
    // Plain insert; refused when a required column is absent; fails for an existing asset id.
    QCoro::Task<qint64> insert(UploadQueueCompanion row);
    QCoro::Task<PendingAggregate> pendingAggregate();
    // Completed or duplicate rows with a fingerprint whose updated_at lies strictly before cutOff.
    QCoro::Task<QList<UploadQueueRow>> syncedWithHash(QDateTime cutOff);
    QCoro::Task<QList<UploadQueueRow>> syncedWithHashForAssets(QStringList assetIds, QDateTime cutOff);
    QCoro::Task<UploadStateMap> statesFor(QStringList assetIds);
    // Delivers the map now and after every committed change of the table; an empty list delivers one
    // empty map and nothing more. The watch lasts as long as the handle.
    std::shared_ptr<DatabaseWatch> watchStatesFor(QStringList assetIds,
                                                  std::function<void(const UploadStateMap&)> onData,
                                                  std::function<void(const QString&)> onError = {});
    // Releases completed or duplicate rows of these server media ids (they are failed again, so the
    // gallery offers the files anew); answers how many rows were released.
    QCoro::Task<qint64> forgetMediaFiles(QList<qint64> mediaFileIds);

    static inline const QString kDeletedOnServer = QStringLiteral("Deleted from the stowen");

private:
    std::shared_ptr<AppDatabase> m_db;
    std::shared_ptr<IClock> m_clock;
};
