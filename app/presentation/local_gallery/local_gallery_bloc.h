#pragma once

#include "core/error/result.h"
#include "domain/local_gallery/local_gallery_entities.h"
#include "domain/local_gallery/permission_status_type.h"
#include "domain/sync/sync_entities.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

// Where the selection bar sends the chosen files: absent target context is the personal space.
struct LocalUploadDestination {
    std::optional<QString> targetContext;
    std::optional<qint64> familyId;
    std::optional<qint64> albumId;
    bool operator==(const LocalUploadDestination&) const = default;
};

enum class LocalGalleryStateKind {
    initial,
    loading,
    permissionDenied,
    unsupported,
    albumsLoaded,
    albumMediaLoaded,
    quotaExceeded,
    failure
};

// One value per shape of the gallery; only the fields of the current kind are meaningful.
struct LocalGalleryState {
    LocalGalleryStateKind kind = LocalGalleryStateKind::initial;
    // permissionDenied
    bool permanent = false;
    // albumsLoaded
    QList<LocalAlbumEntity> albums;
    std::optional<LocalAlbumEntity> openingAlbum;
    // albumMediaLoaded
    LocalAlbumMediaEntity media;
    bool isSelectionMode = false;
    QSet<QString> selectedIds;
    bool isSending = false;
    UploadStatesMap uploadStates;
    // quotaExceeded
    qint64 neededBytes = 0;
    qint64 availableBytes = 0;
    // failure
    QString message;

    bool isLoaded() const { return kind == LocalGalleryStateKind::albumMediaLoaded; }
    bool isLocked(const QString& path) const;
    int selectedCount() const { return static_cast<int>(selectedIds.size()); }
    qint64 selectedBytes() const;
    int selectedVideoCount() const;

    bool operator==(const LocalGalleryState&) const = default;
};

// The operations the gallery needs of the device source and the upload queue. Tests hand in fakes;
// the service locator binds them to the use cases.
struct LocalGalleryBlocDeps {
    std::function<QCoro::Task<Result<PermissionStatusType>>()> requestPermission;
    std::function<QCoro::Task<Result<QList<LocalAlbumEntity>>>()> deviceAlbums;
    std::function<QCoro::Task<Result<LocalAlbumMediaEntity>>(LocalAlbumEntity)> albumMedia;
    std::function<QCoro::Task<Result<UploadStatesMap>>(QStringList)> uploadStates;
    // The subscription lasts as long as the returned handle.
    std::function<std::shared_ptr<void>(QStringList, std::function<void(const UploadStatesMap&)>)>
        watchUploadStates;
    std::function<QCoro::Task<void>(QStringList)> reconcileAlbum;
    std::function<QCoro::Task<Result<UploadQuotaEntity>>(CheckUploadQuotaParams)> checkQuota;
    std::function<QCoro::Task<Result<qint64>>(QList<EnqueueRequestEntity>)> enqueue;
    std::function<QCoro::Task<Result<void>>(bool manual)> startSync;
    std::function<QCoro::Task<Result<void>>()> openSettings;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

// The state machine of the device gallery: the folder's files, their backup states from the upload
// queue, the selection and the send flow into the queue.
class LocalGalleryBloc : public QObject {
    Q_OBJECT
public:
    explicit LocalGalleryBloc(LocalGalleryBlocDeps deps, QObject* parent = nullptr);
    ~LocalGalleryBloc() override;

    const LocalGalleryState& state() const { return m_state; }

    QCoro::Task<void> start();
    QCoro::Task<void> openAlbum(LocalAlbumEntity album);
    void uploadStatesUpdated(const UploadStatesMap& states);
    void backToAlbums();
    void enterSelection(std::optional<QString> firstPath = std::nullopt);
    void exitSelection();
    void selectAllNew();
    void toggleItem(const QString& path);
    QCoro::Task<void> sendToStowen(LocalUploadDestination destination);
    QCoro::Task<void> openSettings();
    void close();
    bool isClosed() const { return m_closed; }

    // The queue entry for one file: the name gets its extension in lower case, a file without capture
    // time is dated now.
    static EnqueueRequestEntity enqueueRequestFor(const LocalMediaFileEntity& file,
                                                  const LocalUploadDestination& destination,
                                                  const QDateTime& now);

signals:
    void stateChanged();

private:
    void emitState(LocalGalleryState next);

    LocalGalleryBlocDeps m_deps;
    LocalGalleryState m_state;
    QList<LocalAlbumEntity> m_albums;
    std::shared_ptr<void> m_watch;
    quint64 m_openGeneration = 0;
    bool m_closed = false;
};
