#pragma once

#include "domain/cache/cache_usecases.h"
#include "domain/global_gallery/global_gallery_usecases.h"
#include "domain/media/get_media_exif_usecase.h"
#include "domain/media/media_location_entity.h"
#include "domain/media/media_viewer_file_usecases.h"
#include "presentation/media_viewer/media_viewer_feed_delegate.h"
#include "presentation/media_viewer/media_viewer_state.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>

class IClock;
class ISnackbarService;

// What a viewer is opened with; built by the opener.
struct MediaViewerOpening {
    MediaFileList files;
    int initialIndex = 0;
    bool myCollectionOnly = false;
    bool readOnly = false;
    std::optional<qint64> sourceAlbumId;
    std::optional<QString> sourceAlbumName;
    bool canMove = false;
    std::optional<MediaViewerFeedDelegate> feedDelegate;
};

// The operations the viewer runs, as call shapes so tests can give their own.
struct MediaViewerBlocDeps {
    std::function<QCoro::Task<Result<MediaFlagEntity>>(SetFavoriteParams)> setFavorite;
    std::function<QCoro::Task<Result<MediaFlagEntity>>(SetHiddenParams)> setHidden;
    std::shared_ptr<IDownloadOriginalUsecase> downloadOriginal; // null: every save fails
    std::function<QCoro::Task<Result<MediaExifEntity>>(GetMediaExifParams)> getExif;
    std::shared_ptr<IUploadPhotoEditUsecase> uploadPhotoEdit; // null: every upload fails
    std::function<QCoro::Task<Result<void>>(EvictFileCacheParams)> evictFileCache;
    std::shared_ptr<ISnackbarService> snackbar;
    std::shared_ptr<IClock> clock; // null: the system clock

    // The use cases of the service locator.
    static MediaViewerBlocDeps fromLocator();
};

// The state holder of one opened viewer: the files it pages through, the file on screen, the layout,
// and the per-file work against the server. Events are handled concurrently: each handler reads the
// state afresh after every wait; the pending sets, the loading flags and the two pending-advance flags
// are the only guards against re-entry.
class MediaViewerBloc : public QObject {
    Q_OBJECT
public:
    MediaViewerBloc(MediaViewerOpening opening, MediaViewerBlocDeps deps, QObject* parent = nullptr);
    ~MediaViewerBloc() override;

    const MediaViewerState& state() const { return m_state; }

    // Events.
    void selectIndex(int index);
    void navigatePrevious();
    void navigateNext();
    void feedLoadMore(bool after, bool advance);
    void toggleFullscreen();
    void exitFullscreen();
    void toggleSlideshow();
    void toggleFavorite(qint64 fileId);
    void toggleHidden(qint64 fileId);
    void fileMovedOut(qint64 fileId);
    struct DownloadTexts {
        QString successMessage, permissionMessage, unsupportedMessage, errorMessage;
    };
    void downloadOriginal(qint64 fileId, DownloadTexts texts);
    struct EditTexts {
        QString successMessage, forbiddenMessage, notFoundMessage, invalidMessage, errorMessage;
    };
    void editPhoto(qint64 fileId, QString localFilePath, EditTexts texts);
    void activeEditChanged(qint64 fileId);
    void loadExif(qint64 fileId);
    void locationUpdated(qint64 fileId, MediaLocationEntity location);

    // Ends the viewing: deletes the local edit files the state still lists (nothing reads them after)
    // and drops every late answer.
    void close();

signals:
    // After every emitted state, with the one before it.
    void stateChanged(const MediaViewerState& previous);

private:
    void emitState(MediaViewerState next);
    std::optional<int> indexOf(qint64 fileId) const;
    MediaFileList replaceFile(int index, MediaFilePtr file) const;
    void requestExifForCurrent();
    void maybePrefetchFeed();
    qint64 nowMs() const;

    QCoro::Task<void> runFeedLoadMore(bool after, bool advance);
    QCoro::Task<void> runToggleFlag(qint64 fileId, bool favorite);
    QCoro::Task<void> runDownload(qint64 fileId, DownloadTexts texts);
    QCoro::Task<void> runEditPhoto(qint64 fileId, QString localFilePath, EditTexts texts);
    QCoro::Task<void> refreshActiveVersion(qint64 fileId, qint64 version, IdSet pending,
                                           std::optional<QString> localEditPath);
    QCoro::Task<void> runLoadExif(qint64 fileId);
    void showMessage(const QString& message);

    MediaViewerBlocDeps m_deps;
    std::optional<MediaViewerFeedDelegate> m_feed;
    MediaViewerState m_state;
    bool m_pendingAdvanceAfter = false;
    bool m_pendingAdvanceBefore = false;
    bool m_closed = false;
};
