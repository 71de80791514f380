#pragma once

#include "domain/global_gallery/global_gallery_usecases.h"
#include "domain/media/media_result_entities.h"
#include "presentation/global_gallery/gallery_waiter.h"
#include "presentation/global_gallery/global_gallery_state.h"
#include "presentation/workspace/workspace_permissions.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class ArchiveMediaUsecase;
class BatchEditMediaUsecase;
class DeleteMediaUsecase;
class EvictFileCacheUsecase;
class IAppearanceConfigService;
class ISnackbarService;
class IUploadPhotoEditUsecase;
class SetPrimaryMediaUsecase;
class StackMediaUsecase;
class UnstackMediaUsecase;

struct GlobalGalleryBlocDeps {
    std::shared_ptr<FetchGlobalGalleryUsecase> fetchList;
    std::shared_ptr<FetchGalleryTimelineUsecase> fetchTimeline;
    std::shared_ptr<GalleryGetStatisticsUsecase> statistics;
    std::shared_ptr<LoadGalleryCategoriesUsecase> categories; // may be null: no categories
    // With categories: the process-wide last refreshed scope and the language it was refreshed in.
    std::shared_ptr<GalleryCategoryScopeMemory> categoryScope; // may be null
    std::shared_ptr<IAppearanceConfigService> appearance;      // may be null: no language changes
    std::shared_ptr<SetFavoriteUsecase> setFavorite;          // may be null
    std::shared_ptr<SetHiddenUsecase> setHidden;              // may be null
    std::shared_ptr<ISnackbarService> snackbar;               // may be null
    std::shared_ptr<IClock> clock;                            // may be null: the system clock
    // The media operations of the bulk actions; an absent one makes its action fail with its notice.
    std::shared_ptr<ArchiveMediaUsecase> archive;
    std::shared_ptr<DeleteMediaUsecase> deleteMedia;
    std::shared_ptr<StackMediaUsecase> stack;
    std::shared_ptr<UnstackMediaUsecase> unstack;
    std::shared_ptr<SetPrimaryMediaUsecase> setPrimary;
    std::shared_ptr<BatchEditMediaUsecase> batchEdit;
    std::shared_ptr<IUploadPhotoEditUsecase> uploadPhotoEdit;
    std::shared_ptr<EvictFileCacheUsecase> evictFileCache;
    // Month loads that run at once; further visible months wait in a queue.
    int maxConcurrentMonthLoads = 3;
    // The pause before a month whose page failed is asked once more.
    int monthRetryDelayMs = 1500;

    static GlobalGalleryBlocDeps fromLocator();
};

// The state holder of a server gallery view: a paged list (list mode) or the desktop timeline built
// from a counts-only skeleton whose months are loaded as they come into view (skeleton mode).
//
// Events are handled concurrently. Every load remembers the generation it was started for (a start,
// a reload, a new filter or a new skeleton begins a new one); an answer for an older generation is
// dropped, so the files of another space or another filter never reach the state.
class GlobalGalleryBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int kind READ kindNumber NOTIFY stateChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY stateChanged)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isSkeletonLoading READ isSkeletonLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isNextPageLoading READ isNextPageLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasSkeleton READ hasSkeleton NOTIFY stateChanged)
    Q_PROPERTY(bool skeletonHasYears READ skeletonHasYears NOTIFY stateChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY stateChanged)
    Q_PROPERTY(bool hasTotals READ hasTotals NOTIFY stateChanged)
    Q_PROPERTY(int mediaType READ mediaTypeNumber NOTIFY stateChanged)
    Q_PROPERTY(QString totalFiles READ totalFiles NOTIFY stateChanged)
    Q_PROPERTY(QString totalYears READ totalYears NOTIFY stateChanged)
    Q_PROPERTY(QString totalPhotos READ totalPhotos NOTIFY stateChanged)
    Q_PROPERTY(QString totalVideos READ totalVideos NOTIFY stateChanged)
    Q_PROPERTY(bool isSelectionMode READ isSelectionMode NOTIFY stateChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY stateChanged)
    Q_PROPERTY(bool isBulkActionInProgress READ isBulkActionInProgress NOTIFY stateChanged)
    Q_PROPERTY(bool isStackScope READ isStackScope NOTIFY stateChanged)
    Q_PROPERTY(bool isArchivedView READ isArchivedView NOTIFY stateChanged)
    Q_PROPERTY(bool stackDissolved READ stackDissolved NOTIFY stateChanged)
    Q_PROPERTY(bool canStackSelection READ canStackSelection NOTIFY stateChanged)
    Q_PROPERTY(bool hasVideoSelected READ hasVideoSelected NOTIFY stateChanged)
    Q_PROPERTY(bool canEditSelectedPhoto READ canEditSelectedPhoto NOTIFY stateChanged)
    Q_PROPERTY(bool filterIsEmpty READ filterIsEmpty NOTIFY stateChanged)
    Q_PROPERTY(QVariant familyId READ familyIdValue NOTIFY stateChanged)
public:
    // QML: dependencies from the service locator.
    explicit GlobalGalleryBloc(QObject* parent = nullptr);
    explicit GlobalGalleryBloc(GlobalGalleryBlocDeps deps, QObject* parent = nullptr);
    ~GlobalGalleryBloc() override;

    const GlobalGalleryState& state() const { return m_state; }
    std::optional<qint64> familyId() const { return m_familyId; }
    quint64 generation() const { return m_generation; }
    bool isMonthLoaded(const QString& key) const { return m_loadedMonths.contains(key); }
    bool isMonthLoading(const QString& key) const { return m_loadingMonths.contains(key); }
    // The month could not be loaded (asked twice); it waits for retryMonth.
    bool isMonthFailed(const QString& key) const { return m_failedMonths.contains(key); }
    int runningMonthLoads() const { return m_runningMonthLoads; }

    // Events.
    void start(GalleryMediaType mediaType, std::optional<qint64> familyId,
               std::optional<GalleryFilterModel> filter, bool useSkeleton);
    void workspaceChanged(std::optional<qint64> familyId);
    void initialLoad(GalleryMediaType mediaType);
    void loadSkeleton();
    void loadRange(const QDateTime& from, const QDateTime& to, const QString& monthKey);
    void loadNextPage();
    void loadUndated();
    void applyFilter(const GalleryFilterModel& filter);
    void reloadCategories();
    void enterSelection(qint64 fileId);
    void toggleItemSelected(qint64 fileId);
    void toggleDaySelected(const QList<qint64>& fileIds);
    void exitSelection();
    void toggleFavorite(qint64 fileId);
    void toggleHidden(qint64 fileId);
    // What the viewer confirmed or edited while it was open (everything since it opened).
    void flagsUpdated(const QHash<qint64, MediaFlagEntity>& flags);
    void editVersionsUpdated(const QHash<qint64, MediaFilePtr>& editedFiles);

    // Bulk actions on the selection. Each runs only while no other one runs (a second one is
    // ignored, not queued) and ends with one notice: the given success or failure text.
    struct Notices {
        QString success;
        QString error;
    };
    struct EditNotices {
        QString success;
        QString forbidden;
        QString notFound;
        QString badRequest;
        QString error;
    };
    void archiveSelected(const Notices& notices);
    void hideSelected(const Notices& notices);
    void deleteSelected(const Notices& notices);
    void stackSelected(const Notices& notices);
    void setPrimarySelected(const Notices& notices);
    void unstackGroup(qint64 stackId, const Notices& notices);
    void batchEdit(const MediaBatchOps& ops, const Notices& notices);
    void editPhoto(qint64 fileId, const QString& editedFile, const EditNotices& notices);

    // QML forms of the events.
    Q_INVOKABLE void startDesktop(const QVariant& familyId);
    Q_INVOKABLE void startList(const QVariant& familyId);
    // A paged list with a fixed scope: {stackId} for the members of one stack, {archivedOnly: true}
    // for the archived media, {personId} for the media a person was found in.
    Q_INVOKABLE void startScoped(const QVariant& familyId, const QVariantMap& scope);
    Q_INVOKABLE void changeWorkspace(const QVariant& familyId);
    Q_INVOKABLE void reload(int mediaType) {
        initialLoad(static_cast<GalleryMediaType>(qBound(0, mediaType, 2)));
    }
    Q_INVOKABLE void refresh();
    // After a failed load: the gallery again, and the totals when they are not known.
    Q_INVOKABLE void retry();
    // A month whose load failed, asked for again.
    Q_INVOKABLE void retryMonth(const QString& monthKey);
    Q_INVOKABLE void requestUndated() { loadUndated(); }
    Q_INVOKABLE void requestNextPage() { loadNextPage(); }
    Q_INVOKABLE void enterSelectionAt(double fileId) { enterSelection(static_cast<qint64>(fileId)); }
    Q_INVOKABLE void toggleSelectedAt(double fileId) { toggleItemSelected(static_cast<qint64>(fileId)); }
    Q_INVOKABLE void toggleDay(const QVariantList& fileIds);
    Q_INVOKABLE void leaveSelection() { exitSelection(); }
    Q_INVOKABLE void toggleFavoriteAt(double fileId) { toggleFavorite(static_cast<qint64>(fileId)); }
    Q_INVOKABLE void toggleHiddenAt(double fileId) { toggleHidden(static_cast<qint64>(fileId)); }
    Q_INVOKABLE bool isSelected(double fileId) const;
    Q_INVOKABLE void archiveSelection(const QString& success, const QString& error) {
        archiveSelected({success, error});
    }
    Q_INVOKABLE void hideSelection(const QString& success, const QString& error) {
        hideSelected({success, error});
    }
    Q_INVOKABLE void deleteSelection(const QString& success, const QString& error) {
        deleteSelected({success, error});
    }
    Q_INVOKABLE void stackSelection(const QString& success, const QString& error) {
        stackSelected({success, error});
    }
    Q_INVOKABLE void setPrimarySelection(const QString& success, const QString& error) {
        setPrimarySelected({success, error});
    }
    Q_INVOKABLE void ungroup(double stackId, const QString& success, const QString& error) {
        unstackGroup(static_cast<qint64>(stackId), {success, error});
    }
    // ops: {setShotAt, shotAt, setDescription, description}, as the batch edit sheet hands it back.
    Q_INVOKABLE void batchEditSelection(const QVariantMap& ops, const QString& success, const QString& error);
    Q_INVOKABLE void editPhotoFile(double fileId, const QString& editedFile, const QVariantMap& notices);
    // The photo editor on the one selected photo; its saved file is uploaded as a new version.
    // notices: {success, forbidden, notFound, badRequest, error}.
    Q_INVOKABLE void editSelectedPhoto(QObject* context, const QVariantMap& notices);
    // The selected files of the loaded tree, in tree order, as QML maps (for the move and copy flows).
    Q_INVOKABLE QVariantList selectedFileMaps() const;
    // The selection bar's buttons for these rights: [{key, enabled, destructive}], delete last.
    Q_INVOKABLE QVariantList selectionActions(const WorkspacePermissions& permissions) const;
    Q_INVOKABLE bool showsStackVideoHint() const;
    // The one selected file of the loaded tree (a map), or nothing.
    Q_INVOKABLE QVariant singleSelectedFile() const;
    // Shows a message as a floating notice.
    Q_INVOKABLE void showNotice(const QString& message);

    // The months the timeline shows now (month-key texts, top to bottom). Each is asked for unless it
    // is loaded or under way; queued loads of months that went out of view are dropped, so a fast
    // scroll across years does not pile up requests.
    void requestVisibleMonths(const QStringList& monthKeys);

    // Waiting operations of the viewer's feed; they never fail and end when the attempt ends.
    QCoro::Task<void> loadNextPageAndWait();
    QCoro::Task<void> loadNextUndatedAndWait();
    QCoro::Task<void> loadRangeAndWait(QDateTime from, QString monthKey, QDateTime to);

    // Releases every waiter; later answers are dropped.
    Q_INVOKABLE void close();
    bool isClosed() const { return m_closed; }

    int kindNumber() const { return static_cast<int>(m_state.kind); }
    QString failureMessage() const { return m_state.message; }
    bool isLoaded() const { return m_state.isLoaded(); }
    bool isLoading() const { return m_state.isLoaded() && m_state.loaded.isLoading; }
    bool isSkeletonLoading() const { return m_state.isLoaded() && m_state.loaded.isSkeletonLoading; }
    bool isNextPageLoading() const { return m_state.isLoaded() && m_state.loaded.isNextPageLoading; }
    bool hasSkeleton() const { return m_state.isLoaded() && m_state.loaded.skeleton.has_value(); }
    bool skeletonHasYears() const { return hasSkeleton() && !m_state.loaded.skeleton->years.isEmpty(); }
    bool loadFailed() const { return m_state.isLoaded() && m_state.loaded.loadFailed && !isSkeletonLoading(); }
    bool hasTotals() const { return !m_state.loaded.totalFiles().isEmpty(); }
    int mediaTypeNumber() const { return galleryMediaTypeNumber(m_state.loaded.mediaType); }
    QString totalFiles() const { return m_state.loaded.totalFiles(); }
    QString totalYears() const { return m_state.loaded.totalYears(); }
    QString totalPhotos() const { return m_state.loaded.totalPhotos(); }
    QString totalVideos() const { return m_state.loaded.totalVideos(); }
    bool isSelectionMode() const { return m_state.isLoaded() && m_state.loaded.isSelectionMode; }
    int selectedCount() const { return int(m_state.loaded.selectedIds.size()); }
    bool isBulkActionInProgress() const { return m_state.isLoaded() && m_state.loaded.isBulkActionInProgress; }
    bool isStackScope() const { return m_state.loaded.activeFilter.stackId.has_value(); }
    bool isArchivedView() const { return m_state.loaded.activeFilter.archivedOnly; }
    bool stackDissolved() const { return m_state.isLoaded() && m_state.loaded.stackDissolved; }
    bool canStackSelection() const { return m_state.loaded.canStackSelection(); }
    bool hasVideoSelected() const { return m_state.loaded.hasVideoSelected(); }
    bool canEditSelectedPhoto() const;
    bool filterIsEmpty() const { return m_state.loaded.activeFilter.isEmpty(); }
    QVariant familyIdValue() const { return m_familyId ? QVariant(*m_familyId) : QVariant(); }

    static QString monthKeyText(int year, int month) { return QString::number(year * 100 + month); }

signals:
    void stateChanged();
    // A transient failure with a message to show as a notice.
    void failureShown(const QString& message);
    // A month failed or was forgiven (empty key: every month was forgotten).
    void monthFailuresChanged(const QString& monthKey);

private:
    struct PendingMonth {
        QDateTime from;
        QDateTime to;
        QString key;
    };

    void emitState(GlobalGalleryState next);
    void emitLoaded(const GlobalGalleryLoaded& next);
    void emitFailure(const QString& message);
    void update(const GlobalGalleryLoaded::Changes& changes);
    quint64 newGeneration();
    bool isCurrent(quint64 generation) const { return !m_closed && generation == m_generation; }
    std::pair<std::optional<QDateTime>, std::optional<QDateTime>> filterRange() const;
    GlobalGalleryListRequestEntity request(int page, int perPage, bool undated = false) const;

    QCoro::Task<void> runStart(quint64 generation, GalleryMediaType mediaType, bool useSkeleton);
    // before: the state when the reload began, brought back when its first page fails.
    QCoro::Task<void> runInitialLoad(quint64 generation, GalleryMediaType mediaType, GlobalGalleryLoaded before);
    QCoro::Task<void> runSkeleton(quint64 generation);
    QCoro::Task<void> runMonth(quint64 generation, PendingMonth month);
    QCoro::Task<void> runNextPage(quint64 generation);
    QCoro::Task<void> runUndated(quint64 generation);
    QCoro::Task<void> runFilter(quint64 generation, GalleryFilterModel filter, bool hiddenChanged);
    QCoro::Task<void> runCategories(quint64 generation, GalleryMediaType mediaType);
    QCoro::Task<void> runStatisticsRefresh(quint64 generation);
    QCoro::Task<void> runFlag(qint64 fileId, bool favorite, bool value);
    QCoro::Task<void> runArchive(QList<qint64> ids, bool archived, Notices notices);
    QCoro::Task<void> runHide(QList<qint64> ids, Notices notices);
    QCoro::Task<void> runDelete(QList<qint64> ids, bool expandStacks, Notices notices);
    // Grouping and choosing a stack's primary end alike: the selection cleared and the gallery reloaded.
    QCoro::Task<void> runStackChange(QCoro::Task<Result<MediaStackResultEntity>> change, Notices notices);
    QCoro::Task<void> runUnstack(qint64 stackId, Notices notices);
    QCoro::Task<void> runBatchEdit(QList<qint64> ids, MediaBatchOps ops, Notices notices);
    QCoro::Task<void> runEditPhoto(qint64 fileId, QString editedFile, EditNotices notices);
    // After a delete: both totals again; nothing changes when the first request fails.
    QCoro::Task<void> refreshStatistics();

    // Starts a bulk action when none runs: emits the in-progress flag and answers true.
    bool beginBulkAction();
    // Ends one: the flag off together with the given changes, then the notice.
    void endBulkAction(GlobalGalleryLoaded::Changes changes, const QString& notice);
    // The selection cleared in the same state as the given changes.
    static GlobalGalleryLoaded::Changes clearingSelection(GlobalGalleryLoaded::Changes changes = {});
    void notify(const QString& message);
    void reloadAfterAction();

    void onAppearanceChanged();
    // Statistics asked for in this space with this hidden-files choice still belong to the state.
    bool statisticsStillApply(std::optional<qint64> familyId, bool includeHidden) const;
    void pumpMonthQueue();
    void releaseMonth(const QString& key);
    void releaseNextPage();
    void releaseUndated();
    void resetMonths();

    GlobalGalleryBlocDeps m_deps;
    GlobalGalleryState m_state;
    std::optional<qint64> m_familyId;
    quint64 m_generation = 0;
    bool m_closed = false;

    QSet<QString> m_loadedMonths;
    QSet<QString> m_loadingMonths; // running or queued
    QSet<QString> m_failedMonths;  // asked twice without an answer; shown as failed until retried
    QList<PendingMonth> m_monthQueue;
    int m_runningMonthLoads = 0;
    QSet<qint64> m_favoriteInFlight;
    QSet<qint64> m_hiddenInFlight;

    std::shared_ptr<GalleryWaiter> m_nextPageWaiter;
    std::shared_ptr<GalleryWaiter> m_undatedWaiter;
    QHash<QString, QList<std::shared_ptr<GalleryWaiter>>> m_rangeWaiters;
};
