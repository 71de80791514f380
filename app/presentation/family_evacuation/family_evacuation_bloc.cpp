/*
 * Runs the page of a family being liquidated: it loads the detail and export plan, downloads the
 * plan's archives one after another and can cancel the liquidation. The three coroutines share one
 * state but track their progress in separate fields, so a load and an export can overlap. After
 * each wait they start from the current state and change only their own part, then pass it to
 * emitState. That method signals the change and turns status transitions into notices or a request
 * to close. The destructor cancels the download through a token shared with the export.
 */
#include "presentation/family_evacuation/family_evacuation_bloc.h"

#include "core/di/service_locator.h"
#include "core/network/http_types.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/family_shared/family_view_format.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

// Without a plan the sum is 0. Chunks with counts 10, none and 5 give 15.
qint64 FamilyEvacuationState::totalItems() const {
    qint64 total = 0;
    if (exportPlan)
        for (const auto& chunk : exportPlan->chunks)
            total += chunk.itemCount.value_or(0);
    return total;
}

FamilyEvacuationBloc::FamilyEvacuationBloc(Deps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {
    // Calling an empty std::function throws, so both hooks get a default here. A caller may pass
    // its own clock or folder to fix the results.
    if (!m_deps.now)
        m_deps.now = [] { return QDateTime::currentDateTime(); };
    if (!m_deps.documentsDir)
        m_deps.documentsDir = [] { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); };
}

FamilyEvacuationBloc::FamilyEvacuationBloc(QObject* parent)
    : FamilyEvacuationBloc(depsFromLocator(), parent) {}

FamilyEvacuationBloc::~FamilyEvacuationBloc() {
    // The download in flight stops with the page; its temporary goes, finished archives stay.
    if (m_exportCancel)
        m_exportCancel->cancel();
}

// Leaves now and documentsDir empty; the constructor fills them in.
FamilyEvacuationBloc::Deps FamilyEvacuationBloc::depsFromLocator() {
    Deps deps;
    deps.fetchDetail = sl().get<FetchFamilyDetailUsecase>();
    deps.fetchPlan = sl().get<FetchExportPlanUsecase>();
    deps.fetchChunk = sl().get<FetchExportChunkUsecase>();
    deps.cancelLiquidation = sl().get<CancelLiquidationUsecase>();
    return deps;
}

void FamilyEvacuationBloc::setFamilyId(qint64 familyId) {
    if (familyId == m_familyId)
        return;
    m_familyId = familyId;
    // exportFolder contains the id and is announced by this same signal.
    emit familyIdChanged();
}

QString FamilyEvacuationBloc::statusName() const {
    switch (m_state.status) {
    case FamilyEvacuationStatus::loading:
        return QStringLiteral("loading");
    case FamilyEvacuationStatus::loaded:
        return QStringLiteral("loaded");
    case FamilyEvacuationStatus::failure:
        return QStringLiteral("failure");
    }
    return {};
}

int FamilyEvacuationBloc::daysLeft() const {
    // The end date is absent both before the detail arrives and when the detail has none; the
    // formatter receives an empty optional in either case. The value is computed on each read, but
    // the property is announced only by stateChanged, not by the passing of time.
    const std::optional<QDateTime> end = m_state.detail ? m_state.detail->liquidationEndsAt : std::nullopt;
    return int(FamilyViewFormat::liquidationDaysLeft(end, m_deps.now()));
}

int FamilyEvacuationBloc::elapsedDays() const {
    // Derived from daysLeft(), so the two always add up to kLiquidationDays when read at the same
    // moment.
    return int(FamilyViewFormat::kLiquidationDays) - daysLeft();
}

qint64 FamilyEvacuationBloc::availableBytes() const {
    // Tests whether a total is present, not whether it is above zero: a plan that reports 0 bytes
    // gives 0 and does not fall back to the used storage.
    if (m_state.exportPlan && m_state.exportPlan->totalBytes)
        return *m_state.exportPlan->totalBytes;
    return m_state.detail ? m_state.detail->family.storage.usedBytes : 0;
}

qint64 FamilyEvacuationBloc::chunkBytes() const {
    return m_state.exportPlan ? m_state.exportPlan->chunkBytes.value_or(0) : 0;
}

bool FamilyEvacuationBloc::canExport() const {
    // This is for the page to read. handleExport does not rely on it and checks the chunks and
    // m_exportRunning itself.
    return m_state.exportPlan && !m_state.exportPlan->chunks.isEmpty() && !isDownloading();
}

QString FamilyEvacuationBloc::exportFolder() const {
    const QString documents = m_deps.documentsDir();
    // An empty path given to QDir means the working directory, so without this check the archives
    // would end up there. With documents at /home/u/Documents and family 42, the result is
    // /home/u/Documents/family_evacuation/42.
    if (documents.isEmpty())
        return {};
    return QDir(documents).filePath(QStringLiteral("family_evacuation/") + QString::number(m_familyId));
}

void FamilyEvacuationBloc::emitState(FamilyEvacuationState next) {
    if (next == m_state)
        return;
    const FamilyEvacuationState previous = m_state;
    m_state = std::move(next);
    emit stateChanged();
    // Only a change in one of the three statuses can raise a notice. Going from chunk 2 to chunk 3
    // changes just the counter, so it updates the page and stops here.
    if (previous.status == m_state.status && previous.actionStatus == m_state.actionStatus &&
        previous.exportStatus == m_state.exportStatus)
        return;
    // A handler of any signal below may destroy this object or change the state again. The pointer
    // covers the first case, and the copy in current keeps the remaining checks on the state that
    // was emitted.
    QPointer<FamilyEvacuationBloc> self(this);
    const FamilyEvacuationState current = m_state;
    if (current.status == FamilyEvacuationStatus::failure && !current.errorMessage.isEmpty())
        emit noticeRequested(current.errorMessage);
    if (self && current.actionStatus == FamilyEvacuationActionStatus::cancelled) {
        emit noticeRequested(currentLocalizationsOrEnglish()->evacuationCancelSuccess());
        if (self)
            emit closeRequested();
    }
    // The done status stays after the export ends, so a later reload passes through here with it
    // still set. Comparing with the previous status keeps the export from being announced again.
    if (self && current.exportStatus == FamilyEvacuationExportStatus::done &&
        previous.exportStatus != FamilyEvacuationExportStatus::done)
        emit noticeRequested(currentLocalizationsOrEnglish()->evacuationExportDone(current.exportTotalChunks));
    if (self && current.exportStatus == FamilyEvacuationExportStatus::failure && !current.errorMessage.isEmpty())
        emit noticeRequested(current.errorMessage);
}

QCoro::Task<void> FamilyEvacuationBloc::handleLoad() {
    QPointer<FamilyEvacuationBloc> self(this);
    // Numbers this load; after each of the two waits an older load sees a higher number and gives
    // up.
    const quint64 generation = ++m_loadGeneration;
    const qint64 familyId = m_familyId;
    auto fetchDetail = m_deps.fetchDetail;
    auto fetchPlan = m_deps.fetchPlan;
    FamilyEvacuationState loading = m_state;
    loading.status = FamilyEvacuationStatus::loading;
    loading.errorMessage.clear();
    emitState(std::move(loading));

    // The detail is required and fetched first. If it fails, the plan is not requested and the
    // load ends in failure, with the earlier detail and plan still in the state.
    const auto detail = co_await (*fetchDetail)(familyId);
    if (!self || generation != self->m_loadGeneration)
        co_return;
    if (!detail.ok()) {
        FamilyEvacuationState failed = self->m_state;
        failed.status = FamilyEvacuationStatus::failure;
        failed.errorMessage = detail.failure().message;
        self->emitState(std::move(failed));
        co_return;
    }
    const auto plan = co_await (*fetchPlan)(familyId);
    if (!self || generation != self->m_loadGeneration)
        co_return;
    // Taken afresh after the waits, so the progress of an export running alongside is not
    // overwritten with old values.
    FamilyEvacuationState loaded = self->m_state;
    loaded.status = FamilyEvacuationStatus::loaded;
    loaded.detail = detail.value();
    if (plan.ok()) // a plan that cannot be fetched keeps the one held before
        loaded.exportPlan = plan.value();
    self->emitState(std::move(loaded));
}

QCoro::Task<void> FamilyEvacuationBloc::handleExport() {
    if (m_exportRunning)
        co_return; // one export at a time, whatever the page shows
    // A copy, because a reload may replace the plan while the export runs. The family id and
    // folder are fixed below for the same reason, so one export keeps to one family and one list.
    const QList<ExportChunkEntity> chunks = m_state.exportPlan ? m_state.exportPlan->chunks
                                                               : QList<ExportChunkEntity>();
    if (chunks.isEmpty())
        co_return;
    QPointer<FamilyEvacuationBloc> self(this);
    const qint64 familyId = m_familyId;
    auto fetchChunk = m_deps.fetchChunk;
    const QString folder = exportFolder();
    // mkpath also succeeds for a folder that already exists, so writability is tested separately.
    // This comes before m_exportRunning is set; a failure here leaves the next attempt free to
    // start.
    if (folder.isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isWritable()) {
        FamilyEvacuationState failed = m_state;
        failed.exportStatus = FamilyEvacuationExportStatus::failure;
        failed.errorMessage = currentLocalizationsOrEnglish()->errorGeneric();
        emitState(std::move(failed));
        co_return;
    }
    // Set before the state goes out, so a handler that calls startExport() in response is turned
    // away.
    m_exportRunning = true;
    auto cancel = std::make_shared<HttpCancelToken>();
    // Kept in the member so that the destructor can reach it; all chunks of this export share the
    // one token.
    m_exportCancel = cancel;
    FamilyEvacuationState started = m_state;
    started.exportStatus = FamilyEvacuationExportStatus::downloading;
    started.exportCurrentChunk = 0;
    started.exportTotalChunks = int(chunks.size());
    started.errorMessage.clear();
    emitState(std::move(started));

    for (qsizetype i = 0; i < chunks.size(); ++i) {
        FamilyEvacuationState progress = self->m_state;
        // Shown from 1 while i counts from 0: the first of three chunks reads 1 of 3.
        progress.exportCurrentChunk = int(i + 1);
        self->emitState(std::move(progress));
        FetchExportChunkParams params;
        params.familyId = familyId;
        params.chunkIndex = chunks.at(i).index;
        // The name uses the chunk's own index from the plan, not its place in the loop, so an
        // index of 7 gives clan_export_7.zip. A repeated export therefore targets the same names.
        params.targetPath = QDir(folder).filePath(QStringLiteral("clan_export_%1.zip").arg(chunks.at(i).index));
        params.expectedBytes = chunks.at(i).bytes;
        params.cancel = cancel;
        auto download = (*fetchChunk)(std::move(params));
        const auto written = co_await std::move(download);
        if (!self)
            co_return; // the page closed: the download was cancelled with it
        if (!written.ok()) {
            FamilyEvacuationState failed = self->m_state;
            failed.exportStatus = FamilyEvacuationExportStatus::failure;
            // An empty message would raise no notice in emitState, so the generic text stands in.
            // The first failed chunk ends the export, and a new attempt begins again with the
            // first chunk.
            failed.errorMessage = written.failure().message.isEmpty()
                                      ? currentLocalizationsOrEnglish()->errorGeneric()
                                      : written.failure().message;
            self->m_exportRunning = false;
            self->emitState(std::move(failed));
            co_return;
        }
    }
    FamilyEvacuationState done = self->m_state;
    done.exportStatus = FamilyEvacuationExportStatus::done;
    // Cleared before emitState, so a handler of the signal can already start another export.
    self->m_exportRunning = false;
    self->emitState(std::move(done));
}

QCoro::Task<void> FamilyEvacuationBloc::handleCancelLiquidation() {
    QPointer<FamilyEvacuationBloc> self(this);
    auto cancelLiquidation = m_deps.cancelLiquidation;
    FamilyEvacuationState cancelling = m_state;
    cancelling.actionStatus = FamilyEvacuationActionStatus::cancelling;
    cancelling.errorMessage.clear();
    emitState(std::move(cancelling));
    // The outcome is kept apart from the load: actionStatus moves to cancelling here, and the
    // fields of the export are left as they are.
    const auto result = co_await (*cancelLiquidation)(m_familyId);
    if (!self)
        co_return;
    FamilyEvacuationState next = self->m_state;
    if (result.ok()) {
        next.actionStatus = FamilyEvacuationActionStatus::cancelled;
    } else {
        // Back to idle ends the cancelling display. The failure goes into the load status, because
        // that is the branch of emitState that shows errorMessage; the detail stays in the state.
        next.actionStatus = FamilyEvacuationActionStatus::idle;
        next.status = FamilyEvacuationStatus::failure;
        next.errorMessage = result.failure().message;
    }
    self->emitState(std::move(next));
}
