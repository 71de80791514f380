/*
 * Holds one gallery's state as a single value, and has coroutines fetch the parts and write them
 * back through update and emitState. It works in two modes: a plain list, paged from the newest
 * answer's page number, and a skeleton mode, where a timeline comes first and photos are then
 * loaded month by month. Undated items follow in both modes once the dated part is known. A
 * generation number, raised by start, reload and filter changes, lets a late answer be recognised
 * and dropped. start has to run first, because the other loads return unless the state is loaded,
 * and close ends everything by releasing whoever still waits.
 */
#include "presentation/global_gallery/global_gallery_bloc.h"

#include "core/di/service_locator.h"
#include "core/services/appearance_config_service.h"
#include "core/services/snackbar_service.h"
#include "domain/cache/cache_usecases.h"
#include "domain/global_gallery/gallery_timeline_ops.h"
#include "domain/media/media_usecases.h"
#include "domain/media/media_viewer_file_usecases.h"
#include "presentation/workspace/family_id_value.h"

#include <QCoroTimer>
#include <QDate>
#include <QPointer>

#include <chrono>

namespace {
constexpr int kListPageSize = 100;
constexpr int kMonthPageSize = 200;
constexpr int kUndatedPageSize = 100;

// An empty page ends paging even if the page count promises more, so a loop over pages cannot run
// on without data. Otherwise page 3 of 3 is the last, and so is page 1 of 0.
bool isLastPage(const GlobalGalleryResponseEntity& page) {
    return page.data.isEmpty() || page.pagination.current >= page.pagination.pages;
}

} // namespace

// The numeric settings, such as the number of parallel month loads and the retry delay, are not
// set here and keep the defaults of the struct.
GlobalGalleryBlocDeps GlobalGalleryBlocDeps::fromLocator() {
    auto& s = sl();
    GlobalGalleryBlocDeps d;
    d.fetchList = s.get<FetchGlobalGalleryUsecase>();
    d.fetchTimeline = s.get<FetchGalleryTimelineUsecase>();
    d.statistics = s.get<GalleryGetStatisticsUsecase>();
    d.categories = s.get<LoadGalleryCategoriesUsecase>();
    d.categoryScope = s.get<GalleryCategoryScopeMemory>();
    d.appearance = s.get<IAppearanceConfigService>();
    d.setFavorite = s.get<SetFavoriteUsecase>();
    d.setHidden = s.get<SetHiddenUsecase>();
    d.snackbar = s.get<ISnackbarService>();
    d.clock = s.get<IClock>();
    d.archive = s.get<ArchiveMediaUsecase>();
    d.deleteMedia = s.get<DeleteMediaUsecase>();
    d.stack = s.get<StackMediaUsecase>();
    d.unstack = s.get<UnstackMediaUsecase>();
    d.setPrimary = s.get<SetPrimaryMediaUsecase>();
    d.batchEdit = s.get<BatchEditMediaUsecase>();
    d.evictFileCache = s.get<EvictFileCacheUsecase>();
    d.uploadPhotoEdit = s.get<IUploadPhotoEditUsecase>();
    return d;
}

GlobalGalleryBloc::GlobalGalleryBloc(QObject* parent)
    : GlobalGalleryBloc(GlobalGalleryBlocDeps::fromLocator(), parent) {}

GlobalGalleryBloc::GlobalGalleryBloc(GlobalGalleryBlocDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {
    // request and filterRange dereference the clock without a check, so it must be set before
    // either can run.
    if (!m_deps.clock)
        m_deps.clock = SystemClock::shared();
    // With a limit of 0, pumpMonthQueue would start nothing and queued months would stay marked as
    // loading.
    m_deps.maxConcurrentMonthLoads = qMax(1, m_deps.maxConcurrentMonthLoads);
    // The appearance service is optional. Passing this as context ends the connection when the
    // bloc is destroyed.
    if (m_deps.appearance)
        connect(m_deps.appearance.get(), &IAppearanceConfigService::changed, this,
                &GlobalGalleryBloc::onAppearanceChanged);
}

// Categories are named in the application's language: a new language reloads them, a new theme not.
void GlobalGalleryBloc::onAppearanceChanged() {
    // Before the first category refresh there is no remembered scope to compare with, so nothing
    // is reloaded.
    if (m_closed || !m_deps.categoryScope || !m_deps.categoryScope->lastRefreshedScope)
        return;
    // The scope begins with the language code and a colon. The colon is part of the test so that a
    // short code such as "en" does not match a longer one that starts with the same letters.
    const QString prefix = m_deps.appearance->languageCode() + QLatin1Char(':');
    if (!m_deps.categoryScope->lastRefreshedScope->startsWith(prefix))
        reloadCategories();
}

// Totals depend on the space and on whether hidden files count, not on the generation. They may
// therefore be applied after a newer load has begun, as long as these two values are unchanged
// since the request.
bool GlobalGalleryBloc::statisticsStillApply(std::optional<qint64> familyId, bool includeHidden) const {
    return !m_closed && m_state.isLoaded() && familyId == m_familyId &&
           includeHidden == m_state.loaded.activeFilter.includeHidden;
}

GlobalGalleryBloc::~GlobalGalleryBloc() {
    // Releases the waiting callers while the members still exist. Coroutines that are suspended on
    // a request notice the destruction through their QPointer, which becomes null.
    close();
}

// ---- announcing ----

void GlobalGalleryBloc::emitState(GlobalGalleryState next) {
    // An equal state sends no signal, so callers can pass changes that turn out to alter nothing.
    // After close the state is frozen.
    if (m_closed || next == m_state)
        return;
    m_state = std::move(next);
    emit stateChanged();
}

void GlobalGalleryBloc::emitLoaded(const GlobalGalleryLoaded& next) {
    emitState(GlobalGalleryState{GlobalGalleryStateKind::loaded, {}, next});
}

// The failure state carries the loaded data along, so nothing on screen is lost. It is meant to be
// brief: each caller follows it with update or emitLoaded, which turns the state back to loaded.
void GlobalGalleryBloc::emitFailure(const QString& message) {
    GlobalGalleryState failure{GlobalGalleryStateKind::failure, message, m_state.loaded};
    emitState(failure);
    if (!message.isEmpty())
        emit failureShown(message);
}

// Changes are laid over the state as it is now, not as it was when a request began, so results of
// parallel loads do not overwrite each other.
void GlobalGalleryBloc::update(const GlobalGalleryLoaded::Changes& changes) {
    emitLoaded(m_state.loaded.copyWith(changes));
}

// From here on, coroutines holding an older number fail isCurrent and drop their answers. The
// requests themselves are not cancelled.
quint64 GlobalGalleryBloc::newGeneration() {
    return ++m_generation;
}

std::pair<std::optional<QDateTime>, std::optional<QDateTime>> GlobalGalleryBloc::filterRange() const {
    return m_state.loaded.activeFilter.resolveDateRange(*m_deps.clock);
}

GlobalGalleryListRequestEntity GlobalGalleryBloc::request(int page, int perPage, bool undated) const {
    return m_state.loaded.activeFilter.toRequestEntity(m_familyId, m_state.loaded.mediaType, page, perPage,
                                                       undated, GalleryFilterModel::todayOf(*m_deps.clock));
}

// ---- start, space, reload ----

void GlobalGalleryBloc::start(GalleryMediaType mediaType, std::optional<qint64> familyId,
                              std::optional<GalleryFilterModel> filter, bool useSkeleton) {
    if (m_closed)
        return;
    m_familyId = familyId;
    // The generation is raised before resetMonths sets the running count to zero. Month loads of
    // the old generation then leave that count alone when they end.
    const quint64 generation = newGeneration();
    resetMonths();
    emitLoaded(GlobalGalleryLoaded::first(mediaType, useSkeleton, filter));
    runStart(generation, mediaType, useSkeleton);
}

void GlobalGalleryBloc::startDesktop(const QVariant& familyId) {
    start(GalleryMediaType::all, familyIdFromValue(familyId), std::nullopt, true);
}

void GlobalGalleryBloc::startList(const QVariant& familyId) {
    start(GalleryMediaType::all, familyIdFromValue(familyId), std::nullopt, false);
}

// Ids that are absent or not numeric convert to 0 and are left out of the filter, so an empty
// scope gives the unfiltered list. A missing archivedOnly reads as false.
void GlobalGalleryBloc::startScoped(const QVariant& familyId, const QVariantMap& scope) {
    GalleryFilterModel filter;
    const qint64 stackId = scope.value(QStringLiteral("stackId")).toLongLong();
    if (stackId > 0)
        filter.stackId = stackId;
    const qint64 personId = scope.value(QStringLiteral("personId")).toLongLong();
    if (personId > 0)
        filter.personId = personId;
    filter.archivedOnly = scope.value(QStringLiteral("archivedOnly")).toBool();
    start(GalleryMediaType::all, familyIdFromValue(familyId), filter, false);
}

void GlobalGalleryBloc::changeWorkspace(const QVariant& familyId) {
    workspaceChanged(familyIdFromValue(familyId));
}

// Loads the totals first and the gallery after them, one request at a time. Each co_await may
// outlive the bloc, so self is tested before any member is touched again.
QCoro::Task<void> GlobalGalleryBloc::runStart(quint64 generation, GalleryMediaType mediaType,
                                              bool useSkeleton) {
    QPointer<GlobalGalleryBloc> self(this);
    // QCoro tasks start running when called and go on when the returned task is dropped, so the
    // categories load beside the totals.
    runCategories(generation, mediaType);

    // A local copy of the shared pointer keeps the use case alive during the request even if the
    // bloc is destroyed. The other coroutines do the same.
    auto statistics = m_deps.statistics;
    const std::optional<qint64> family = m_familyId;
    const bool includeHidden = m_state.loaded.activeFilter.includeHidden;
    // The first field chooses between the totals of everyone (false) and the user's own (true).
    const GalleryStatisticsParams allParams{false, includeHidden, family};
    const GalleryStatisticsParams mineParams{true, includeHidden, family};
    auto allTask = (*statistics)(allParams);
    const Result<GalleryStatisticsEntity> all = co_await allTask;
    if (!self || m_closed)
        co_return;
    auto mineTask = (*statistics)(mineParams);
    const Result<GalleryStatisticsEntity> mine = co_await mineTask;
    if (!self || !statisticsStillApply(family, includeHidden))
        co_return;
    // A media-type chip or Refresh tapped meanwhile began a new load: the totals still belong to
    // this space, only the rest of the start is that load's.
    const bool current = isCurrent(generation);

    if (all.ok()) {
        GlobalGalleryLoaded::Changes changes;
        // A superseded start must leave isLoading alone, since the flag then belongs to the newer
        // load.
        if (current)
            changes.isLoading = false;
        changes.statistics = all.value();
        if (mine.ok())
            changes.myStatistics = mine.value();
        update(changes);
    } else {
        // The user's own totals are kept even if the general ones failed, because the two answers
        // are independent.
        GlobalGalleryLoaded::Changes changes;
        if (mine.ok())
            changes.myStatistics = mine.value();
        if (current) {
            // The totals are only the header's; the gallery loads without them.
            emitFailure(all.failure().message);
            changes.isLoading = false;
        }
        update(changes);
    }
    if (!current)
        co_return;
    if (useSkeleton)
        loadSkeleton();
    else
        initialLoad(mediaType);
}

// The media type and the mode carry over to the new space, while the filter is dropped. If the
// state is not loaded there is nothing to carry over, and the plain list of all media is started.
void GlobalGalleryBloc::workspaceChanged(std::optional<qint64> familyId) {
    if (familyId == m_familyId)
        return;
    const bool loaded = m_state.isLoaded();
    start(loaded ? m_state.loaded.mediaType : GalleryMediaType::all, familyId, std::nullopt,
          loaded && m_state.loaded.useSkeleton);
}

// initialLoad serves both modes, and the active filter stays as it is.
void GlobalGalleryBloc::refresh() {
    if (m_state.isLoaded())
        initialLoad(m_state.loaded.mediaType);
}

// The totals are fetched beside the reload. If they fail again, runStatisticsRefresh leaves the
// state unchanged and reports nothing, so the user sees at most the reload's own failure.
void GlobalGalleryBloc::retry() {
    if (m_closed || !m_state.isLoaded())
        return;
    // The totals too, when none can be shown.
    if (!hasTotals() && m_deps.statistics)
        QCoro::connect(runStatisticsRefresh(m_generation), this, [] {});
    refresh();
}

// The key is year times 100 plus month: "202402" gives 2024 and 2, and a range from 1 February to
// 29 February, both at local midnight. A key like "202413" or "12" gives no valid date and is
// ignored. loadRange clears the failure mark, which is what allows the month to be asked for
// again.
void GlobalGalleryBloc::retryMonth(const QString& monthKey) {
    bool ok = false;
    const int number = monthKey.toInt(&ok);
    if (!ok || !QDate(number / 100, number % 100, 1).isValid())
        return;
    const int year = number / 100;
    const int month = number % 100;
    loadRange(GalleryTimelineOps::localMidnight(year, month, 1),
              GalleryTimelineOps::localMidnight(year, month, QDate(year, month, 1).daysInMonth()), monthKey);
}

void GlobalGalleryBloc::initialLoad(GalleryMediaType mediaType) {
    if (m_closed || !m_state.isLoaded())
        return;
    // Compared before update stores the new type, after which the difference could no longer be
    // seen.
    const bool typeChanged = mediaType != m_state.loaded.mediaType;
    const quint64 generation = newGeneration();
    GlobalGalleryLoaded::Changes changes;
    changes.mediaType = mediaType;
    changes.items = GalleryTree{};
    // A next page under way belonged to the old list: its answer is dropped, so paging starts anew.
    changes.isNextPageLoading = false;
    changes.undatedNextPage = 1;
    changes.undatedReachedMax = false;
    // An undated load under way loses its generation here and will not clear this flag itself. If
    // it stayed set, loadUndated would return without loading.
    changes.isUndatedLoading = false;
    if (m_state.loaded.useSkeleton) {
        // In skeleton mode the list is not fetched page by page. The months are forgotten along
        // with their items, or they would count as loaded while the tree is empty.
        resetMonths();
        update(changes);
        // This must come after update: reloadCategories reads the media type from the state, and
        // runCategories drops a tree whose type differs from it.
        if (typeChanged)
            reloadCategories();
        loadSkeleton();
        return;
    }
    // Taken before update empties the tree, so runInitialLoad can put the old list back if the
    // request fails.
    const GlobalGalleryLoaded before = m_state.loaded;
    changes.isLoading = true;
    changes.loadFailed = false;
    update(changes);
    if (typeChanged)
        reloadCategories();
    runInitialLoad(generation, mediaType, before);
}

QCoro::Task<void> GlobalGalleryBloc::runInitialLoad(quint64 generation, GalleryMediaType mediaType,
                                                    GlobalGalleryLoaded before) {
    QPointer<GlobalGalleryBloc> self(this);
    auto fetch = m_deps.fetchList;
    const GlobalGalleryListRequestEntity params = request(1, kListPageSize);
    auto task = (*fetch)(params);
    const Result<GlobalGalleryResponseEntity> result = co_await task;
    if (!self || !isCurrent(generation) || !m_state.isLoaded())
        co_return;
    if (result.ok()) {
        const GlobalGalleryResponseEntity& page = result.value();
        GalleryTree items = m_state.loaded.items;
        items.append(page.data);
        const bool reachedMax = isLastPage(page);
        GlobalGalleryLoaded::Changes changes;
        changes.items = items;
        changes.hasReachedMax = reachedMax;
        changes.pagination = page.pagination;
        changes.isLoading = false;
        changes.mediaType = mediaType;
        update(changes);
        // Undated items belong after the dated ones, so they are fetched once the dated list is
        // complete. With more pages to come they are left for later.
        if (reachedMax)
            loadUndated();
    } else {
        // The list as it was before the reload: its items, media type and paging.
        emitFailure(result.failure().message);
        // Starts from the current state rather than from before, so totals or categories that
        // arrived during the request survive. isUndatedLoading is not restored either: the load it
        // stood for was dropped, and nothing would clear it.
        GlobalGalleryLoaded restored = m_state.loaded;
        restored.items = before.items;
        restored.mediaType = before.mediaType;
        restored.pagination = before.pagination;
        restored.hasReachedMax = before.hasReachedMax;
        restored.undatedNextPage = before.undatedNextPage;
        restored.undatedReachedMax = before.undatedReachedMax;
        restored.isLoading = false;
        restored.loadFailed = true;
        emitLoaded(restored);
    }
}

// ---- skeleton and months ----

void GlobalGalleryBloc::loadSkeleton() {
    if (m_closed || !m_state.isLoaded())
        return;
    const quint64 generation = newGeneration();
    resetMonths();
    GlobalGalleryLoaded::Changes changes;
    changes.isSkeletonLoading = true;
    changes.isLoading = false;
    changes.loadFailed = false;
    update(changes);
    runSkeleton(generation);
}

QCoro::Task<void> GlobalGalleryBloc::runSkeleton(quint64 generation) {
    QPointer<GlobalGalleryBloc> self(this);
    auto fetch = m_deps.fetchTimeline;
    const GlobalGalleryListRequestEntity params = request(1, 1);
    auto task = (*fetch)(params);
    const Result<GalleryTimelineSkeletonEntity> result = co_await task;
    if (!self || !isCurrent(generation) || !m_state.isLoaded())
        co_return;
    if (result.ok()) {
        // Months outside the filter's dates are cut from the timeline, in line with loadRange and
        // requestVisibleMonths, which send no request for them.
        const auto range = filterRange();
        GlobalGalleryLoaded::Changes changes;
        changes.skeleton =
            GalleryTimelineOps::clampSkeletonToDateRange(result.value(), range.first, range.second);
        changes.isSkeletonLoading = false;
        // Stops loadNextPage in skeleton mode, where photos come by month and list pages would
        // fetch them a second time.
        changes.hasReachedMax = true;
        update(changes);
        loadUndated();
    } else {
        emitFailure(result.failure().message);
        GlobalGalleryLoaded::Changes changes;
        changes.isSkeletonLoading = false;
        changes.loadFailed = true;
        update(changes);
    }
}

// Queues one month ahead of those already waiting. A caller waiting for it is released at once
// when there is nothing to load; otherwise runMonth releases it when the load ends.
void GlobalGalleryBloc::loadRange(const QDateTime& from, const QDateTime& to, const QString& monthKey) {
    if (m_closed || !m_state.isLoaded() || m_loadedMonths.contains(monthKey)) {
        releaseMonth(monthKey);
        return;
    }
    // This set covers queued months as well as running ones. The waiter stays registered and is
    // served by the load already planned.
    if (m_loadingMonths.contains(monthKey))
        return;
    // Asked for by name (the viewer, a retry): a month that failed is tried again.
    if (m_failedMonths.remove(monthKey))
        emit monthFailuresChanged(monthKey);
    QDateTime start = from;
    QDateTime end = to;
    // The month is narrowed to the filter's dates. With a filter from 10 March, March starts on
    // the 10th, while February ends before its start and counts as loaded without a request.
    const auto range = filterRange();
    if (range.first && *range.first > start)
        start = *range.first;
    if (range.second && *range.second < end)
        end = *range.second;
    if (start > end) {
        m_loadedMonths.insert(monthKey);
        releaseMonth(monthKey);
        return;
    }
    m_loadingMonths.insert(monthKey);
    m_monthQueue.prepend(PendingMonth{start, end, monthKey});
    pumpMonthQueue();
}

// Rebuilds the queue so that the visible months come first, in the order given, followed by months
// that someone waits for. Running loads are not interrupted.
void GlobalGalleryBloc::requestVisibleMonths(const QStringList& monthKeys) {
    if (m_closed || !m_state.isLoaded())
        return;
    // Queued months out of view are forgotten unless someone waits for them.
    QHash<QString, PendingMonth> visibleQueued;
    QList<PendingMonth> kept;
    for (const PendingMonth& pending : std::as_const(m_monthQueue)) {
        if (monthKeys.contains(pending.key))
            visibleQueued.insert(pending.key, pending);
        else if (m_rangeWaiters.contains(pending.key))
            kept.append(pending);
        else
            m_loadingMonths.remove(pending.key);
    }
    m_monthQueue = kept;
    const auto range = filterRange();
    // Going backwards while prepending keeps the given order. For the keys 202405 and 202404 with
    // 202401 kept, 202404 is put in front first, then 202405, which leaves 202405, 202404, 202401.
    for (qsizetype i = monthKeys.size() - 1; i >= 0; --i) {
        const QString& key = monthKeys.at(i);
        // Must be tested before the loading set, which also holds queued months. In the other
        // order these would be skipped and lost from the queue.
        if (visibleQueued.contains(key)) {
            m_monthQueue.prepend(visibleQueued.value(key));
            continue;
        }
        // A month that failed waits for its retry: scrolling past it does not ask again.
        if (m_loadedMonths.contains(key) || m_loadingMonths.contains(key) || m_failedMonths.contains(key))
            continue;
        bool ok = false;
        const int number = key.toInt(&ok);
        // Below 100 the year part would be 0, which no month key has.
        if (!ok || number < 100)
            continue;
        const int year = number / 100;
        const int month = number % 100;
        const QDate first(year, month, 1);
        if (!first.isValid())
            continue;
        QDateTime start = GalleryTimelineOps::localMidnight(year, month, 1);
        QDateTime end = GalleryTimelineOps::localMidnight(year, month, first.daysInMonth());
        if (range.first && *range.first > start)
            start = *range.first;
        if (range.second && *range.second < end)
            end = *range.second;
        if (start > end) {
            m_loadedMonths.insert(key);
            continue;
        }
        m_loadingMonths.insert(key);
        m_monthQueue.prepend(PendingMonth{start, end, key});
    }
    pumpMonthQueue();
}

// Starts loads until the limit is reached, and runMonth calls it again as each current load ends.
// With a limit of 2 and five months queued, two start now and the third follows when one of them
// finishes.
void GlobalGalleryBloc::pumpMonthQueue() {
    while (!m_closed && m_runningMonthLoads < m_deps.maxConcurrentMonthLoads && !m_monthQueue.isEmpty()) {
        const PendingMonth next = m_monthQueue.takeFirst();
        // Counted before the call, because runMonth runs straight away and lowers the count itself
        // when it ends.
        ++m_runningMonthLoads;
        runMonth(m_generation, next);
    }
}

// Fetches one month page by page and shows each page as it arrives. The month and generation are
// passed by value, since the queue entry is gone by the time the coroutine resumes. A load that
// has been superseded changes neither the counters nor the month sets.
QCoro::Task<void> GlobalGalleryBloc::runMonth(quint64 generation, PendingMonth month) {
    QPointer<GlobalGalleryBloc> self(this);
    auto fetch = m_deps.fetchList;
    bool failed = false;
    // The server could not give a page, asked twice: the timeline shows the failure where the
    // month's tiles stand, with a retry.
    bool answerFailed = false;
    bool retried = false;
    for (int page = 1;; ++page) {
        // Checked before each request, since the pause before a retry or the signals sent by
        // update may have let a newer load begin.
        if (!isCurrent(generation) || !m_state.isLoaded()) {
            failed = true;
            break;
        }
        GlobalGalleryListRequestEntity params = request(page, kMonthPageSize);
        // The month's own dates, already narrowed to the filter, replace those the filter would
        // give for the whole gallery.
        params.dateFrom = month.from;
        params.dateTo = month.to;
        auto task = (*fetch)(params);
        const Result<GlobalGalleryResponseEntity> result = co_await task;
        if (!self)
            co_return;
        // There is one retry for the whole month, not one per page. If page 2 fails and then
        // succeeds, a failure on page 3 ends the load.
        if (isCurrent(generation) && m_state.isLoaded() && !result.ok() && !retried) {
            // Once more after a short pause: one bad answer should not leave the month blank.
            retried = true;
            auto pause = QCoro::sleepFor(std::chrono::milliseconds(m_deps.monthRetryDelayMs));
            co_await pause;
            if (!self)
                co_return;
            // Balances the loop's increment so that the same page is asked for again.
            --page;
            continue;
        }
        if (!isCurrent(generation) || !m_state.isLoaded() || !result.ok()) {
            failed = true;
            // A superseded load is not a failed month, so no retry is offered for it.
            answerFailed = isCurrent(generation) && !result.ok();
            break;
        }
        const GlobalGalleryResponseEntity& answer = result.value();
        GlobalGalleryLoaded::Changes changes;
        // Months finish in any order, so each page is merged into the tree as it stands now
        // instead of being appended. Pages merged before a failure stay visible.
        changes.items = GalleryTimelineOps::merge(m_state.loaded.items, answer.data);
        update(changes);
        if (isLastPage(answer))
            break;
    }
    if (isCurrent(generation)) {
        // A stale load must not reach this: after resetMonths the count belongs to the newer
        // loads. Lowering it from 0 to -1 would let one load more than the limit run.
        --m_runningMonthLoads;
        m_loadingMonths.remove(month.key);
        if (!failed)
            m_loadedMonths.insert(month.key);
        if (answerFailed) {
            m_failedMonths.insert(month.key);
            emit monthFailuresChanged(month.key);
        }
        // Waiters are released after the sets are updated, so a resumed caller sees whether the
        // month is loaded or failed.
        releaseMonth(month.key);
        pumpMonthQueue();
    } else if (!m_loadingMonths.contains(month.key)) {
        // A load of an earlier generation: its answer was dropped; whoever waited reads the state.
        releaseMonth(month.key);
    }
}

// Forgets all month bookkeeping and is used together with a new generation. Queued months will
// never run, so their waiters are released here, while a month already requested releases its own
// when the stale answer arrives.
void GlobalGalleryBloc::resetMonths() {
    m_loadedMonths.clear();
    if (!m_failedMonths.isEmpty()) {
        m_failedMonths.clear();
        // An empty key stands for every month, since the whole set was cleared.
        emit monthFailuresChanged(QString());
    }
    for (const PendingMonth& pending : std::as_const(m_monthQueue))
        releaseMonth(pending.key);
    m_monthQueue.clear();
    m_loadingMonths.clear();
    m_runningMonthLoads = 0;
}

// ---- list pages and undated ----

void GlobalGalleryBloc::loadNextPage() {
    if (m_closed || !m_state.isLoaded() || m_state.loaded.hasReachedMax) {
        releaseNextPage();
        return;
    }
    if (m_state.loaded.isNextPageLoading)
        return;
    GlobalGalleryLoaded::Changes changes;
    changes.isNextPageLoading = true;
    update(changes);
    runNextPage(m_generation);
}

QCoro::Task<void> GlobalGalleryBloc::runNextPage(quint64 generation) {
    QPointer<GlobalGalleryBloc> self(this);
    // The callers waiting for this page; a reload meanwhile must not release those of the next one.
    const std::shared_ptr<GalleryWaiter> waiter = m_nextPageWaiter;
    // The page after the last one answered, or 2 when no page information is stored. A failed
    // request leaves the pagination unchanged, so the next attempt asks for the same page.
    const int page = m_state.loaded.pagination ? int(m_state.loaded.pagination->current) + 1 : 2;
    auto fetch = m_deps.fetchList;
    const GlobalGalleryListRequestEntity params = request(page, kListPageSize);
    auto task = (*fetch)(params);
    const Result<GlobalGalleryResponseEntity> result = co_await task;
    if (!self)
        co_return;
    if (isCurrent(generation) && m_state.isLoaded()) {
        if (result.ok()) {
            const GlobalGalleryResponseEntity& answer = result.value();
            GlobalGalleryLoaded::Changes changes;
            changes.items = GalleryTimelineOps::merge(m_state.loaded.items, answer.data);
            changes.hasReachedMax = isLastPage(answer);
            changes.pagination = answer.pagination;
            changes.isLoading = false;
            changes.isNextPageLoading = false;
            update(changes);
        } else {
            emitFailure(result.failure().message);
            GlobalGalleryLoaded::Changes changes;
            changes.isNextPageLoading = false;
            update(changes);
        }
        releaseNextPage();
    } else if (waiter) {
        // If this waiter is still the shared one it is detached first, so a later caller gets a
        // new waiter instead of joining one already released.
        if (m_nextPageWaiter == waiter)
            m_nextPageWaiter = nullptr;
        waiter->release();
    }
}

void GlobalGalleryBloc::loadUndated() {
    if (m_closed || !m_state.isLoaded() || m_state.loaded.undatedReachedMax) {
        releaseUndated();
        return;
    }
    const auto range = filterRange();
    // Items without a date cannot fall inside a date range, and a stack is shown without an
    // undated part, so neither case sends a request.
    if (range.first || range.second || m_state.loaded.activeFilter.stackId) {
        releaseUndated();
        return;
    }
    if (m_state.loaded.isUndatedLoading)
        return;
    GlobalGalleryLoaded::Changes changes;
    changes.isUndatedLoading = true;
    update(changes);
    runUndated(m_generation);
}

QCoro::Task<void> GlobalGalleryBloc::runUndated(quint64 generation) {
    QPointer<GlobalGalleryBloc> self(this);
    const int page = m_state.loaded.undatedNextPage;
    auto fetch = m_deps.fetchList;
    const GlobalGalleryListRequestEntity params = request(page, kUndatedPageSize, true);
    auto task = (*fetch)(params);
    const Result<GlobalGalleryResponseEntity> result = co_await task;
    if (!self)
        co_return;
    if (isCurrent(generation) && m_state.isLoaded()) {
        if (result.ok()) {
            const GlobalGalleryResponseEntity& answer = result.value();
            GlobalGalleryLoaded::Changes changes;
            changes.items = GalleryTimelineOps::merge(m_state.loaded.items, answer.data);
            // The page number advances on success alone, so a failed page is asked for again by
            // the next call.
            changes.undatedNextPage = m_state.loaded.undatedNextPage + 1;
            changes.undatedReachedMax = isLastPage(answer);
            changes.isUndatedLoading = false;
            update(changes);
        } else {
            // Reported in a snackbar rather than through the failure state, since the dated items
            // are already loaded and stay usable.
            if (m_deps.snackbar && !result.failure().message.isEmpty())
                m_deps.snackbar->showSnackbar(result.failure().message);
            GlobalGalleryLoaded::Changes changes;
            changes.isUndatedLoading = false;
            update(changes);
        }
    }
    releaseUndated();
}

// ---- filter, statistics, categories ----

void GlobalGalleryBloc::applyFilter(const GalleryFilterModel& filter) {
    if (m_closed || !m_state.isLoaded())
        return;
    // Compared with the old filter before update overwrites it. A change here alters the totals as
    // well as the items.
    const bool hiddenChanged = filter.includeHidden != m_state.loaded.activeFilter.includeHidden;
    const quint64 generation = newGeneration();
    GlobalGalleryLoaded::Changes changes;
    changes.activeFilter = filter;
    changes.isNextPageLoading = false; // the old list's next page is dropped
    if (m_state.loaded.useSkeleton) {
        resetMonths();
        changes.items = GalleryTree{};
        changes.undatedNextPage = 1;
        changes.undatedReachedMax = false;
        changes.isUndatedLoading = false;
    }
    update(changes);
    runFilter(generation, filter, hiddenChanged);
}

QCoro::Task<void> GlobalGalleryBloc::runFilter(quint64 generation, GalleryFilterModel filter,
                                               bool hiddenChanged) {
    QPointer<GlobalGalleryBloc> self(this);
    Q_UNUSED(filter);
    if (hiddenChanged) {
        // The new totals are awaited before the gallery reloads. If another load begins in the
        // meantime, that one fetches the items and this coroutine stops.
        auto task = runStatisticsRefresh(generation);
        co_await task;
        if (!self || !isCurrent(generation))
            co_return;
    }
    if (m_state.loaded.useSkeleton)
        loadSkeleton();
    else
        initialLoad(m_state.loaded.mediaType);
}

// Reloads both totals without touching the loading flags or reporting failures. A total that could
// not be fetched keeps its earlier value.
QCoro::Task<void> GlobalGalleryBloc::runStatisticsRefresh(quint64 generation) {
    Q_UNUSED(generation);
    QPointer<GlobalGalleryBloc> self(this);
    auto statistics = m_deps.statistics;
    const std::optional<qint64> family = m_familyId;
    const bool includeHidden = m_state.loaded.activeFilter.includeHidden;
    const GalleryStatisticsParams allParams{false, includeHidden, family};
    const GalleryStatisticsParams mineParams{true, includeHidden, family};
    auto allTask = (*statistics)(allParams);
    const Result<GalleryStatisticsEntity> all = co_await allTask;
    if (!self || m_closed)
        co_return;
    auto mineTask = (*statistics)(mineParams);
    const Result<GalleryStatisticsEntity> mine = co_await mineTask;
    // Totals of this space and hidden-files choice apply even when another load began meanwhile.
    if (!self || !statisticsStillApply(family, includeHidden))
        co_return;
    GlobalGalleryLoaded::Changes changes;
    if (all.ok())
        changes.statistics = all.value();
    if (mine.ok())
        changes.myStatistics = mine.value();
    update(changes);
}

void GlobalGalleryBloc::reloadCategories() {
    runCategories(m_generation, m_state.isLoaded() ? m_state.loaded.mediaType : GalleryMediaType::all);
}

QCoro::Task<void> GlobalGalleryBloc::runCategories(quint64 generation, GalleryMediaType mediaType) {
    Q_UNUSED(generation);
    QPointer<GlobalGalleryBloc> self(this);
    auto load = m_deps.categories;
    if (!load)
        co_return;
    const std::optional<qint64> family = m_familyId;
    // The parameters record the space and media type at the time of the request. Both are compared
    // with the current ones when the tree arrives, which makes the generation unnecessary here.
    const RefreshUsedCategoriesParams params{family, galleryMediaTypeNumber(mediaType)};
    auto task = (*load)(params);
    const QList<GalleryCategoryEntity> tree = co_await task;
    // Categories of another space or media type are not this gallery's any more.
    if (!self || m_closed || !m_state.isLoaded() || family != m_familyId ||
        mediaType != m_state.loaded.mediaType)
        co_return;
    // An empty tree is ignored, so the categories already shown stay in place.
    if (tree.isEmpty())
        co_return;
    GlobalGalleryLoaded::Changes changes;
    changes.categories = tree;
    update(changes);
}

// ---- waiters ----

QCoro::Task<void> GlobalGalleryBloc::loadNextPageAndWait() {
    if (m_closed || !m_state.isLoaded() || m_state.loaded.hasReachedMax)
        co_return;
    // Callers share one waiter per page. It must exist before loadNextPage runs, because
    // runNextPage takes its copy at the start.
    if (!m_nextPageWaiter)
        m_nextPageWaiter = std::make_shared<GalleryWaiter>();
    // The local copy keeps the waiter alive after releaseNextPage has cleared the member.
    auto waiter = m_nextPageWaiter;
    if (!m_state.loaded.isNextPageLoading)
        loadNextPage();
    co_await GalleryWaiter::wait(waiter);
}

QCoro::Task<void> GlobalGalleryBloc::loadNextUndatedAndWait() {
    if (m_closed || !m_state.isLoaded() || m_state.loaded.undatedReachedMax)
        co_return;
    // These are the conditions under which loadUndated would load nothing, so no waiter is created
    // for them.
    const auto range = filterRange();
    if (range.first || range.second || m_state.loaded.activeFilter.stackId)
        co_return;
    if (!m_undatedWaiter)
        m_undatedWaiter = std::make_shared<GalleryWaiter>();
    auto waiter = m_undatedWaiter;
    if (!m_state.loaded.isUndatedLoading)
        loadUndated();
    co_await GalleryWaiter::wait(waiter);
}

// The arguments are taken by value because a coroutine's references could dangle once it is
// suspended. Note the order: the key stands between the two dates, unlike in loadRange.
QCoro::Task<void> GlobalGalleryBloc::loadRangeAndWait(QDateTime from, QString monthKey, QDateTime to) {
    if (m_closed || m_loadedMonths.contains(monthKey))
        co_return;
    auto waiter = std::make_shared<GalleryWaiter>();
    // Registered before loadRange, which may release the month at once, for example when it lies
    // outside the filter. The wait therefore relies on an already released waiter returning
    // immediately. Registration also keeps a queued month from being dropped by
    // requestVisibleMonths.
    m_rangeWaiters[monthKey].append(waiter);
    loadRange(from, to, monthKey);
    co_await GalleryWaiter::wait(waiter);
}

void GlobalGalleryBloc::releaseMonth(const QString& key) {
    // The list is taken out of the map before anyone is released, so a resumed caller that asks
    // for the month again registers in a fresh list.
    const QList<std::shared_ptr<GalleryWaiter>> waiters = m_rangeWaiters.take(key);
    for (const auto& waiter : waiters)
        waiter->release();
}

void GlobalGalleryBloc::releaseNextPage() {
    // The member is cleared before the release, so a caller that resumes and asks for another page
    // gets a new waiter. releaseUndated works the same way.
    if (auto waiter = std::exchange(m_nextPageWaiter, nullptr))
        waiter->release();
}

void GlobalGalleryBloc::releaseUndated() {
    if (auto waiter = std::exchange(m_undatedWaiter, nullptr))
        waiter->release();
}

void GlobalGalleryBloc::close() {
    if (m_closed)
        return;
    // Set first, so that callers resumed by the releases below cannot start new loads or change
    // the state.
    m_closed = true;
    releaseNextPage();
    releaseUndated();
    // The keys are copied because releaseMonth removes entries from the map during the loop.
    const QStringList keys = m_rangeWaiters.keys();
    for (const QString& key : keys)
        releaseMonth(key);
    m_monthQueue.clear();
}
