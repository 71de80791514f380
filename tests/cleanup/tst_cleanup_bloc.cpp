// The clean-up review state holder over the real use cases against the stand-in: batches and
// prefetch, the statistics rules, answers and undos with their failures, and the three faults it
// guards against (a refusal counted as done, an undo racing its answer, a deck that hangs).
#include "cleanup_fixture.h"

using F = CleanupFixture;

class TestCleanupBloc : public QObject {
    Q_OBJECT
    static const QString kFail;

    // Decides the front card `n` times (trash for even ids), waiting for each answer.
    static void decideFront(F& f, int n, bool wait = true) {
        for (int i = 0; i < n && !f.bloc->state().files.isEmpty(); ++i) {
            const CleanupFileEntity front = f.bloc->state().files.first();
            f.bloc->decide(front, front.id % 2 ? CleanupDecision::keep : CleanupDecision::trash, kFail);
            if (wait)
                QVERIFY(f.waitIdle());
        }
    }

private slots:
    void firstBatchTellsWhetherMoreExist_data() {
        QTest::addColumn<int>("suggested");
        QTest::addColumn<bool>("hasMore");
        QTest::newRow("30: full") << 30 << true;
        QTest::newRow("29: the last") << 29 << false;
    }
    void firstBatchTellsWhetherMoreExist() {
        QFETCH(int, suggested);
        QFETCH(bool, hasMore);
        F f(suggested);
        CleanupBloc& bloc = f.started();
        QCOMPARE(bloc.state().status, CleanupStatus::loaded);
        QCOMPARE(bloc.state().files.size(), suggested);
        QCOMPARE(bloc.state().hasMore, hasMore);
        QCOMPARE(bloc.state().stats.candidatesCount, qint64(suggested));
        // The statistics came first, then the batch with "limit" 30.
        const auto requests = f.server->requests();
        QCOMPARE(requests.first().path, QStringLiteral("/cleanup/stats"));
        QCOMPARE(f.server->requestsTo(QStringLiteral("/cleanup/stack")).first().query.queryItemValue(QStringLiteral("limit")),
                 QStringLiteral("30"));
        decideFront(f, suggested);
        QCOMPARE(f.stackRequests(), hasMore ? 2 : 1);
        QVERIFY(bloc.state().isDone() == !hasMore || bloc.state().files.isEmpty());
    }

    void prefetchesBelowFiveCards_data() {
        QTest::addColumn<int>("decisions");
        QTest::addColumn<int>("stackRequests");
        QTest::newRow("down to 5: none") << 25 << 1;
        QTest::newRow("the 26th: one") << 26 << 2;
    }
    void prefetchesBelowFiveCards() {
        QFETCH(int, decisions);
        QFETCH(int, stackRequests);
        F f(70);
        f.started();
        decideFront(f, decisions);
        QCOMPARE(f.stackRequests(), stackRequests);
        // The next batch brings the suggestions still pending, none twice.
        const QList<qint64> ids = f.deckIds();
        QCOMPARE(QSet<qint64>(ids.begin(), ids.end()).size(), ids.size());
    }

    void furtherBatchAddsOnlyNewFiles() {
        F f(70);
        CleanupBloc& bloc = f.started();
        // The server hands out the same 30 again: only ids not on the deck are added, and a full
        // batch keeps `hasMore`.
        const QList<qint64> first = f.deckIds();
        decideFront(f, 26);
        const QList<qint64> after = f.deckIds();
        QCOMPARE(QSet<qint64>(after.begin(), after.end()).size(), after.size());
        QVERIFY(bloc.state().hasMore);
        for (const qint64 id : first.mid(0, 26))
            QVERIFY(!after.contains(id));
        // A batch of nothing but repeats, still full.
        QByteArray repeats = "{\"files\":[";
        for (int i = 0; i < 30; ++i)
            repeats += (i ? "," : "") + QByteArray("{\"id\":") + QByteArray::number(after.at(i % after.size())) + "}";
        repeats += "],\"limit\":30}";
        f.answer(QStringLiteral("/cleanup/stack"), repeats);
        const qsizetype before = bloc.state().files.size();
        decideFront(f, 1);
        QCOMPARE(bloc.state().files.size(), before - 1);
        QVERIFY(bloc.state().hasMore);
    }

    void failedStatisticsStillAskForTheBatch() {
        F f;
        f.server->setFault(QStringLiteral("/cleanup/stats"), StandinFault{.status = 500});
        CleanupBloc& bloc = f.started();
        QCOMPARE(bloc.state().status, CleanupStatus::failure);
        QCOMPARE(f.stackRequests(), 1);
        QVERIFY(!bloc.state().errorMessage.isEmpty());
        // The statistics' message, not the batch's.
        f.server->clearFaults();
        f.server->setFault(QStringLiteral("/cleanup/stack"), StandinFault{.status = 404});
        bloc.start();
        QVERIFY(f.waitIdle());
        QCOMPARE(bloc.state().status, CleanupStatus::failure);
        const QString batchMessage = bloc.state().errorMessage;
        f.server->setFault(QStringLiteral("/cleanup/stats"), StandinFault{.status = 500});
        bloc.start();
        QVERIFY(f.waitIdle());
        QVERIFY(bloc.state().errorMessage != batchMessage);
    }

    void statisticsNeverGoBelowZero() {
        CleanupStatsEntity zero;
        CleanupFileEntity file;
        file.fileSize = 5000;
        const CleanupStatsEntity kept = cleanupStatsAfterDecision(zero, file, CleanupDecision::keep);
        QCOMPARE(kept.candidatesCount, qint64(0));
        QCOMPARE(kept.candidatesBytes, qint64(0));
        QCOMPARE(kept.reviewedKept, qint64(1));
        const CleanupStatsEntity back = cleanupStatsAfterUndo(zero, file, CleanupDecision::trash);
        QCOMPARE(back.reviewedTrashed, qint64(0));
        QCOMPARE(back.potentialFreeBytes, qint64(0));
        QCOMPARE(back.candidatesBytes, qint64(5000));
    }

    void undoIgnoredWithoutEntriesOrDuringAnUndo() {
        F f;
        CleanupBloc& bloc = f.started();
        const CleanupState before = bloc.state();
        bloc.undo(kFail);
        QCOMPARE(bloc.state(), before);
        decideFront(f, 2);
        f.server->setFault(QStringLiteral("/cleanup/undo"), StandinFault{.delayMs = 300});
        bloc.undo(kFail);
        const CleanupState undoing = bloc.state();
        QVERIFY(undoing.isUndoing);
        bloc.undo(kFail);
        QCOMPARE(bloc.state(), undoing);
        QVERIFY(f.waitIdle());
        QCOMPARE(f.server->requestsTo(QStringLiteral("/cleanup/undo")).size(), 1);
        QCOMPARE(bloc.state().undoStack.size(), 1);
    }

    // A decision that fails after two more were made puts its card back in front and removes only
    // its own undo entry; the statistics are taken back.
    void failedDecisionComesBackInFront() {
        F f;
        CleanupBloc& bloc = f.started();
        const CleanupStatsEntity before = bloc.state().stats;
        const QList<qint64> ids = f.deckIds();
        f.server->setFault(QStringLiteral("/cleanup/decide"), StandinFault{.status = 500, .delayMs = 300, .times = 1});
        for (int i = 0; i < 3; ++i) {
            decideFront(f, 1, false);
            QTest::qWait(50); // each reaches the server before the next
        }
        QVERIFY(f.waitIdle());
        const CleanupState& s = bloc.state();
        QCOMPARE(s.files.first().id, ids.at(0));
        QCOMPARE(s.files.at(1).id, ids.at(3));
        QCOMPARE(s.undoStack.size(), 2);
        QCOMPARE(s.undoStack.at(0).file.id, ids.at(1));
        QCOMPARE(s.message, kFail);
        QCOMPARE(s.messageSeq, qint64(1));
        // The two saved answers brought the server's figures; the failed one is added back to them.
        QCOMPARE(s.stats.candidatesCount, before.candidatesCount - 1);
    }

    // The server's figures come with each answer, and answers can arrive out of order: the answer
    // to an earlier decision, arriving last, does not put its older figures back.
    void anEarlierAnswerArrivingLastKeepsTheNewerFigures() {
        F f;
        CleanupBloc& bloc = f.started();
        const CleanupStatsEntity before = bloc.state().stats;
        f.server->setFault(QStringLiteral("/cleanup/decide"), StandinFault{.delayMs = 400, .times = 1});
        decideFront(f, 1, false);
        QTest::qWait(50);
        decideFront(f, 1, false);
        QVERIFY(f.waitIdle());
        QCOMPARE(f.cleanup().log.size(), 2);
        QCOMPARE(bloc.state().stats.candidatesCount, before.candidatesCount - 2);
    }

    void answersWithoutStatisticsKeepTheLocalOnes() {
        F f;
        CleanupBloc& bloc = f.started();
        f.answer(QStringLiteral("/cleanup/decide"), "{\"success\":true}");
        f.answer(QStringLiteral("/cleanup/undo"), "{\"success\":true}");
        const CleanupStatsEntity before = bloc.state().stats;
        const CleanupFileEntity front = bloc.state().files.first();
        bloc.decide(front, CleanupDecision::trash, kFail);
        QVERIFY(f.waitIdle());
        QCOMPARE(bloc.state().stats, cleanupStatsAfterDecision(before, front, CleanupDecision::trash));
        bloc.undo(kFail);
        QVERIFY(f.waitIdle());
        QCOMPARE(bloc.state().stats, before);
    }

    void messagesShowEachTime() {
        F f;
        CleanupBloc& bloc = f.started();
        f.server->setFault(QStringLiteral("/cleanup/decide"), StandinFault{.status = 500});
        decideFront(f, 1);
        QCOMPARE(bloc.state().messageSeq, qint64(1));
        bloc.messageShown();
        QCOMPARE(bloc.state().message, QString());
        decideFront(f, 1);
        QCOMPARE(bloc.state().messageSeq, qint64(2));
        QCOMPARE(bloc.state().message, kFail);
        bloc.messageShown();
        QSignalSpy published(&bloc, &CleanupBloc::stateChanged);
        bloc.messageShown();
        QCOMPARE(published.count(), 0);
    }

    // {"success": false} is a refusal: the answer is taken back with its notice, and so is an undo.
    void refusalIsAFailure() {
        F f;
        CleanupBloc& bloc = f.started();
        const QList<qint64> ids = f.deckIds();
        f.cleanup().refuse = true;
        decideFront(f, 1);
        QCOMPARE(f.deckIds(), ids);
        QVERIFY(bloc.state().undoStack.isEmpty());
        QCOMPARE(bloc.state().message, kFail);
        f.cleanup().refuse = false;
        decideFront(f, 1);
        QVERIFY(f.media().find(ids.first())->trashed() == (ids.first() % 2 == 0));
        f.cleanup().refuse = true;
        bloc.undo(QStringLiteral("undo failed"));
        QVERIFY(f.waitIdle());
        QCOMPARE(f.deckIds().first(), ids.at(1));
        QCOMPARE(bloc.state().undoStack.size(), 1);
        QCOMPARE(bloc.state().message, QStringLiteral("undo failed"));
    }

    // The undo of an answer still being saved is sent after the answer's reply, and not at all when
    // the answer failed; that failure then changes nothing more.
    void undoWaitsForItsAnswer_data() {
        QTest::addColumn<bool>("answerFails");
        QTest::newRow("answer saved") << false;
        QTest::newRow("answer failed") << true;
    }
    void undoWaitsForItsAnswer() {
        QFETCH(bool, answerFails);
        F f;
        CleanupBloc& bloc = f.started();
        const QList<qint64> ids = f.deckIds();
        const CleanupStatsEntity before = bloc.state().stats;
        StandinFault slow{.delayMs = 400, .times = 1};
        if (answerFails)
            slow.status = 500;
        f.server->setFault(QStringLiteral("/cleanup/decide"), slow);
        const CleanupFileEntity front = bloc.state().files.first();
        bloc.decide(front, CleanupDecision::trash, kFail);
        QTest::qWait(50);
        bloc.undo(QStringLiteral("undo failed"));
        QCOMPARE(f.deckIds().first(), front.id);
        QVERIFY(f.waitIdle());
        QCOMPARE(f.deckIds(), ids); // one copy of the card, in front
        QVERIFY(bloc.state().undoStack.isEmpty());
        QCOMPARE(bloc.state().stats.candidatesCount, before.candidatesCount);
        QCOMPARE(bloc.state().messageSeq, qint64(0));
        QVERIFY(!f.media().find(front.id)->trashed());
        if (answerFails) {
            QVERIFY(f.server->requestsTo(QStringLiteral("/cleanup/undo")).isEmpty());
            QVERIFY(f.cleanup().log.isEmpty());
        } else {
            QCOMPARE(f.cleanup().log, (QStringList{QStringLiteral("decide %1 trash").arg(front.id),
                                                   QStringLiteral("undo %1").arg(front.id)}));
        }
    }

    // The screen closes while an undo waits for its answer's reply: the undo still goes out after
    // the reply (the server ends where the user left it), and then nothing of the review is left
    // running: the use cases it held are released.
    void closingWhileAnUndoWaitsEndsItsWork() {
        F f;
        CleanupBlocDeps deps = f.deps();
        const std::weak_ptr<DecideCleanupUsecase> decide = deps.decide;
        const std::weak_ptr<UndoCleanupUsecase> undo = deps.undo;
        f.bloc = std::make_unique<CleanupBloc>(std::nullopt, std::move(deps));
        f.bloc->start();
        QVERIFY(f.waitIdle());
        f.server->setFault(QStringLiteral("/cleanup/decide"), StandinFault{.delayMs = 400, .times = 1});
        const CleanupFileEntity front = f.bloc->state().files.first();
        f.bloc->decide(front, CleanupDecision::trash, kFail);
        QTest::qWait(50);
        f.bloc->undo(kFail);
        QVERIFY(f.bloc->state().isUndoing);
        f.bloc.reset();
        QTRY_COMPARE(f.cleanup().log, (QStringList{QStringLiteral("decide %1 trash").arg(front.id),
                                                   QStringLiteral("undo %1").arg(front.id)}));
        QTRY_VERIFY(decide.expired() && undo.expired());
        QVERIFY(!f.media().find(front.id)->trashed());
    }

    // An answer given again right after an undo reaches the server after that undo, whether the undo
    // waited for the first answer or went out on its own: the server ends with the last answer.
    void answerAgainAfterAnUndoKeepsTheOrder_data() {
        QTest::addColumn<bool>("undoWhileSaving");
        QTest::newRow("undone while the answer is saved") << true;
        QTest::newRow("undone after the answer was saved") << false;
    }
    void answerAgainAfterAnUndoKeepsTheOrder() {
        QFETCH(bool, undoWhileSaving);
        F f;
        CleanupBloc& bloc = f.started();
        const CleanupFileEntity front = bloc.state().files.first();
        if (undoWhileSaving)
            f.server->setFault(QStringLiteral("/cleanup/decide"), StandinFault{.delayMs = 400, .times = 1});
        bloc.decide(front, CleanupDecision::keep, kFail);
        if (!undoWhileSaving) {
            QVERIFY(f.waitIdle());
            f.server->setFault(QStringLiteral("/cleanup/undo"), StandinFault{.delayMs = 400, .times = 1});
        }
        QTest::qWait(50);
        bloc.undo(kFail);
        QCOMPARE(bloc.state().files.first().id, front.id);
        bloc.decide(front, CleanupDecision::trash, kFail);
        QTRY_COMPARE(f.cleanup().log, (QStringList{QStringLiteral("decide %1 keep").arg(front.id),
                                                   QStringLiteral("undo %1").arg(front.id),
                                                   QStringLiteral("decide %1 trash").arg(front.id)}));
        QVERIFY(f.waitIdle());
        QTRY_VERIFY(f.media().find(front.id)->trashed());
    }

    // The deck runs empty while more suggestions exist and the batch fails: the error view with its
    // retry, not an endless loader. The retry starts over.
    void emptyDeckWithAFailedBatchShowsTheError() {
        F f(40);
        CleanupBloc& bloc = f.started();
        f.server->setFault(QStringLiteral("/cleanup/stack"), StandinFault{.status = 503});
        decideFront(f, 30);
        QVERIFY(bloc.state().files.isEmpty());
        QCOMPARE(bloc.state().status, CleanupStatus::failure);
        QVERIFY(!bloc.state().errorMessage.isEmpty());
        f.server->clearFaults();
        bloc.start();
        QVERIFY(f.waitIdle());
        QCOMPARE(bloc.state().status, CleanupStatus::loaded);
        QCOMPARE(bloc.state().files.size(), 10);
        QVERIFY(bloc.state().undoStack.isEmpty());
    }
};

const QString TestCleanupBloc::kFail = QStringLiteral("Couldn't save your choice");

QTEST_MAIN(TestCleanupBloc)
#include "tst_cleanup_bloc.moc"
