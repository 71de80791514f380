#pragma once

#include "domain/albums/albums_usecases.h"
#include "domain/global_gallery/global_gallery_usecases.h"
#include "domain/media/media_result_entities.h"
#include "presentation/albums/album_media_model.h"
#include "presentation/workspace/workspace_permissions.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class BatchEditMediaUsecase;
class ISnackbarService;
struct MediaViewerParams;

enum class AlbumDetailStatus { loading, loaded, failure, deleted };

struct AlbumDetailState {
    AlbumDetailStatus status = AlbumDetailStatus::loading;
    AlbumEntity album;
    MediaFileList media;
    qint64 page = 0;
    bool hasMore = false;
    bool isLoadingMore = false;
    std::optional<QDateTime> dateFrom;
    std::optional<QDateTime> dateTo;
    bool selectionMode = false;
    QList<qint64> selectedIds; // a set kept in insertion order
    bool isMutating = false;
    QString errorMessage;
    std::optional<int> errorStatusCode;

    MediaFileList selectedFiles() const;
    bool canStackSelection() const;
    bool hasVideoSelected() const;
    bool operator==(const AlbumDetailState&) const = default;
};

// An operation on a set of files of an album (archive, stack, batch edit): the media operations
// plug their use cases in here. Stack answers the new stack id; the others answer 1 on success.
using AlbumMediaOperation =
    std::function<QCoro::Task<Result<qint64>>(QList<qint64> ids, std::optional<qint64> familyId)>;

struct AlbumDetailBlocDeps {
    std::shared_ptr<FetchAlbumMediaUsecase> fetchMedia;
    std::shared_ptr<DeleteAlbumUsecase> deleteAlbum;
    std::shared_ptr<DeleteAlbumMediaUsecase> deleteAlbumMedia;
    std::shared_ptr<SetFavoriteUsecase> setFavorite;
    std::shared_ptr<SetHiddenUsecase> setHidden;
    std::shared_ptr<ISnackbarService> snackbar;
    // Absent: the action does nothing.
    AlbumMediaOperation archive;
    AlbumMediaOperation stack;
    std::shared_ptr<BatchEditMediaUsecase> batchEdit;
    // Pushes the media viewer (absent: a tap on a file opens nothing).
    std::function<void(MediaViewerParams)> openViewer;
    static AlbumDetailBlocDeps fromLocator();
};

// One album's page: its record, its media in pages of 60, a selection of files and the actions on
// it. Every handler reads the state again after each wait, so changes made meanwhile survive.
class AlbumDetailBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AlbumMediaModel* media READ mediaModel CONSTANT)
    Q_PROPERTY(AlbumEntity album READ album NOTIFY stateChanged)
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isUnavailable READ isUnavailable NOTIFY stateChanged)
    Q_PROPERTY(bool isDeleted READ isDeleted NOTIFY stateChanged)
    Q_PROPERTY(bool hasDateRange READ hasDateRange NOTIFY stateChanged)
    Q_PROPERTY(QDateTime dateFrom READ dateFromValue NOTIFY stateChanged)
    Q_PROPERTY(QDateTime dateTo READ dateToValue NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY stateChanged)
    Q_PROPERTY(bool selectionMode READ selectionMode NOTIFY stateChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY stateChanged)
    Q_PROPERTY(bool isMutating READ isMutating NOTIFY stateChanged)
    Q_PROPERTY(bool canStackSelection READ canStackSelection NOTIFY stateChanged)
    Q_PROPERTY(bool hasVideoSelected READ hasVideoSelected NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(qint64 albumId READ albumId WRITE setAlbumId NOTIFY albumIdChanged)
    // The rights of the space the page is shown in (the workspace's); the two below follow them and
    // the album.
    Q_PROPERTY(WorkspacePermissions permissions READ permissions WRITE setPermissions NOTIFY permissionsChanged)
    Q_PROPERTY(QStringList allowedActions READ allowedActionsNow NOTIFY permissionsChanged)
    Q_PROPERTY(bool canMove READ canMove NOTIFY permissionsChanged)
public:
    explicit AlbumDetailBloc(QObject* parent = nullptr);
    AlbumDetailBloc(qint64 albumId, AlbumEntity album, AlbumDetailBlocDeps deps, QObject* parent = nullptr);

    const AlbumDetailState& state() const { return m_state; }

    // For QML: the album the page was opened with.
    Q_INVOKABLE void start(const AlbumEntity& album);
    // AlbumDetailLoadRequested
    Q_INVOKABLE void load() { QCoro::connect(handleLoad(), this, [] {}); }
    // AlbumDetailLoadMoreRequested
    Q_INVOKABLE void loadMore() { QCoro::connect(handleLoadMore(), this, [] {}); }
    // AlbumDetailAlbumUpdated
    Q_INVOKABLE void updateAlbum(const AlbumEntity& album);
    // AlbumDetailDeleteRequested
    Q_INVOKABLE void deleteAlbum() { QCoro::connect(handleDeleteAlbum(), this, [] {}); }
    // AlbumDetailSelectionToggled
    Q_INVOKABLE void setSelectionMode(bool on);
    // AlbumDetailMediaSelectToggled
    Q_INVOKABLE void toggleMedia(qint64 mediaId);
    // AlbumDetailToggleFavorite
    Q_INVOKABLE void toggleFavorite(qint64 mediaId) { QCoro::connect(handleFavorite(mediaId), this, [] {}); }
    // AlbumDetailDeleteSelectedRequested: removes the selected files from this album.
    Q_INVOKABLE void removeSelected(const QString& nothingRemoved) {
        QCoro::connect(handleRemoveSelected(nothingRemoved), this, [] {});
    }
    // AlbumDetailHideSelectedRequested / ArchiveSelected / StackSelected / BatchEditRequested
    Q_INVOKABLE void hideSelected(const QString& success, const QString& failure) {
        QCoro::connect(handleHide(success, failure), this, [] {});
    }
    Q_INVOKABLE void archiveSelected(const QString& success, const QString& failure);
    Q_INVOKABLE void stackSelected(const QString& success, const QString& failure);
    // The batch edit runs only for operations that set the shot time or the description.
    void batchEditSelected(const MediaBatchOps& ops, const QString& success, const QString& failure);
    // The batch edit sheet's answer (GlobalGalleryBatchEditSheet).
    Q_INVOKABLE void batchEditSelectedWith(const QVariantMap& ops, const QString& success, const QString& failure);
    // AlbumDetailMediaMovedOut
    void mediaMovedOut(const QList<qint64>& ids);
    Q_INVOKABLE void mediaMovedOutList(const QVariantList& ids);
    // AlbumDetailMediaEditsApplied
    void mediaEditsApplied(const QHash<qint64, MediaFilePtr>& edited);

    // The album actions allowed here, in menu order: all five for a personal album, by the space's
    // capabilities for a family album.
    static QStringList allowedActions(const AlbumEntity& album, const WorkspacePermissions& permissions);
    QStringList allowedActionsNow() const { return allowedActions(m_state.album, m_permissions); }
    // Whether files of the album may be moved or copied elsewhere.
    static bool canMove(const AlbumEntity& album, const WorkspacePermissions& permissions) {
        return !album.familyId || permissions.canMoveBetweenAlbums();
    }
    bool canMove() const { return canMove(m_state.album, m_permissions); }
    const WorkspacePermissions& permissions() const { return m_permissions; }
    void setPermissions(const WorkspacePermissions& permissions);
    Q_INVOKABLE bool isMediaSelected(qint64 mediaId) const { return m_state.selectedIds.contains(mediaId); }
    // The selected files that are loaded, in list order, as the move and copy flows take them.
    Q_INVOKABLE QVariantList selectedFileMaps() const;
    Q_INVOKABLE bool hasOperation(const QString& name) const;
    // Opens the viewer on the loaded media at that index; it reports edits and files moved out of
    // the album back here while it is open.
    Q_INVOKABLE void openViewer(int index);
    MediaViewerParams viewerParams(int index);

    QCoro::Task<void> handleLoad();
    QCoro::Task<void> handleLoadMore();
    QCoro::Task<void> handleDeleteAlbum();
    QCoro::Task<void> handleFavorite(qint64 mediaId);
    QCoro::Task<void> handleRemoveSelected(QString nothingRemoved);
    QCoro::Task<void> handleHide(QString success, QString failure);
    QCoro::Task<void> handleOperation(AlbumMediaOperation operation, bool isStack, QString success, QString failure);

    AlbumMediaModel* mediaModel() { return &m_model; }
    AlbumEntity album() const { return m_state.album; }
    qint64 albumId() const { return m_albumId; }
    void setAlbumId(qint64 id);
    QString statusName() const;
    bool isLoading() const { return m_state.status == AlbumDetailStatus::loading; }
    bool isUnavailable() const {
        return m_state.status == AlbumDetailStatus::failure && m_state.errorStatusCode == 404;
    }
    bool isDeleted() const { return m_state.status == AlbumDetailStatus::deleted; }
    bool hasDateRange() const { return m_state.dateFrom && m_state.dateTo; }
    QDateTime dateFromValue() const { return m_state.dateFrom.value_or(QDateTime()); }
    QDateTime dateToValue() const { return m_state.dateTo.value_or(QDateTime()); }
    bool hasMore() const { return m_state.hasMore; }
    bool isLoadingMore() const { return m_state.isLoadingMore; }
    bool selectionMode() const { return m_state.selectionMode; }
    int selectedCount() const { return int(m_state.selectedIds.size()); }
    bool isMutating() const { return m_state.isMutating; }
    bool canStackSelection() const { return m_state.canStackSelection(); }
    bool hasVideoSelected() const { return m_state.hasVideoSelected(); }
    QString errorMessage() const { return m_state.errorMessage; }

    // A notice through the shared notice service.
    Q_INVOKABLE void showNotice(const QString& message) { notify(message); }

signals:
    void stateChanged();
    void albumIdChanged();
    void permissionsChanged();
    // A message for the screen's notice (not for a missing album, whose view says it).
    void noticeRequested(const QString& message);

private:
    void emitState(AlbumDetailState next);
    void notify(const QString& text);
    bool bulkAllowed(qsizetype minimum) const;

    AlbumDetailBlocDeps m_deps;
    qint64 m_albumId = 0;
    AlbumDetailState m_state;
    WorkspacePermissions m_permissions;
    AlbumMediaModel m_model;
    QSet<qint64> m_favoriteInFlight;
    quint64 m_loadGeneration = 0;
};
