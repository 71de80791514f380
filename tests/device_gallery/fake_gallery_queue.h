/*
 * Stands behind the gallery's state holder as a set of callbacks that share one map of upload
 * states. Enqueuing marks rows as queued, a started pass may move them on, and both then publish
 * the map to the current watcher. Tests set the answers and failures beforehand and afterwards
 * read the recorded requests, starts and quota questions. The callbacks point back to this object,
 * so it has to outlive them and stay at its address.
 */
#pragma once

#include "presentation/local_gallery/local_gallery_bloc.h"

#include <QTimer>

// An in-memory upload queue, quota answer and folder for the device gallery's state holder.
struct FakeGalleryQueue {
    LocalAlbumMediaEntity media;
    UploadStatesMap states;
    std::optional<Result<UploadQuotaEntity>> quota; // absent: fits
    bool enqueueFails = false;
    // Folder openings that fail (as when the upload states cannot be read) before one succeeds.
    int mediaFailures = 0;
    QList<QList<EnqueueRequestEntity>> enqueued;
    QList<bool> starts;
    QList<CheckUploadQuotaParams> quotaQuestions;
    std::function<void(const UploadStatesMap&)> watcher;
    // What a started pass does to the queued rows before it completes.
    std::optional<UploadStatus> passOutcome;

    // Tests that change states directly call this to let the watcher know. Without a watcher it
    // does nothing.
    void publish() {
        if (watcher)
            watcher(states);
    }

    LocalGalleryBlocDeps deps() {
        LocalGalleryBlocDeps d;
        d.requestPermission = []() -> QCoro::Task<Result<PermissionStatusType>> {
            co_return Result<PermissionStatusType>(PermissionStatusType::granted);
        };
        d.deviceAlbums = []() -> QCoro::Task<Result<QList<LocalAlbumEntity>>> {
            co_return Result<QList<LocalAlbumEntity>>(QList<LocalAlbumEntity>());
        };
        d.albumMedia = [this](LocalAlbumEntity album) -> QCoro::Task<Result<LocalAlbumMediaEntity>> {
            // Counts down per call: with a value of 2 the first two openings fail and the third
            // succeeds.
            if (mediaFailures > 0) {
                --mediaFailures;
                co_return Result<LocalAlbumMediaEntity>(Failure{});
            }
            // Works on a copy, so the prepared media keeps its own album while the answer carries
            // the one asked for.
            auto m = media;
            m.album = album;
            co_return Result<LocalAlbumMediaEntity>(m);
        };
        // Paths without a known state are left out of the answer instead of being given a default.
        d.uploadStates = [this](QStringList paths) -> QCoro::Task<Result<UploadStatesMap>> {
            UploadStatesMap out;
            for (const auto& p : paths)
                if (states.contains(p))
                    out.insert(p, states.value(p));
            co_return Result<UploadStatesMap>(out);
        };
        // There is one watcher slot, and the path list is ignored: the callback receives the whole
        // map.
        d.watchUploadStates = [this](QStringList, std::function<void(const UploadStatesMap&)> onData) {
            watcher = std::move(onData);
            // A shared_ptr built with a deleter runs it even for a null pointer, so dropping the
            // last copy of this handle ends the watch.
            return std::shared_ptr<void>(nullptr, [this](void*) { watcher = nullptr; });
        };
        d.reconcileAlbum = [](QStringList) -> QCoro::Task<void> { co_return; };
        d.checkQuota = [this](CheckUploadQuotaParams params) -> QCoro::Task<Result<UploadQuotaEntity>> {
            quotaQuestions << params;
            if (quota)
                co_return *quota;
            co_return Result<UploadQuotaEntity>(UploadQuotaEntity{});
        };
        d.enqueue = [this](QList<EnqueueRequestEntity> requests) -> QCoro::Task<Result<qint64>> {
            // A refused request leaves no trace: nothing is recorded, marked or published.
            if (enqueueFails)
                co_return Result<qint64>(Failure{});
            enqueued << requests;
            // States are stored under the asset id but looked up by path above, so the two must be
            // equal for a queued file to be found.
            for (const auto& r : requests)
                states.insert(r.assetId, UploadStatus::queued);
            publish();
            co_return Result<qint64>(qint64(requests.size()));
        };
        d.startSync = [this](bool manual) -> QCoro::Task<Result<void>> {
            starts << manual;
            if (passOutcome) {
                // Rows that are not queued keep their state. Without a passOutcome the queued rows
                // stay queued and nothing is published.
                for (auto it = states.begin(); it != states.end(); ++it)
                    if (*it == UploadStatus::queued)
                        *it = *passOutcome;
                publish();
            }
            co_return Result<void>();
        };
        // The same day that galleryMedia() groups against, so day headings do not depend on when
        // the tests run.
        d.now = [] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); };
        return d;
    }
};

// The name is split at the first dot: "a.jpg" gives "a" and "JPG", while "a.b.jpg" gives "a" and
// "B.JPG". Videos get a duration and no dimensions, photos the reverse. Passing std::nullopt makes
// a file without a capture time.
inline LocalMediaFileEntity galleryFile(const QString& name, qint64 size, bool video = false,
                                        std::optional<QDateTime> captured = QDateTime(QDate(2025, 6, 1),
                                                                                      QTime(12, 0))) {
    LocalMediaFileEntity f;
    f.path = QStringLiteral("/photos/") + name;
    f.name = name.section(QLatin1Char('.'), 0, 0);
    f.extension = name.section(QLatin1Char('.'), 1).toUpper();
    f.size = size;
    f.isVideo = video;
    f.width = video ? 0 : 4000;
    f.height = video ? 0 : 3000;
    f.durationSeconds = video ? 75 : 0;
    f.captureTime = captured;
    return f;
}

// The album stays at its default here, because the albumMedia callback fills it in.
inline LocalAlbumMediaEntity galleryMedia(QList<LocalMediaFileEntity> files) {
    LocalAlbumMediaEntity m;
    m.files = files;
    m.dayGroups = groupByDay(files, QDate(2026, 1, 2));
    return m;
}
