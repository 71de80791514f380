#pragma once

#include "domain/albums/albums_usecases.h"
#include "presentation/albums/album_list_model.h"

#include <QCoroTask>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class ISnackbarService;

enum class AlbumsListStatus { initial, loading, loaded, failure };
enum class AlbumsLayoutMode { grid, list };

struct AlbumsListState {
    AlbumsListStatus status = AlbumsListStatus::initial;
    QList<AlbumEntity> albums;
    AlbumsLayoutMode layout = AlbumsLayoutMode::grid;
    QString errorMessage;
    bool isSelectionMode = false;
    QList<qint64> selectedIds; // a set kept in insertion order
    bool isBulkActionInProgress = false;
    bool isReloading = false;

    bool isEmpty() const { return status == AlbumsListStatus::loaded && albums.isEmpty(); }
    qint64 totalItems() const;
    bool operator==(const AlbumsListState&) const = default;
};

struct AlbumsListBlocDeps {
    std::shared_ptr<FetchAlbumsUsecase> fetchAlbums;
    std::shared_ptr<FetchFamilyAlbumsUsecase> fetchFamilyAlbums;
    std::shared_ptr<MoveAlbumUsecase> moveAlbum;
    std::shared_ptr<CopyAlbumUsecase> copyAlbum;
    std::shared_ptr<DeleteAlbumUsecase> deleteAlbum;
    std::shared_ptr<ISnackbarService> snackbar;
    static AlbumsListBlocDeps fromLocator();
};

// The texts a transfer may end with; the screen fills them from the catalogue.
struct AlbumsTransferTexts {
    std::function<QString(qint64)> success;
    QString error;
    QString quota;
    QString forbidden;
    QString nothingMoved;
};

// The albums of the current space (personal or one family) for the albums list and the desktop albums
// section: load, scope, layout, a multi-selection, and the two bulk actions on it. Each load carries
// the space it was started for; an answer for a space that is no longer current is dropped.
class AlbumsListBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AlbumListModel* albums READ albumsModel CONSTANT)
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isFailure READ isFailure NOTIFY stateChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY stateChanged)
    Q_PROPERTY(int albumCount READ albumCount NOTIFY stateChanged)
    Q_PROPERTY(double totalItems READ totalItemsNumber NOTIFY stateChanged)
    Q_PROPERTY(bool isListLayout READ isListLayout NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool isSelectionMode READ isSelectionMode NOTIFY stateChanged)
    Q_PROPERTY(QVariantList selectedIds READ selectedIdsVariant NOTIFY stateChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY stateChanged)
    Q_PROPERTY(bool isBulkActionInProgress READ isBulkActionInProgress NOTIFY stateChanged)
    Q_PROPERTY(bool isReloading READ isReloading NOTIFY stateChanged)
public:
    explicit AlbumsListBloc(QObject* parent = nullptr);
    explicit AlbumsListBloc(AlbumsListBlocDeps deps, QObject* parent = nullptr);

    const AlbumsListState& state() const { return m_state; }
    std::optional<qint64> familyId() const { return m_familyId; }

    // AlbumsListLoadRequested / AlbumsListRefreshRequested
    Q_INVOKABLE void load() { QCoro::connect(runLoad(), this, [] {}); }
    Q_INVOKABLE void refresh() { load(); }
    // AlbumsListReloadRequested
    Q_INVOKABLE void reload() { QCoro::connect(handleReload(), this, [] {}); }
    // AlbumsListWorkspaceChanged; from QML a family id of 0 or less is the personal space.
    void changeWorkspace(std::optional<qint64> familyId);
    Q_INVOKABLE void changeWorkspaceTo(qint64 familyId) {
        changeWorkspace(familyId > 0 ? std::optional<qint64>(familyId) : std::nullopt);
    }
    // AlbumsListLayoutChanged
    void changeLayout(AlbumsLayoutMode layout);
    Q_INVOKABLE void setListLayout(bool list) { changeLayout(list ? AlbumsLayoutMode::list : AlbumsLayoutMode::grid); }
    // AlbumsListAlbumUpserted
    Q_INVOKABLE void upsert(const AlbumEntity& album);
    // AlbumsListEnterSelection / AlbumsListSelectionToggled / AlbumsListExitSelection
    Q_INVOKABLE void enterSelection(qint64 albumId);
    Q_INVOKABLE void toggleSelection(qint64 albumId);
    Q_INVOKABLE void exitSelection();
    Q_INVOKABLE bool isSelected(qint64 albumId) const { return m_state.selectedIds.contains(albumId); }
    // AlbumsListDeleteSelected
    void deleteSelected(std::function<QString(qint64)> success, const QString& error);
    Q_INVOKABLE void deleteSelectedWith(const QJSValue& success, const QString& error);
    // AlbumsListTransferSelected
    void transferSelected(std::optional<qint64> targetFamilyId, bool copy, AlbumsTransferTexts texts);
    Q_INVOKABLE void transferSelectedWith(qint64 targetFamilyId, bool copy, const QJSValue& success,
                                          const QString& error, const QString& quota, const QString& forbidden,
                                          const QString& nothingMoved);

    QCoro::Task<void> runLoad();
    QCoro::Task<void> handleReload();
    QCoro::Task<void> handleDelete(std::function<QString(qint64)> success, QString error);
    QCoro::Task<void> handleTransfer(std::optional<qint64> targetFamilyId, bool copy, AlbumsTransferTexts texts);

    AlbumListModel* albumsModel() { return &m_model; }
    QString statusName() const;
    bool isLoading() const { return m_state.status == AlbumsListStatus::loading; }
    bool isFailure() const { return m_state.status == AlbumsListStatus::failure; }
    bool isEmpty() const { return m_state.isEmpty(); }
    int albumCount() const { return int(m_state.albums.size()); }
    double totalItemsNumber() const { return double(m_state.totalItems()); }
    bool isListLayout() const { return m_state.layout == AlbumsLayoutMode::list; }
    QString errorMessage() const { return m_state.errorMessage; }
    bool isSelectionMode() const { return m_state.isSelectionMode; }
    QVariantList selectedIdsVariant() const;
    int selectedCount() const { return int(m_state.selectedIds.size()); }
    bool isBulkActionInProgress() const { return m_state.isBulkActionInProgress; }
    bool isReloading() const { return m_state.isReloading; }

    // The scoping rule of a fetched list for a space.
    static QList<AlbumEntity> scoped(const QList<AlbumEntity>& albums, std::optional<qint64> familyId);

    // A notice through the shared notice service.
    Q_INVOKABLE void showNotice(const QString& message) { notify(message); }

signals:
    void stateChanged();
    // A failed load's message, once per failure.
    void loadFailed(const QString& message);

private:
    void emitState(AlbumsListState next);
    void notify(const QString& text);
    static std::function<QString(qint64)> builderOf(const QJSValue& function);

    AlbumsListBlocDeps m_deps;
    AlbumsListState m_state;
    AlbumListModel m_model;
    std::optional<qint64> m_familyId;
    quint64 m_spaceGeneration = 0;
    quint64 m_listEdits = 0; // changes made here since the start; a load older than one is asked again
};
