/*
 * Pages through the trash and runs the changes on it: restoring or purging the selection, emptying
 * it, and restoring quarantined files of a period. The work is done in coroutines that copy
 * m_state, edit the copy and pass it to emitState, which updates the list model and signals. After
 * each await they check that the object still lives and read m_state afresh, since other handlers
 * may have changed it. isMutating lets one change run at a time, and m_listVersion shows a page in
 * flight that the list has moved, so that page is asked again.
 */
#include "presentation/trash/trash_bloc.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "core/services/timer_scheduler.h"
#include "domain/sync/sync_usecases.h"
#include "l10n/app_localizations.h"
#include "presentation/media_viewer/media_viewer_opener.h"
#include "presentation/workspace/family_id_value.h"

#include <QPointer>
#include <QSet>

namespace {
// Keeps the use case alive until the engine is done; nobody waits for it.
QCoro::Task<void> reconcileInBackground(std::shared_ptr<ReconcileSyncedMediaUsecase> usecase,
                                        QList<qint64> ids, bool fullPass) {
    auto task = usecase->call(std::move(ids), fullPass);
    co_await std::move(task);
}

QList<qint64> idsOf(const MediaFileList& files) {
    QList<qint64> ids;
    ids.reserve(files.size());
    for (const MediaFilePtr& file : files)
        ids.append(file->id);
    return ids;
}
} // namespace

TrashBlocDeps TrashBlocDeps::fromLocator() {
    auto& s = sl();
    TrashBlocDeps d;
    d.getTrash = s.get<GetTrashUsecase>();
    d.restore = s.get<RestoreMediaUsecase>();
    d.purge = s.get<PurgeMediaUsecase>();
    d.empty = s.get<EmptyTrashUsecase>();
    d.quarantineCheck = s.get<QuarantineRestoreCheckUsecase>();
    d.quarantineRestore = s.get<QuarantineRestoreUsecase>();
    auto reconcile = s.get<ReconcileSyncedMediaUsecase>();
    d.reconcile = [reconcile](QList<qint64> ids, bool fullPass) {
        // The task hangs on the application object and not on a bloc, so it goes on after the page
        // is closed.
        QCoro::connect(reconcileInBackground(reconcile, std::move(ids), fullPass), qApp, [] {});
    };
    d.timers = s.get<ITimerScheduler>();
    d.clock = [] { return QDateTime::currentDateTime(); };
    d.snackbar = s.get<ISnackbarService>();
    d.openPreview = [](MediaFileList files, int index) {
        MediaViewerOpener::create(nullptr, nullptr)->openReadOnly(std::move(files), index);
    };
    return d;
}

TrashBloc::TrashBloc(QObject* parent)
    : TrashBloc(std::nullopt, TrashBlocDeps::fromLocator(), parent) {}

TrashBloc::TrashBloc(std::optional<qint64> familyId, TrashBlocDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_familyId(familyId)
    , m_retryPause(m_deps.timers, [this] { askForNextPageIfInView(); }) {}

void TrashBloc::setFamilyIdValue(const QVariant& value) {
    const std::optional<qint64> id = familyIdFromValue(value);
    // Nothing is reloaded here: the new id counts from the next request on, and the files already
    // listed stay until then.
    if (id == m_familyId)
        return;
    m_familyId = id;
    emit familyIdChanged();
}

QString TrashBloc::statusName() const {
    switch (m_state.status) {
    case TrashStatus::loading:
        return QStringLiteral("loading");
    case TrashStatus::loaded:
        return QStringLiteral("loaded");
    case TrashStatus::failure:
        return QStringLiteral("failure");
    }
    return {};
}

void TrashBloc::emitState(TrashState next) {
    if (next == m_state)
        return;
    m_state = std::move(next);
    // The model is brought in line before the signal, so whoever reacts to stateChanged finds rows
    // and selection that match the state.
    m_model.sync(m_state.files);
    m_model.setSelected(QSet<qint64>(m_state.selectedIds.begin(), m_state.selectedIds.end()));
    emit stateChanged();
}

// The counter moves with each message, so two equal texts in a row can still be told apart.
void TrashBloc::withMessage(TrashState& state, const QString& text) {
    state.message = text;
    state.messageSeq += 1;
}

void TrashBloc::showNotice(const QString& text) {
    if (m_deps.snackbar && !text.isEmpty())
        m_deps.snackbar->showSnackbar(text);
}

QCoro::Task<void> TrashBloc::handleLoad() {
    QPointer<TrashBloc> self(this);
    TrashState loading = m_state;
    loading.status = TrashStatus::loading;
    loading.errorMessage.clear();
    emitState(std::move(loading));
    auto usecase = m_deps.getTrash;
    GetTrashParams params{kPageSize, 0, m_familyId};
    auto resultTask = (*usecase)(std::move(params));
    const Result<MediaTrashEntity> result = co_await std::move(resultTask);
    if (!self)
        co_return;
    TrashState next = m_state;
    if (result.ok()) {
        const MediaTrashEntity& page = result.value();
        next.status = TrashStatus::loaded;
        next.files = page.files;
        next.total = page.total;
        next.offset = page.files.size();
        // With 30 files held of a total of 75, the next page starts at 30 and more remain; once
        // both numbers are equal, paging stops.
        next.hasMore = next.offset < page.total;
        next.retentionDays = page.retentionDays;
        next.autoPurgeEnabled = page.autoPurgeEnabled;
        next.selectedIds.clear();
    } else {
        // Files from an earlier load stay in the state, because next is a copy of it and only the
        // status and the messages change.
        next.status = TrashStatus::failure;
        next.errorMessage = result.failure().message;
        withMessage(next, result.failure().message);
    }
    emitState(std::move(next));
    // A short first page may leave the end of the list in view, and then no further scrolling
    // would ask for the second one. After a failure the status check makes this call do nothing.
    askForNextPageIfInView();
}

QCoro::Task<void> TrashBloc::handleLoadMore() {
    // One page at a time: two requests from the same offset would bring the same files twice.
    if (!m_state.hasMore || m_state.isLoadingMore)
        co_return;
    QPointer<TrashBloc> self(this);
    TrashState busy = m_state;
    busy.isLoadingMore = true;
    emitState(std::move(busy));
    // Remembered before the wait and compared after it, to notice a change of the list in between.
    const quint64 version = m_listVersion;
    auto usecase = m_deps.getTrash;
    GetTrashParams params{kPageSize, m_state.offset, m_familyId};
    auto resultTask = (*usecase)(std::move(params));
    const Result<MediaTrashEntity> result = co_await std::move(resultTask);
    if (!self)
        co_return;
    TrashState next = m_state;
    next.isLoadingMore = false;
    if (!result.ok()) {
        // hasMore and the offset stay as they were, so the same page can be asked again; until
        // m_retryPause stops waiting, askForNextPageIfInView holds back.
        next.errorMessage = result.failure().message;
        emitState(std::move(next));
        m_retryPause.failed();
        co_return;
    }
    m_retryPause.succeeded();
    if (version != m_listVersion || m_state.isMutating) {
        // Files left the list (or may be leaving it) while this page was on its way: its offset is
        // stale, so it would skip some files and repeat others. Ask again from where the list
        // stands once the change is done.
        emitState(std::move(next));
        // While a change still runs, the request is left to finishMutation; if the change is
        // already over, the page can be asked at once.
        if (m_state.isMutating)
            m_pageAfterMutation = true;
        else
            loadMore();
        co_return;
    }
    // The server's list may have shifted between pages, so files already held are skipped. With
    // ids 4 and 7 held and a page of 7 and 9, only 9 is appended and the offset becomes 3.
    QSet<qint64> loaded;
    for (const MediaFilePtr& file : std::as_const(next.files))
        loaded.insert(file->id);
    for (const MediaFilePtr& file : result.value().files)
        if (!loaded.contains(file->id)) {
            loaded.insert(file->id);
            next.files.append(file);
        }
    next.total = result.value().total;
    next.offset = next.files.size();
    next.hasMore = next.offset < next.total;
    emitState(std::move(next));
    askForNextPageIfInView();
}

// Callers check isMutating first and must end with finishMutation on every path where the object
// still lives, or the trash stays locked for further changes.
void TrashBloc::beginMutation() {
    TrashState busy = m_state;
    busy.isMutating = true;
    ++m_listVersion; // a page on its way is stale and asked again
    emitState(std::move(busy));
}

// The state is stored first, so a postponed page is asked from the offset the list has after the
// change. Callers pass a state with isMutating already cleared.
void TrashBloc::finishMutation(TrashState next) {
    emitState(std::move(next));
    if (m_pageAfterMutation) {
        m_pageAfterMutation = false;
        loadMore();
    }
}

void TrashBloc::setEndInView(bool inView) {
    m_endInView = inView;
    askForNextPageIfInView();
}

void TrashBloc::askForNextPageIfInView() {
    // Called after each event that could allow another page: a load, an appended page, the end
    // coming into view, or the retry pause. The conditions are therefore checked here and not by
    // the callers.
    if (!m_endInView || m_retryPause.waiting() || m_state.status != TrashStatus::loaded)
        return;
    loadMore();
}

void TrashBloc::toggleSelected(qint64 mediaId) {
    TrashState next = m_state;
    // removeOne returns false when the id was not selected, and only then is it added.
    if (!next.selectedIds.removeOne(mediaId))
        next.selectedIds.append(mediaId);
    emitState(std::move(next));
}

void TrashBloc::clearSelection() {
    TrashState next = m_state;
    next.selectedIds.clear();
    emitState(std::move(next));
}

QCoro::Task<void> TrashBloc::handleRestoreSelected(QString success, QString error) {
    return handleRemoveSelected(Removal::restore, std::move(success), std::move(error));
}

QCoro::Task<void> TrashBloc::handlePurgeSelected(QString success, QString error) {
    return handleRemoveSelected(Removal::purge, std::move(success), std::move(error));
}

QCoro::Task<void> TrashBloc::handleRemoveSelected(Removal kind, QString success, QString error) {
    if (m_state.selectedIds.isEmpty() || m_state.isMutating)
        co_return;
    QPointer<TrashBloc> self(this);
    // The selection can change while the request is away, so the ids sent are kept and the same
    // ones are taken off the list afterwards.
    const QList<qint64> ids = m_state.selectedIds;
    beginMutation();
    RestoreMediaParams params{ids, m_familyId};
    auto restore = m_deps.restore;
    auto purge = m_deps.purge;
    auto task = kind == Removal::restore ? (*restore)(std::move(params)) : (*purge)(std::move(params));
    const Result<MediaBatchResultEntity> result = co_await std::move(task);
    if (!self)
        co_return;
    TrashState next = m_state;
    next.isMutating = false;
    if (!result.ok()) {
        // Files and selection stay untouched on failure, so the user can try again with the same
        // choice.
        withMessage(next, error);
        finishMutation(std::move(next));
        co_return;
    }
    // Only a purge is reconciled, and only for the ids it was asked to remove; the list update
    // below does not wait for it.
    if (kind == Removal::purge && m_deps.reconcile)
        m_deps.reconcile(ids, false);
    const QSet<qint64> gone(ids.begin(), ids.end());
    MediaFileList remaining;
    for (const MediaFilePtr& file : std::as_const(next.files))
        if (!gone.contains(file->id))
            remaining.append(file);
    next.files = remaining;
    // Clamped at zero: 50 files less 3 give 47, while a total of 2 less 3 ids gives 0 and not -1.
    next.total = qBound<qint64>(0, next.total - ids.size(), next.total);
    // The next page must start where the shortened list ends: with 30 files loaded and 3 gone, at
    // 27.
    next.offset = remaining.size();
    next.selectedIds.clear();
    if (kind == Removal::restore)
        next.restoredCount += 1;
    withMessage(next, success);
    // Raised a second time because a page asked during the change carries the number set by
    // beginMutation. If it arrives after isMutating is cleared, only this step marks it as stale.
    ++m_listVersion;
    finishMutation(std::move(next));
}

QCoro::Task<void> TrashBloc::handleEmpty(QString success, QString error) {
    if (m_state.isMutating)
        co_return;
    QPointer<TrashBloc> self(this);
    beginMutation();
    auto usecase = m_deps.empty;
    EmptyTrashParams params{m_familyId};
    auto resultTask = (*usecase)(std::move(params));
    const Result<MediaBatchResultEntity> result = co_await std::move(resultTask);
    if (!self)
        co_return;
    TrashState next = m_state;
    next.isMutating = false;
    if (!result.ok()) {
        withMessage(next, error);
        finishMutation(std::move(next));
        co_return;
    }
    // Must come before the files are cleared, as the ids are read from them. They cover just the
    // pages loaded so far, and the call also sets fullPass.
    if (m_deps.reconcile)
        m_deps.reconcile(idsOf(next.files), true);
    next.files.clear();
    next.total = 0;
    next.offset = 0;
    next.hasMore = false;
    next.selectedIds.clear();
    withMessage(next, success);
    ++m_listVersion;
    finishMutation(std::move(next));
}

// Two requests under one mutation: a check of whether the files fit and whether there are any,
// then the restore itself.
QCoro::Task<void> TrashBloc::handleQuarantineRestore(std::optional<qint64> since, QString success,
                                                     QString nothing, QuotaText quotaText) {
    if (m_state.isMutating)
        co_return;
    QPointer<TrashBloc> self(this);
    beginMutation();
    auto check = m_deps.quarantineCheck;
    QuarantineRestoreParams checkParams{since, m_familyId};
    auto checkedTask = (*check)(std::move(checkParams));
    const Result<QuarantineRestoreCheckEntity> checked = co_await std::move(checkedTask);
    if (!self)
        co_return;
    TrashState next = m_state;
    // This copy is stored only on the early exits below. When the restore goes ahead, m_state
    // keeps isMutating true, so no other change can start between the two requests.
    next.isMutating = false;
    if (!checked.ok()) {
        withMessage(next, checked.failure().message);
        finishMutation(std::move(next));
        co_return;
    }
    const QuarantineRestoreCheckEntity& answer = checked.value();
    // Tested before the file count, so a refusal for space is reported first. Without a quotaText
    // function the message is empty.
    if (!answer.canRestore) {
        withMessage(next, quotaText ? quotaText(answer.restoreBytes, answer.availableBytes) : QString());
        finishMutation(std::move(next));
        co_return;
    }
    if (answer.files == 0) {
        withMessage(next, nothing);
        finishMutation(std::move(next));
        co_return;
    }
    auto restore = m_deps.quarantineRestore;
    QuarantineRestoreParams params{since, m_familyId};
    auto restoredTask = (*restore)(std::move(params));
    const Result<MediaBatchResultEntity> restored = co_await std::move(restoredTask);
    if (!self)
        co_return;
    // Built again from m_state, because the copy made after the check may be outdated by now.
    next = m_state;
    next.isMutating = false;
    if (restored.ok()) {
        next.restoredCount += 1;
        withMessage(next, success);
    } else {
        withMessage(next, restored.failure().message);
    }
    finishMutation(std::move(next));
}

// The period is a position in TrashRestorePeriodX::all(), the same order periodLabels uses, so the
// index of a chosen label can be passed straight in. An index outside the list is ignored.
void TrashBloc::restoreDeleted(int period, const QString& success, const QString& nothing,
                               const QJSValue& quotaText) {
    const QList<TrashRestorePeriod> periods = TrashRestorePeriodX::all();
    if (period < 0 || period >= periods.size())
        return;
    const QDateTime now = m_deps.clock ? m_deps.clock() : QDateTime::currentDateTime();
    QJSValue text = quotaText;
    quarantineRestore(TrashRestorePeriodX::window(periods.at(period), now), success, nothing,
                      [text](qint64 needed, qint64 free) mutable {
                          if (!text.isCallable())
                              return QString();
                          // JavaScript numbers are doubles, so the byte counts are converted;
                          // whole numbers stay exact up to 2^53.
                          return text.call({QJSValue(double(needed)), QJSValue(double(free))}).toString();
                      });
}

// The index refers to the files loaded so far, and the whole loaded list goes along with it to the
// viewer.
void TrashBloc::openPreview(int index) {
    if (index < 0 || index >= m_state.files.size() || !m_deps.openPreview)
        return;
    m_deps.openPreview(m_state.files, index);
}

QStringList TrashBloc::periodLabels(QObject* l10n) const {
    QStringList labels;
    const auto* catalogue = qobject_cast<AppLocalizations*>(l10n);
    // A null object or one of another type gives an empty list.
    if (!catalogue)
        return labels;
    for (const TrashRestorePeriod period : TrashRestorePeriodX::all())
        labels.append(TrashRestorePeriodX::label(period, *catalogue));
    return labels;
}
