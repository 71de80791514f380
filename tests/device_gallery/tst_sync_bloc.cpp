/*
 * Checks how the sync state follows an engine, with a fake one whose progress and errors the tests
 * emit by hand. Emitted signals reach the bloc directly, so most checks follow at once without
 * waiting; only the start requests are coroutines. The engine is declared before the bloc in each
 * test and so outlives it.
 */
#include "async_test.h"
#include "fake_sync_engine.h"

#include "presentation/sync/sync_bloc.h"

#include <QtTest>

class TestSyncBloc : public QObject {
    Q_OBJECT

    static SyncBlocDeps depsFor(FakeSyncEngine* engine) {
        SyncBlocDeps deps;
        deps.engine = engine;
        // The flag alone picks the engine's start, and the fake records which one was called.
        deps.start = [engine](bool manual) -> QCoro::Task<Result<void>> {
            if (manual)
                co_await engine->startManual();
            else
                co_await engine->startAuto();
            co_return Result<void>();
        };
        return deps;
    }

private slots:
    void startsFromTheEnginesCurrentProgress() {
        FakeSyncEngine engine;
        engine.current = UploadProgressEntity{true, 4, 1, 1};
        SyncBloc bloc(depsFor(&engine));
        QVERIFY(bloc.running());
        // Both later numbers come off the total: 4 - 1 - 1 = 2 left. Only the first of them counts
        // as progress: 1 / 4 = 0.25.
        QCOMPARE(bloc.remaining(), 2);
        QCOMPARE(bloc.progress(), 0.25);
        QCOMPARE(bloc.state().errorSeq, 0u);
    }

    void repeatedErrorsCountAndSurviveProgress() {
        FakeSyncEngine engine;
        SyncBloc bloc(depsFor(&engine));
        QList<SyncErrorSnapshot> snapshots;
        QObject context;
        bloc.onSyncStateChanged(&context, [&](const SyncErrorSnapshot& s) { snapshots << s; });
        emit engine.errors(QStringLiteral("boom"));
        emit engine.errors(QStringLiteral("boom"));
        QCOMPARE(snapshots.size(), 2);
        // The text is the same both times, so the rising number is what tells a listener that a
        // new error came.
        QCOMPARE(snapshots.at(1).errorSequence, 2u);
        emit engine.progress(UploadProgressEntity{true, 0, 0, 0});
        QCOMPARE(bloc.state().lastError, std::optional<QString>(QStringLiteral("boom")));
        QCOMPARE(bloc.state().errorSeq, 2u);
        QCOMPARE(bloc.progressText(), QStringLiteral("0 uploaded · 0 left"));
        // A total of zero gives 0.0 and no division by zero.
        QCOMPARE(bloc.progress(), 0.0);
    }

    void runningStopsAndEqualProgressIsNotEmitted() {
        FakeSyncEngine engine;
        SyncBloc bloc(depsFor(&engine));
        QSignalSpy spy(&bloc, &SyncBloc::stateChanged);
        emit engine.progress(UploadProgressEntity{true, 2, 1, 0});
        emit engine.progress(UploadProgressEntity{true, 2, 1, 0});
        QCOMPARE(spy.size(), 1);
        emit engine.progress(UploadProgressEntity{false, 2, 2, 0});
        QVERIFY(!bloc.running());
        QCOMPARE(spy.size(), 2);
    }

    void autoStartRequestGoesToTheEnginesAutomaticStart() {
        FakeSyncEngine engine;
        SyncBloc bloc(depsFor(&engine));
        bloc.requestAutoStart();
        await(bloc.manualStartRequested());
        // false is the automatic start, true the manual one, in the order they were asked for.
        QCOMPARE(engine.starts, (QList<bool>{false, true}));
    }

    void closedHolderIgnoresTheEngine() {
        FakeSyncEngine engine;
        SyncBloc bloc(depsFor(&engine));
        bloc.close();
        emit engine.errors(QStringLiteral("late"));
        QCOMPARE(bloc.state().errorSeq, 0u);
    }
};

QTEST_GUILESS_MAIN(TestSyncBloc)
#include "tst_sync_bloc.moc"
