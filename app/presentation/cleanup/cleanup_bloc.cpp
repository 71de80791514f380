/*
 * Drives a clean-up review in which the screen changes first and the server is told afterwards.
 * Each handler is a coroutine that copies the state, emits the changed copy, waits for a request,
 * and then corrects the state it finds at that moment. Three guards cover what may happen during a
 * wait: a QPointer for a destroyed review, a generation number for one started again, and a
 * sequence number for statistics that arrive late. Requests about the same file queue behind each
 * other through turns. The review loads nothing until it is started.
 */
#include "presentation/cleanup/cleanup_bloc.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "presentation/workspace/family_id_value.h"

#include <QPointer>
#include <QSet>

namespace {
// Works on its own copy of the list; an id that is not in it leaves the result unchanged.
QList<CleanupFileEntity> without(QList<CleanupFileEntity> files, qint64 id) {
    files.removeIf([id](const CleanupFileEntity& f) { return f.id == id; });
    return files;
}
} // namespace

CleanupBlocDeps CleanupBlocDeps::fromLocator() {
    auto& s = sl();
    return CleanupBlocDeps{s.get<GetCleanupStackUsecase>(), s.get<GetCleanupStatsUsecase>(),
                           s.get<DecideCleanupUsecase>(), s.get<UndoCleanupUsecase>(),
                           s.get<ISnackbarService>()};
}

CleanupBloc::CleanupBloc(QObject* parent)
    : CleanupBloc(std::nullopt, CleanupBlocDeps::fromLocator(), parent) {}

CleanupBloc::CleanupBloc(std::optional<qint64> familyId, CleanupBlocDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_familyId(familyId) {}

// Changing the space only stores and announces it. The deck stays as it is until the review is
// started again.
void CleanupBloc::setFamilyIdValue(const QVariant& value) {
    const std::optional<qint64> id = familyIdFromValue(value);
    if (id == m_familyId)
        return;
    m_familyId = id;
    emit familyIdChanged();
}

QString CleanupBloc::statusName() const {
    switch (m_state.status) {
    case CleanupStatus::loading:
        return QStringLiteral("loading");
    case CleanupStatus::loaded:
        return QStringLiteral("loaded");
    case CleanupStatus::failure:
        return QStringLiteral("failure");
    }
    return {};
}

// Only the top of the deck is handed to QML: with 10 files the cards are those at indexes 0, 1 and
// 2.
QVariantList CleanupBloc::deck() const {
    QVariantList cards;
    for (qsizetype i = 0; i < m_state.files.size() && i < kDeckCards; ++i)
        cards.append(QVariant::fromValue(m_state.files.at(i)));
    return cards;
}

// An equal state is dropped without a signal, so handlers may emit without checking whether
// anything changed.
void CleanupBloc::emitState(CleanupState next) {
    if (next == m_state)
        return;
    m_state = std::move(next);
    emit stateChanged();
}

// The counter makes a repeated message count as a change. If the same text fails twice in a row,
// the sequence going from 4 to 5 still makes the states differ, so emitState does not drop the
// second one.
void CleanupBloc::withMessage(CleanupState& state, const QString& text) {
    state.message = text;
    state.messageSeq += 1;
}

void CleanupBloc::showNotice(const QString& text) {
    if (m_deps.snackbar && !text.isEmpty())
        m_deps.snackbar->showSnackbar(text);
}

void CleanupBloc::messageShown() {
    CleanupState next = m_state;
    next.message.clear();
    emitState(std::move(next));
}

QCoro::Task<void> CleanupBloc::handleStarted() {
    QPointer<CleanupBloc> self(this);
    CleanupState loading = m_state;
    loading.status = CleanupStatus::loading;
    loading.errorMessage.clear();
    emitState(std::move(loading));
    // Each start takes a new number. If a second start raises it from 1 to 2 while the first is
    // waiting, the first finds 1 != 2 and leaves without touching the newer review.
    const quint64 generation = ++m_startGeneration;
    auto getStats = m_deps.getStats;
    auto getStack = m_deps.getStack;
    GetCleanupStatsParams statsParams{m_familyId};
    auto statsTask = (*getStats)(std::move(statsParams));
    const Result<CleanupStatsEntity> stats = co_await std::move(statsTask);
    if (!self || generation != m_startGeneration)
        co_return;
    // The first batch is asked for even when the statistics failed.
    GetCleanupStackParams stackParams{m_familyId, kBatchSize};
    auto stackTask = (*getStack)(std::move(stackParams));
    const Result<CleanupStackEntity> batch = co_await std::move(stackTask);
    if (!self || generation != m_startGeneration)
        co_return;
    CleanupState next = m_state;
    if (!stats.ok() || !batch.ok()) {
        next.status = CleanupStatus::failure;
        // When both requests fail, the message of the statistics request is the one shown.
        next.errorMessage = !stats.ok() ? stats.failure().message : batch.failure().message;
    } else {
        next.status = CleanupStatus::loaded;
        next.files = batch.value().files;
        next.stats = stats.value();
        // These figures replace those of every request sent so far. With 7 requests sent, a late
        // answer to number 6 or 7 is then ignored by takeServerStats.
        m_statsSeq = m_sentSeq;
        // A full batch is taken as a sign of more: 30 files keep this true, 12 end it. If exactly
        // 30 were left, one further request finds that out.
        next.hasMore = batch.value().files.size() >= kBatchSize;
        next.undoStack.clear();
        // An undo of the review before ends in that review; this one starts with nothing to undo.
        next.isUndoing = false;
    }
    emitState(std::move(next));
}

QCoro::Task<void> CleanupBloc::handleLoadMore() {
    // The flag is set before the first wait, so a second call made meanwhile returns here and only
    // one batch is under way.
    if (!m_state.hasMore || m_state.isLoadingMore)
        co_return;
    QPointer<CleanupBloc> self(this);
    CleanupState busy = m_state;
    busy.isLoadingMore = true;
    emitState(std::move(busy));
    const quint64 generation = m_startGeneration;
    auto getStack = m_deps.getStack;
    GetCleanupStackParams params{m_familyId, kBatchSize};
    auto task = (*getStack)(std::move(params));
    const Result<CleanupStackEntity> batch = co_await std::move(task);
    if (!self || generation != m_startGeneration)
        co_return;
    CleanupState next = m_state;
    next.isLoadingMore = false;
    if (!batch.ok()) {
        // With nothing left on the deck the review would wait for a batch forever: show the error
        // view with its retry instead.
        if (next.files.isEmpty() && next.status == CleanupStatus::loaded) {
            next.status = CleanupStatus::failure;
            next.errorMessage = batch.failure().message;
        }
        emitState(std::move(next));
        co_return;
    }
    // Repeats of the deck are dropped, and so are files answered meanwhile: a batch asked for right
    // after an answer may still list the file whose answer is on its way.
    QSet<qint64> held;
    // With 1 and 2 on the deck, 3 on the undo stack and 4 being saved, a batch of 1, 3, 4 and 5
    // adds only 5.
    for (const CleanupFileEntity& f : std::as_const(next.files))
        held.insert(f.id);
    for (const CleanupUndoEntry& e : std::as_const(next.undoStack))
        held.insert(e.file.id);
    for (auto it = m_saving.cbegin(); it != m_saving.cend(); ++it)
        held.insert(it.key());
    for (const CleanupFileEntity& f : batch.value().files)
        if (!held.contains(f.id)) {
            // Recording the id here also drops a file listed twice within the same batch.
            held.insert(f.id);
            next.files.append(f);
        }
    // Judged by what the server sent, not by what was added: 30 files of which 28 were repeats
    // still mean there may be more.
    next.hasMore = batch.value().files.size() >= kBatchSize;
    emitState(std::move(next));
    // An empty deck that expects more asks again rather than waiting.
    if (m_state.files.isEmpty())
        loadMore();
}

// Registers the new turn at once, before the caller waits, so requests about a file queue in the
// order of these calls. For a file's first request the turn before is null and there is no wait.
std::shared_ptr<CleanupRequestTurn> CleanupBloc::takeTurn(qint64 mediaId,
                                                         std::shared_ptr<CleanupRequestTurn>* before) {
    *before = m_turns.value(mediaId);
    auto turn = std::make_shared<CleanupRequestTurn>();
    m_turns.insert(mediaId, turn);
    return turn;
}

// With a limit of 5, a deck of 4 asks for more and a deck of 5 does not.
void CleanupBloc::prefetchIfLow() {
    if (m_state.status == CleanupStatus::loaded && m_state.hasMore && !m_state.isLoadingMore &&
        m_state.files.size() < kPrefetchBelow)
        loadMore();
}

// QML numbers are doubles, which hold whole ids exactly up to 2^53. An id no longer on the deck is
// ignored, so answering the same card twice sends one request. The loop must end after the call,
// because the call replaces the list being walked.
void CleanupBloc::decide(double mediaId, bool trash, const QString& failureText) {
    for (const CleanupFileEntity& f : std::as_const(m_state.files))
        if (f.id == qint64(mediaId)) {
            decide(f, trash ? CleanupDecision::trash : CleanupDecision::keep, failureText);
            return;
        }
}

// The arguments are taken by value because the coroutine outlives the call, and references to the
// caller's objects could dangle after the first wait.
QCoro::Task<void> CleanupBloc::handleDecided(CleanupFileEntity file, CleanupDecision decision,
                                             QString failureText) {
    QPointer<CleanupBloc> self(this);
    CleanupState next = m_state;
    next.files = without(next.files, file.id);
    next.stats = cleanupStatsAfterDecision(next.stats, file, decision);
    next.undoStack.append(CleanupUndoEntry{file, decision});
    emitState(std::move(next));
    prefetchIfLow();

    // Everything needed after the answer is held here: the screen may close while it is on its way.
    auto saving = std::make_shared<Saving>();
    // Entered before the first wait, so an undo made at any time until the answer is back finds it
    // and leaves its request to this coroutine.
    m_saving.insert(file.id, saving);
    const quint64 generation = m_startGeneration;
    const std::optional<qint64> familyId = m_familyId;
    auto decide = m_deps.decide;
    auto undo = m_deps.undo;
    std::shared_ptr<CleanupRequestTurn> before;
    // The holder lives as long as the coroutine, so the turn also covers an undo sent further
    // down, and every early return still ends it.
    const CleanupTurnHolder turn{takeTurn(file.id, &before)};
    auto waiting = CleanupRequestTurn::after(std::move(before));
    co_await std::move(waiting);
    // Numbered after the wait for the turn, so that the numbers follow the order of sending and
    // not the order of the taps. Without a review the number is not used.
    const quint64 seq = self ? ++m_sentSeq : 0;
    DecideCleanupParams params{file.id, decision, familyId};
    auto task = (*decide)(std::move(params));
    const Result<std::optional<CleanupStatsEntity>> saved = co_await std::move(task);
    // The entry may belong to a newer answer by now: answer, undo and answer again on one file
    // leaves the second answer's entry here, and the first must not remove it.
    if (self && m_saving.value(file.id) == saving)
        m_saving.remove(file.id);

    if (saving->undone) {
        // Taken back while being saved: the undo goes out now, after its answer, and not at all when
        // the answer failed. It goes out even when the screen has closed meanwhile, so that the server
        // ends where the user left it.
        if (!saved.ok()) {
            // The undo has already restored the deck and figures, and the server never took the
            // answer, so only the busy flag is left to clear.
            if (self && generation == m_startGeneration) {
                next = m_state;
                next.isUndoing = false;
                emitState(std::move(next));
            }
            co_return;
        }
        const quint64 undoSeq = self ? ++m_sentSeq : 0;
        UndoCleanupParams undoParams{file.id, familyId};
        auto undoTask = (*undo)(std::move(undoParams));
        const Result<std::optional<CleanupStatsEntity>> undone = co_await std::move(undoTask);
        if (self)
            finishUndo(CleanupUndoEntry{file, decision}, undone, saving->undoFailureText, generation, undoSeq);
        co_return;
    }
    if (!self || generation != m_startGeneration)
        co_return;
    next = m_state;
    if (saved.ok()) {
        takeServerStats(next, saved.value(), seq);
    } else {
        next.files.prepend(file);
        next.stats = cleanupStatsAfterUndo(next.stats, file, decision);
        // Other files may have been answered meanwhile, so the entry is searched for by id from
        // the newest end. If 8 fails in a stack of 5, 8, 9, the stack becomes 5, 9.
        for (qsizetype i = next.undoStack.size() - 1; i >= 0; --i)
            if (next.undoStack.at(i).file.id == file.id) {
                next.undoStack.removeAt(i);
                break;
            }
        withMessage(next, failureText);
    }
    emitState(std::move(next));
}

// Takes back the newest answer first and one at a time: the flag set below turns further calls
// away until this undo is settled.
QCoro::Task<void> CleanupBloc::handleUndo(QString failureText) {
    if (m_state.undoStack.isEmpty() || m_state.isUndoing)
        co_return;
    QPointer<CleanupBloc> self(this);
    const CleanupUndoEntry entry = m_state.undoStack.last();
    CleanupState next = m_state;
    next.isUndoing = true;
    // Removing the file before putting it on top keeps it from appearing on the deck twice.
    next.files = without(next.files, entry.file.id);
    next.files.prepend(entry.file);
    next.stats = cleanupStatsAfterUndo(next.stats, entry.file, entry.decision);
    next.undoStack.removeLast();
    emitState(std::move(next));

    // The answer is still being saved: its coroutine sends the undo after the answer. Nothing here
    // waits, so nothing is left waiting when the screen closes.
    if (const std::shared_ptr<Saving> saving = m_saving.value(entry.file.id)) {
        saving->undone = true;
        // The other coroutine reports a failed undo, so it needs the text; it also clears the busy
        // flag.
        saving->undoFailureText = failureText;
        co_return;
    }

    const quint64 generation = m_startGeneration;
    auto usecase = m_deps.undo;
    // The space is read before the wait, so a change of space meanwhile does not redirect the
    // undo.
    UndoCleanupParams params{entry.file.id, m_familyId};
    std::shared_ptr<CleanupRequestTurn> before;
    const CleanupTurnHolder turn{takeTurn(entry.file.id, &before)};
    auto waiting = CleanupRequestTurn::after(std::move(before));
    co_await std::move(waiting);
    const quint64 seq = self ? ++m_sentSeq : 0;
    auto task = (*usecase)(std::move(params));
    const Result<std::optional<CleanupStatsEntity>> undone = co_await std::move(task);
    if (!self)
        co_return;
    finishUndo(entry, undone, failureText, generation, seq);
}

// An answer may carry no figures, and then the local estimate stands. If the figures of request 4
// are shown, a late answer to request 3 is dropped since 3 <= 4. The caller must emit the state it
// passed in.
void CleanupBloc::takeServerStats(CleanupState& next, const std::optional<CleanupStatsEntity>& stats,
                                  quint64 seq) {
    // Answers can arrive out of order; figures from a request sent earlier than the one whose
    // figures are shown would put older numbers back.
    if (!stats || seq <= m_statsSeq)
        return;
    next.stats = *stats;
    m_statsSeq = seq;
}

// Settles an undo for both ways of sending it, and needs a living review. On failure the answer is
// applied again: the file leaves the deck, the figures move back, and the entry becomes the newest
// on the undo stack.
void CleanupBloc::finishUndo(const CleanupUndoEntry& entry,
                             const Result<std::optional<CleanupStatsEntity>>& undone,
                             const QString& failureText, quint64 generation, quint64 seq) {
    // A review started again meanwhile has its own deck and undo stack.
    if (generation != m_startGeneration)
        return;
    CleanupState next = m_state;
    next.isUndoing = false;
    if (undone.ok()) {
        takeServerStats(next, undone.value(), seq);
    } else {
        next.files = without(next.files, entry.file.id);
        next.stats = cleanupStatsAfterDecision(next.stats, entry.file, entry.decision);
        next.undoStack.append(entry);
        withMessage(next, failureText);
    }
    emitState(std::move(next));
}
