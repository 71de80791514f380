/*
 * Drives a screen that orders an archive of a personal or family scope, watches the order's
 * progress and downloads the finished parts. Handlers copy m_state, change the copy and pass it to
 * emitState(), which refreshes the row models before it notifies. Loads, orders and downloads
 * suspend, so other events can overtake them: m_packageSeq exposes outdated package answers, while
 * m_shownDownload and m_choosingDownload tell which download the screen shows and which one has
 * its place dialog open. Package answers start or stop polling through decidePolling().
 */
#include "presentation/archive_export/archive_export_bloc.h"

#include "core/design/form_validators.h"
#include "core/di/service_locator.h"
#include "core/services/app_logger.h"
#include "core/services/clock.h"
#include "core/services/snackbar_service.h"
#include "domain/families/families_usecases.h"
#include "core/widgets/variant_rows_model.h"

#include <algorithm>

namespace {
// A family is keyed by its id, so id 7 gives "family:7"; a scope without a family id uses its wire
// kind.
QString scopeKey(const ExportScope& scope) {
    return scope.familyId ? QStringLiteral("family:%1").arg(*scope.familyId) : scope.wireKind();
}
} // namespace

// The logger, timers, clock and snackbar are tested before use and may be null; the usecases and
// the download service are called unchecked and must be set.
ArchiveExportBlocDeps ArchiveExportBlocDeps::fromLocator() {
    auto& s = sl();
    ArchiveExportBlocDeps d;
    d.getExport = s.get<GetExportUsecase>();
    d.requestExport = s.get<RequestExportUsecase>();
    d.fetchFamilies = s.get<FetchFamiliesUsecase>();
    d.downloads = s.get<IArchiveExportDownloadService>();
    d.logger = s.get<IAppLogger>();
    d.timers = s.get<ITimerScheduler>();
    d.clock = s.get<IClock>();
    d.snackbar = s.get<ISnackbarService>();
    return d;
}

ArchiveExportBloc::ArchiveExportBloc(ArchiveExportBlocDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_scopeRows(new VariantRowsModel({QStringLiteral("label"), QStringLiteral("selected")}, this))
    , m_chunkRows(new VariantRowsModel({QStringLiteral("bytes"), QStringLiteral("text"), QStringLiteral("selected")},
                                       this))
    , m_partRows(new VariantRowsModel(
          {QStringLiteral("number"), QStringLiteral("fileCount"), QStringLiteral("sizeText"),
           QStringLiteral("downloadsLeft"), QStringLiteral("downloadLimit"), QStringLiteral("expiresText"),
           QStringLiteral("downloading"), QStringLiteral("fraction"), QStringLiteral("canDownload")},
          this)) {}

ArchiveExportBloc::~ArchiveExportBloc() {
    close();
}

void ArchiveExportBloc::close() {
    // The timer goes first; m_closed then keeps startPolling() and emitState() from acting on a
    // late answer. A download under way isn't cancelled.
    stopPolling();
    m_closed = true;
}

void ArchiveExportBloc::setDialogContext(QObject* context) {
    if (m_dialogContext == context)
        return;
    m_dialogContext = context;
    emit dialogContextChanged();
}

void ArchiveExportBloc::showNotice(const QString& text) {
    if (m_deps.snackbar && !text.isEmpty())
        m_deps.snackbar->showSnackbar(text);
}

QString ArchiveExportBloc::statusName() const {
    return m_state.status == ArchiveExportStatus::ready ? QStringLiteral("ready") : QStringLiteral("loading");
}

QObject* ArchiveExportBloc::scopesModel() const {
    return m_scopeRows;
}
QObject* ArchiveExportBloc::chunksModel() const {
    return m_chunkRows;
}
QObject* ArchiveExportBloc::partsModel() const {
    return m_partRows;
}

QString ArchiveExportBloc::exportStatusText() const {
    return m_state.exportJob ? exportStatusName(m_state.exportJob->status) : QString();
}

QString ArchiveExportBloc::downloadFailureName() const {
    return m_state.downloadFailure ? archiveExportDownloadFailureName(*m_state.downloadFailure) : QString();
}

void ArchiveExportBloc::emitState(ArchiveExportState next) {
    if (m_closed || next == m_state)
        return;
    m_state = std::move(next);
    // The rows come first, so a listener to stateChanged() finds the models in step with the
    // state.
    updateRows();
    emit stateChanged();
}

void ArchiveExportBloc::updateRows() {
    QList<QVariantMap> scopes;
    for (const ExportScope& scope : m_state.scopes)
        scopes.append({{QStringLiteral("key"), scopeKey(scope)},
                       {QStringLiteral("label"), scope.label},
                       {QStringLiteral("selected"), m_state.selectedScope && m_state.selectedScope->sameAs(scope)}});
    m_scopeRows->setRows(std::move(scopes));

    // Sizes go to QML as double, the number type of JavaScript, which is exact up to 2^53;
    // selectChunk() turns them back into qint64.
    QList<QVariantMap> chunks;
    for (const qint64 bytes : m_state.chunkChoices)
        chunks.append({{QStringLiteral("key"), QString::number(bytes)},
                       {QStringLiteral("bytes"), double(bytes)},
                       {QStringLiteral("text"), archiveExportChunkText(bytes)},
                       {QStringLiteral("selected"), m_state.selectedChunk == bytes}});
    m_chunkRows->setRows(std::move(chunks));

    QList<QVariantMap> parts;
    // Parts are listed only for a finished export; otherwise the model becomes empty.
    if (m_state.exportJob && m_state.exportJob->status == ExportStatus::done) {
        const ExportEntity& job = *m_state.exportJob;
        const QString expires = job.expiresAt ? archiveExportExpiryText(*job.expiresAt) : QString();
        for (const ExportPartEntity& part : job.parts) {
            const bool downloading = m_state.download && m_state.download->partNumber == part.partNumber;
            // A part that isn't downloading and one whose fraction isn't known yet both get -1;
            // the "downloading" value tells them apart.
            const double fraction =
                downloading && m_state.download->fraction ? *m_state.download->fraction : -1.0;
            // One download at a time: canDownload is false for every part while a download is
            // shown or a place dialog is open, and handleDownload() tests both again.
            parts.append({{QStringLiteral("key"), QString::number(part.partNumber)},
                          {QStringLiteral("number"), double(part.partNumber)},
                          {QStringLiteral("fileCount"), double(part.fileCount)},
                          {QStringLiteral("sizeText"), ByteFormat::autoFormat(part.sizeBytes)},
                          {QStringLiteral("downloadsLeft"), double(part.downloadsLeft)},
                          {QStringLiteral("downloadLimit"), double(part.downloadLimit)},
                          {QStringLiteral("expiresText"), expires},
                          {QStringLiteral("downloading"), downloading},
                          {QStringLiteral("fraction"), fraction},
                          {QStringLiteral("canDownload"),
                           part.isDownloadable() && !m_state.download && !m_state.choosingPlace}});
        }
    }
    m_partRows->setRows(std::move(parts));
}

// Changes only the copy, which the caller must still emit. Clearing downloadFailure keeps an older
// download error from standing beside this message, and the tick marks a repeat of the same
// message as a new event.
void ArchiveExportBloc::fail(ArchiveExportState& next, const QString& message) {
    next.errorMessage = message;
    next.downloadFailure.reset();
    next.errorTick += 1;
}

QCoro::Task<void> ArchiveExportBloc::handleLoad(QString personalLabel) {
    // The bloc may be destroyed during a co_await, so self has to be tested before any member is
    // read, m_closed included.
    QPointer<ArchiveExportBloc> self(this);
    ArchiveExportState loading = m_state;
    loading.status = ArchiveExportStatus::loading;
    emitState(std::move(loading));

    QList<ExportScope> scopes{ExportScope::personal(personalLabel)};
    // The local copy of the pointer holds the usecase during the wait, even if the bloc goes and
    // takes m_deps with it.
    auto fetchFamilies = m_deps.fetchFamilies;
    auto fetching = (*fetchFamilies)();
    const Result<QList<FamilyEntity>> families = co_await std::move(fetching);
    if (!self || m_closed)
        co_return;
    // A failure here isn't fatal: the personal scope remains usable and the error is only logged.
    if (families.ok()) {
        for (const FamilyEntity& family : families.value())
            scopes.append(ExportScope::family(family.id, family.name));
    } else if (m_deps.logger) {
        m_deps.logger->info(QStringLiteral("export families failed: ") + families.failure().message);
    }

    // Copied afresh from m_state, since other events may have changed it during the wait.
    ArchiveExportState ready = m_state;
    ready.status = ArchiveExportStatus::ready;
    ready.scopes = scopes;
    // The list holds at least the personal scope, so constFirst() is valid; loading again also
    // returns the selection to it.
    ready.selectedScope = scopes.constFirst();
    ready.packageLoading = true;
    emitState(std::move(ready));
    auto loadingPackage = loadPackage(scopes.constFirst(), false);
    co_await std::move(loadingPackage);
}

QCoro::Task<void> ArchiveExportBloc::loadPackage(ExportScope scope, bool fromPolling) {
    QPointer<ArchiveExportBloc> self(this);
    // Each load takes a new number, so of two that overlap only the later may write its answer:
    // load 4 finds m_packageSeq at 5 and stops.
    const quint64 seq = ++m_packageSeq;
    auto getExport = m_deps.getExport;
    auto reading = (*getExport)(scope);
    const Result<ExportPackage> package = co_await std::move(reading);
    if (!self || m_closed)
        co_return;
    // Another scope chosen meanwhile, or a later load or order: this answer is stale.
    if (!m_state.selectedScope || !m_state.selectedScope->sameAs(scope) || seq != m_packageSeq)
        co_return;
    ArchiveExportState next = m_state;
    next.packageLoading = false;
    // A failed read leaves the known export and a running poll as they are, so a later tick can
    // try again.
    if (!package.ok()) {
        fail(next, package.failure().message);
        emitState(std::move(next));
        co_return;
    }
    const ExportPackage& value = package.value();
    next.exportJob = value.exportJob;
    // An answer without choices keeps the earlier ones. The first choice becomes the default only
    // while nothing is selected, so a poll doesn't override the user's pick.
    if (!value.chunkChoices.isEmpty())
        next.chunkChoices = value.chunkChoices;
    if (!next.selectedChunk && !value.chunkChoices.isEmpty())
        next.selectedChunk = value.chunkChoices.constFirst();
    emitState(std::move(next));
    // A poll's own answer may stop polling but not start it; otherwise one that arrives after the
    // run reached its limit would begin another run.
    decidePolling(value.exportJob, !fromPolling);
}

void ArchiveExportBloc::decidePolling(const std::optional<ExportEntity>& exportJob, bool mayStart) {
    if (exportJob && exportJob->isInProgress()) {
        if (mayStart)
            startPolling();
    } else {
        stopPolling();
    }
}

void ArchiveExportBloc::startPolling() {
    // A non-zero handle means a run is going, so a refresh neither adds a second timer nor resets
    // the tick count.
    if (m_closed || m_pollTimer || !m_deps.timers)
        return;
    m_pollTicks = 0;
    QPointer<ArchiveExportBloc> self(this);
    m_pollTimer = m_deps.timers->periodic(kPollIntervalMs, [self] {
        if (self)
            self->onPollTick();
    });
}

void ArchiveExportBloc::stopPolling() {
    if (m_pollTimer && m_deps.timers)
        m_deps.timers->cancel(m_pollTimer);
    // Zero stands for no timer and lets startPolling() begin a new run.
    m_pollTimer = 0;
}

void ArchiveExportBloc::onPollTick() {
    m_pollTicks += 1;
    // The tick after the last allowed refresh only ends the run: with a limit of 3, ticks 1 to 3
    // load and tick 4 cancels the timer.
    if (m_pollTicks > kRefreshesPerRun) {
        stopPolling();
        return;
    }
    if (m_closed || !m_state.selectedScope)
        return;
    QCoro::connect(loadPackage(*m_state.selectedScope, true), this, [] {});
}

QCoro::Task<void> ArchiveExportBloc::handleRefresh() {
    if (m_closed || !m_state.selectedScope)
        co_return;
    // Passing false for fromPolling lets a refresh start a new polling run after the previous one
    // hit its limit.
    auto loading = loadPackage(*m_state.selectedScope, false);
    co_await std::move(loading);
}

QCoro::Task<void> ArchiveExportBloc::handleScopeSelected(ExportScope scope) {
    // Choosing the current scope again does nothing, so the shown export isn't cleared and polling
    // isn't interrupted.
    if (m_closed || (m_state.selectedScope && m_state.selectedScope->sameAs(scope)))
        co_return;
    // The run belongs to the old scope; loadPackage() starts another if the new scope's export is
    // in progress.
    stopPolling();
    // The download under way goes on by itself; this screen no longer shows it.
    m_shownDownload = 0;
    ArchiveExportState next = m_state;
    next.selectedScope = scope;
    next.packageLoading = true;
    // The old export goes before the new one is read, or its parts could be downloaded under the
    // new scope's file name. choosingPlace stays as it is, because a dialog may still be open;
    // endChoosing() settles it.
    next.exportJob.reset();
    next.download.reset();
    emitState(std::move(next));
    auto loading = loadPackage(scope, false);
    co_await std::move(loading);
}

void ArchiveExportBloc::selectScopeAt(int index) {
    // An index outside the list, such as -1 for no selection, is ignored.
    if (index >= 0 && index < m_state.scopes.size())
        selectScope(m_state.scopes.at(index));
}

void ArchiveExportBloc::selectChunk(double bytes) {
    ArchiveExportState next = m_state;
    next.selectedChunk = qint64(bytes);
    emitState(std::move(next));
}

QCoro::Task<void> ArchiveExportBloc::handleStart() {
    // While the package loads the screen cannot know whether an export would be replaced (and ask).
    if (m_closed || !canStart())
        co_return;
    QPointer<ArchiveExportBloc> self(this);
    stopPolling();
    // Both optionals are dereferenced unchecked, so canStart() must hold only when a scope and a
    // chunk size are selected.
    const ExportScope scope = *m_state.selectedScope;
    RequestExportParams params{scope, *m_state.selectedChunk};
    ArchiveExportState requesting = m_state;
    requesting.requesting = true;
    emitState(std::move(requesting));
    ++m_packageSeq; // what is being read now may predate the order
    auto requestExport = m_deps.requestExport;
    auto ordering = (*requestExport)(std::move(params));
    const Result<ExportPackage> answer = co_await std::move(ordering);
    if (!self || m_closed)
        co_return;
    // requesting is cleared ahead of the branches, so a failure, a changed scope and a success all
    // end it.
    ArchiveExportState next = m_state;
    next.requesting = false;
    if (!answer.ok()) {
        fail(next, answer.failure().message);
        emitState(std::move(next));
        co_return;
    }
    // Ordered for a scope the user has left: the next load of that scope shows it.
    if (!m_state.selectedScope || !m_state.selectedScope->sameAs(scope)) {
        emitState(std::move(next));
        co_return;
    }
    // The first increase outdates loads begun before the order, this one those begun while it was
    // under way: if the first gave 7 and a load took 8, that load now finds 9 and stops.
    ++m_packageSeq;
    // A load of this scope begun meanwhile is outdated by this answer: it stands for it.
    next.packageLoading = false;
    next.exportJob = answer.value().exportJob;
    if (!answer.value().chunkChoices.isEmpty())
        next.chunkChoices = answer.value().chunkChoices;
    emitState(std::move(next));
    decidePolling(answer.value().exportJob, true);
}

// Called both when a place is chosen and when the download ends. It returns true only for the
// download that owns the open dialog, so an older one can't clear choosingPlace for a later one.
bool ArchiveExportBloc::endChoosing(quint64 download) {
    if (m_choosingDownload != download)
        return false;
    m_choosingDownload = 0;
    return true;
}

void ArchiveExportBloc::downloadPart(double partNumber) {
    if (!m_state.exportJob)
        return;
    // A number that matches no part of the current export does nothing.
    for (const ExportPartEntity& part : m_state.exportJob->parts)
        if (part.partNumber == qint64(partNumber)) {
            requestDownload(part);
            return;
        }
}

void ArchiveExportBloc::progressed(qint64 partNumber, double fraction) {
    if (!m_state.download || m_state.download->partNumber != partNumber)
        return;
    ArchiveExportState next = m_state;
    // More bytes than announced, say 120 of 100, would give 1.2 and are shown as 1.0.
    next.download->fraction = std::clamp(fraction, 0.0, 1.0);
    emitState(std::move(next));
}

QCoro::Task<void> ArchiveExportBloc::handleDownload(ExportPartEntity part) {
    if (m_closed || m_state.download || m_state.choosingPlace || !part.downloadUrl || part.downloadUrl->isEmpty())
        co_return;
    QPointer<ArchiveExportBloc> self(this);
    // The id tells this download from later ones. A scope change zeroes m_shownDownload but not
    // m_choosingDownload, so the screen can let go of a download whose dialog is still open.
    const quint64 id = ++m_downloadSeq;
    m_shownDownload = id;
    const qint64 number = part.partNumber;
    const QString fileName = archiveExportPartFileName(m_state.selectedScope, number);
    m_choosingDownload = id;
    ArchiveExportState choosing = m_state;
    choosing.choosingPlace = true;
    emitState(std::move(choosing));
    // The part shows as downloading from the moment its place is chosen, not while the dialog is open.
    IArchiveExportDownloadService::Placed placed = [self, id, number] {
        if (!self || self->m_closed)
            return;
        ArchiveExportState started = self->m_state;
        // The two ids are tested separately: after a scope change the dialog flag must still fall,
        // but the part must not appear as downloading.
        if (self->endChoosing(id))
            started.choosingPlace = false;
        if (self->m_shownDownload == id)
            started.download = ArchiveExportDownloadProgress{number, std::nullopt};
        self->emitState(std::move(started));
    };

    // At most ten reports a second reach the state: one that comes sooner waits for the rest of the
    // tenth (a later one takes its place); the last one comes at once.
    struct Pace {
        std::optional<qint64> shownAt;
        std::optional<double> waiting;
        ITimerScheduler::Handle timer = 0;
    };
    // Shared by the progress callback and its timer, so neither depends on the coroutine frame.
    auto pace = std::make_shared<Pace>();
    auto clock = m_deps.clock;
    auto timers = m_deps.timers;
    IArchiveExportDownloadService::Progress progress = [self, id, number, clock, timers, pace](qint64 received,
                                                                                               qint64 total) {
        // Without a known total there is no fraction to compute, and the row stays at -1. The id
        // test is needed because progressed() compares only part numbers, and part 1 of another
        // scope may be on screen by now.
        if (!self || self->m_closed || total <= 0 || self->m_shownDownload != id)
            return;
        const double fraction = double(received) / double(total);
        const qint64 now = clock ? clock->nowMs() : 0;
        // Shown at once are the first report, the last, one that comes after a full interval, and
        // all of them when there is no timer to delay them.
        if (received >= total || !pace->shownAt || now - *pace->shownAt >= kProgressIntervalMs || !timers) {
            // A value still waiting is older than this one; its timer would move the progress
            // back.
            if (pace->timer && timers)
                timers->cancel(pace->timer);
            pace->timer = 0;
            pace->waiting.reset();
            pace->shownAt = now;
            self->progressed(number, fraction);
            return;
        }
        pace->waiting = fraction;
        if (pace->timer)
            return;
        // With an interval of 100 ms, a report 30 ms after the last one shown waits another 70 ms;
        // those arriving meanwhile only replace the waiting value.
        pace->timer = timers->singleShot(kProgressIntervalMs - (now - *pace->shownAt), [self, id, number, clock, pace] {
            pace->timer = 0;
            if (!self || self->m_closed || self->m_shownDownload != id || !pace->waiting)
                return;
            pace->shownAt = clock ? clock->nowMs() : 0;
            const double waiting = *pace->waiting;
            pace->waiting.reset();
            self->progressed(number, waiting);
        });
    };

    // Copied out of m_deps because the catch block may log after the bloc is gone.
    auto downloads = m_deps.downloads;
    auto logger = m_deps.logger;
    ArchiveExportDownloadOutcome outcome;
    bool crashed = false;
    try {
        auto saving = downloads->downloadPart(m_dialogContext, *part.downloadUrl, fileName, std::move(placed),
                                              std::move(progress));
        outcome = co_await std::move(saving);
    } catch (...) {
        // Only noted here, since the clearing below must run for an exception too; a choosingPlace
        // or download left set would block further downloads.
        crashed = true;
        if (logger)
            logger->exception(describeException(std::current_exception()), {},
                              QStringLiteral("archive export download failed"));
    }
    // Closed meanwhile: the part was saved (or not) in the background, without a message.
    if (!self || m_closed)
        co_return;
    ArchiveExportState next = m_state;
    if (endChoosing(id)) // a dismissed or refused dialog never reported a place
        next.choosingPlace = false;
    // A scope change meanwhile took this download off the screen; its outcome is still reported.
    if (m_shownDownload == id) {
        m_shownDownload = 0;
        next.download.reset();
    }
    if (crashed) {
        next.downloadFailure = ArchiveExportDownloadFailure::failed;
        next.errorTick += 1;
        emitState(std::move(next));
        co_return;
    }
    // An empty outcome means the part was saved.
    if (!outcome) {
        next.savedTick += 1;
        emitState(std::move(next));
        refresh();
        co_return;
    }
    // Cancelling is the user's own choice, so the flags fall without an error tick or a refresh.
    if (outcome->reason == ArchiveExportDownloadFailure::cancelled) {
        emitState(std::move(next));
        co_return;
    }
    next.downloadFailure = outcome->reason;
    next.errorTick += 1;
    // Emitted before refresh(): next was copied earlier and, if emitted afterwards, could
    // overwrite what the reload had written.
    emitState(std::move(next));
    refresh();
}
