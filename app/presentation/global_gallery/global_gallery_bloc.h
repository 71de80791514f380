#pragma once

#include "domain/global_gallery/global_gallery_usecases.h"
#include "presentation/global_gallery/gallery_waiter.h"
#include "presentation/global_gallery/global_gallery_state.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class IAppearanceConfigService;
class ISnackbarService;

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
    // Month loads that run at once; further visible months wait in a queue.
    int maxConcurrentMonthLoads = 3;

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
    Q_PROPERTY(bool hasSkeleton READ hasSkeleton NOTIFY stateChanged)
    Q_PROPERTY(bool skeletonHasYears READ skeletonHasYears NOTIFY stateChanged)
    Q_PROPERTY(int mediaType READ mediaTypeNumber NOTIFY stateChanged)
    Q_PROPERTY(QString totalFiles READ totalFiles NOTIFY stateChanged)
    Q_PROPERTY(QString totalYears READ totalYears NOTIFY stateChanged)
    Q_PROPERTY(QString totalPhotos READ totalPhotos NOTIFY stateChanged)
    Q_PROPERTY(QString totalVideos READ totalVideos NOTIFY stateChanged)
    Q_PROPERTY(bool isSelectionMode READ isSelectionMode NOTIFY stateChanged)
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

    // QML forms of the events.
    Q_INVOKABLE void startDesktop(const QVariant& familyId);
    Q_INVOKABLE void startList(const QVariant& familyId);
    Q_INVOKABLE void changeWorkspace(const QVariant& familyId);
    Q_INVOKABLE void reload(int mediaType) {
        initialLoad(static_cast<GalleryMediaType>(qBound(0, mediaType, 2)));
    }
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void requestUndated() { loadUndated(); }
    Q_INVOKABLE void requestNextPage() { loadNextPage(); }
    Q_INVOKABLE void enterSelectionAt(double fileId) { enterSelection(static_cast<qint64>(fileId)); }
    Q_INVOKABLE void toggleSelectedAt(double fileId) { toggleItemSelected(static_cast<qint64>(fileId)); }
    Q_INVOKABLE void toggleDay(const QVariantList& fileIds);
    Q_INVOKABLE void leaveSelection() { exitSelection(); }
    Q_INVOKABLE void toggleFavoriteAt(double fileId) { toggleFavorite(static_cast<qint64>(fileId)); }
    Q_INVOKABLE void toggleHiddenAt(double fileId) { toggleHidden(static_cast<qint64>(fileId)); }
    Q_INVOKABLE bool isSelected(double fileId) const;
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
    bool hasSkeleton() const { return m_state.isLoaded() && m_state.loaded.skeleton.has_value(); }
    bool skeletonHasYears() const { return hasSkeleton() && !m_state.loaded.skeleton->years.isEmpty(); }
    int mediaTypeNumber() const { return galleryMediaTypeNumber(m_state.loaded.mediaType); }
    QString totalFiles() const { return m_state.loaded.totalFiles(); }
    QString totalYears() const { return m_state.loaded.totalYears(); }
    QString totalPhotos() const { return m_state.loaded.totalPhotos(); }
    QString totalVideos() const { return m_state.loaded.totalVideos(); }
    bool isSelectionMode() const { return m_state.isLoaded() && m_state.loaded.isSelectionMode; }
    bool filterIsEmpty() const { return m_state.loaded.activeFilter.isEmpty(); }
    QVariant familyIdValue() const { return m_familyId ? QVariant(*m_familyId) : QVariant(); }

    static QString monthKeyText(int year, int month) { return QString::number(year * 100 + month); }

signals:
    void stateChanged();
    // A transient failure with a message to show as a notice.
    void failureShown(const QString& message);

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
    QList<PendingMonth> m_monthQueue;
    int m_runningMonthLoads = 0;
    QSet<qint64> m_favoriteInFlight;
    QSet<qint64> m_hiddenInFlight;

    std::shared_ptr<GalleryWaiter> m_nextPageWaiter;
    std::shared_ptr<GalleryWaiter> m_undatedWaiter;
    QHash<QString, QList<std::shared_ptr<GalleryWaiter>>> m_rangeWaiters;
};
