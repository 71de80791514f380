#pragma once

#include "domain/cleanup/cleanup_usecases.h"
#include "presentation/cleanup/cleanup_request_turn.h"
#include "presentation/cleanup/cleanup_state.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class ISnackbarService;

struct CleanupBlocDeps {
    std::shared_ptr<GetCleanupStackUsecase> getStack;
    std::shared_ptr<GetCleanupStatsUsecase> getStats;
    std::shared_ptr<DecideCleanupUsecase> decide;
    std::shared_ptr<UndoCleanupUsecase> undo;
    std::shared_ptr<ISnackbarService> snackbar;
    static CleanupBlocDeps fromLocator();
};

// One clean-up review of one space: the deck of suggestions, the statistics, further batches of 30
// and the answers that can be taken back. Answers and undos apply at once and are sent afterwards;
// a failure (or the server's refusal) puts everything back with a message. An undo of an answer
// still being saved waits for it, so the server always sees the answer before its undo.
class CleanupBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant familyId READ familyIdValue WRITE setFamilyIdValue NOTIFY familyIdChanged)
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(QVariantList deck READ deck NOTIFY stateChanged)
    Q_PROPERTY(int fileCount READ fileCount NOTIFY stateChanged)
    Q_PROPERTY(CleanupStatsEntity stats READ stats NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(bool isDone READ isDone NOTIFY stateChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY stateChanged)
    Q_PROPERTY(bool isUndoing READ isUndoing NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(qint64 messageSeq READ messageSeq NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
public:
    static constexpr qint64 kBatchSize = 30;
    static constexpr qsizetype kPrefetchBelow = 5;
    static constexpr int kDeckCards = 3;

    explicit CleanupBloc(QObject* parent = nullptr);
    CleanupBloc(std::optional<qint64> familyId, CleanupBlocDeps deps, QObject* parent = nullptr);

    const CleanupState& state() const { return m_state; }
    std::optional<qint64> familyId() const { return m_familyId; }
    // Some answer is still on its way to the server.
    bool isSaving() const { return !m_saving.isEmpty(); }

    // CleanupStarted
    Q_INVOKABLE void start() { QCoro::connect(handleStarted(), this, [] {}); }
    // CleanupLoadMore
    void loadMore() { QCoro::connect(handleLoadMore(), this, [] {}); }
    // CleanupDecided: `trash` true for the trash, false for keep.
    Q_INVOKABLE void decide(double mediaId, bool trash, const QString& failureText);
    void decide(const CleanupFileEntity& file, CleanupDecision decision, const QString& failureText) {
        QCoro::connect(handleDecided(file, decision, failureText), this, [] {});
    }
    // CleanupUndoRequested
    Q_INVOKABLE void undo(const QString& failureText) { QCoro::connect(handleUndo(failureText), this, [] {}); }
    // CleanupMessageShown
    Q_INVOKABLE void messageShown();
    // A notice through the window's notice host.
    Q_INVOKABLE void showNotice(const QString& text);

    QCoro::Task<void> handleStarted();
    QCoro::Task<void> handleLoadMore();
    QCoro::Task<void> handleDecided(CleanupFileEntity file, CleanupDecision decision, QString failureText);
    QCoro::Task<void> handleUndo(QString failureText);

    QVariant familyIdValue() const { return m_familyId ? QVariant(double(*m_familyId)) : QVariant(); }
    void setFamilyIdValue(const QVariant& value);
    QString statusName() const;
    QVariantList deck() const;
    int fileCount() const { return int(m_state.files.size()); }
    CleanupStatsEntity stats() const { return m_state.stats; }
    bool hasMore() const { return m_state.hasMore; }
    bool isDone() const { return m_state.isDone(); }
    bool canUndo() const { return m_state.canUndo(); }
    bool isUndoing() const { return m_state.isUndoing; }
    QString errorMessage() const { return m_state.errorMessage; }
    qint64 messageSeq() const { return m_state.messageSeq; }
    QString message() const { return m_state.message; }

signals:
    void stateChanged();
    void familyIdChanged();

private:
    void emitState(CleanupState next);
    // The undo's answer, in the review it was asked in.
    void finishUndo(const CleanupUndoEntry& entry, const Result<std::optional<CleanupStatsEntity>>& undone,
                    const QString& failureText, quint64 generation, quint64 seq);
    // The server's figures in the answer to request `seq`, unless a later request's are shown.
    void takeServerStats(CleanupState& next, const std::optional<CleanupStatsEntity>& stats, quint64 seq);
    void prefetchIfLow();
    static void withMessage(CleanupState& state, const QString& text);

    CleanupBlocDeps m_deps;
    std::optional<qint64> m_familyId;
    CleanupState m_state;
    // Answers being saved, by media id. `undone` once an undo took the answer back locally: the
    // answer's own coroutine then sends the undo after the answer. Shared with that coroutine, which
    // may outlive the review (the screen closed meanwhile) and must then not reach into it.
    struct Saving {
        bool undone = false;
        QString undoFailureText;
    };
    QHash<qint64, std::shared_ptr<Saving>> m_saving;
    // The newest turn of each file's requests (see CleanupRequestTurn).
    QHash<qint64, std::shared_ptr<CleanupRequestTurn>> m_turns;
    // Takes the file's next turn and gives the one before it, which the caller waits for.
    std::shared_ptr<CleanupRequestTurn> takeTurn(qint64 mediaId, std::shared_ptr<CleanupRequestTurn>* before);
    quint64 m_startGeneration = 0;
    // Decisions and undos numbered as they are sent, and the one whose figures are shown.
    quint64 m_sentSeq = 0;
    quint64 m_statsSeq = 0;
};
