// The archive export's state holder against the stand-in, on a virtual clock: the scopes, the chunk
// choices, polling (24 refreshes 5 s apart per run), the order, stale answers, and one download at a
// time with its progress. The part download itself is scripted here (its own suite covers it), so a
// test decides when each download ends.
#include "exports_fixture.h"
#include "fake_timer_scheduler.h"

#include "presentation/archive_export/archive_export_bloc.h"

#include <QCoroFuture>
#include <QElapsedTimer>
#include <QPromise>
#include <QtTest>

namespace {
// Downloads that end when the test says so. The save dialog answers with a place at once, unless
// `holdPlace`: then it stays open until place() or finish().
class ScriptedDownloads : public IArchiveExportDownloadService {
public:
    struct Call {
        QString url;
        QString name;
        Placed placed;
        Progress progress;
        std::shared_ptr<QPromise<int>> done;
        std::shared_ptr<ArchiveExportDownloadOutcome> outcome;
    };
    QList<Call> calls;
    bool holdPlace = false;

    QCoro::Task<ArchiveExportDownloadOutcome> downloadPart(QObject*, QString url, QString name, Placed placed,
                                                          Progress progress) override {
        Call call{url, name, std::move(placed), std::move(progress), std::make_shared<QPromise<int>>(),
                  std::make_shared<ArchiveExportDownloadOutcome>()};
        call.done->start();
        calls.append(call);
        if (!holdPlace)
            calls.last().placed();
        QFuture<int> finished = call.done->future();
        co_await finished;
        co_return ArchiveExportDownloadOutcome(*call.outcome);
    }
    // The user chose where the part goes.
    void place(int index) { calls[index].placed(); }
    void finish(int index, ArchiveExportDownloadOutcome outcome = {}) {
        *calls[index].outcome = outcome;
        calls[index].done->addResult(0);
        calls[index].done->finish();
    }
};

ArchiveExportDownloadException because(ArchiveExportDownloadFailure reason) {
    return ArchiveExportDownloadException{reason};
}

struct BlocFixture : ExportsFixture {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeTimerScheduler> timers = std::make_shared<FakeTimerScheduler>(clock);
    std::shared_ptr<ScriptedDownloads> scripted = std::make_shared<ScriptedDownloads>();
    std::unique_ptr<ArchiveExportBloc> bloc;

    ArchiveExportBloc& open() {
        ArchiveExportBlocDeps deps;
        deps.getExport = sl().get<GetExportUsecase>();
        deps.requestExport = sl().get<RequestExportUsecase>();
        deps.fetchFamilies = sl().get<FetchFamiliesUsecase>();
        deps.downloads = scripted;
        deps.logger = logger;
        deps.timers = timers;
        deps.clock = clock;
        bloc = std::make_unique<ArchiveExportBloc>(deps);
        bloc->load(QStringLiteral("My archive"));
        settle();
        return *bloc;
    }
    const ArchiveExportState& state() const { return bloc->state(); }
    // Until every request sent has its answer, and what the answers started has gone out too.
    void settle() {
        QElapsedTimer t;
        t.start();
        int quiet = 0;
        while (t.elapsed() < 15000 && quiet < 10) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            quiet = traffic->sent == traffic->answered ? quiet + 1 : 0;
        }
        QVERIFY2(quiet >= 10, "requests still unanswered");
    }
    // The 5 s polling step, with what it asked answered.
    void tick() {
        timers->advance(ArchiveExportBloc::kPollIntervalMs);
        settle();
    }
    int reads() {
        int count = 0;
        for (const StandinRequest& r : server->requestsTo(QStringLiteral("/exports")))
            count += r.method == "GET";
        return count;
    }
    QString personalKey() const { return StandinArchiveExportsStore::personalKey(accountId); }
    QString clanKey() const { return StandinArchiveExportsStore::familyKey(kClan); }
    ExportPartEntity part(int index) const { return state().exportJob->parts.at(index); }
};
} // namespace

class TestArchiveExportBloc : public QObject {
    Q_OBJECT
private slots:
    void scopesArePersonalThenFamilies() {
        BlocFixture f;
        ArchiveExportBloc& bloc = f.open();
        QCOMPARE(bloc.state().status, ArchiveExportStatus::ready);
        QCOMPARE(bloc.state().scopes.size(), 3);
        QCOMPARE(bloc.state().scopes.at(0).label, QStringLiteral("My archive"));
        QCOMPARE(bloc.state().scopes.at(0).kind, ExportScopeType::personal);
        QCOMPARE(bloc.state().scopes.at(1).label, QStringLiteral("Clan"));
        QCOMPARE(bloc.state().scopes.at(1).familyId, std::optional<qint64>(BlocFixture::kClan));
        QCOMPARE(bloc.state().scopes.at(2).label, QStringLiteral("Neighbours"));
        QVERIFY(bloc.state().selectedScope->sameAs(f.personal()));
        QVERIFY(!bloc.state().packageLoading);
        QCOMPARE(bloc.state().chunkChoices, (QList<qint64>{1LL << 30, 3LL << 29, 5LL << 30}));
        QCOMPARE(bloc.state().selectedChunk, std::optional<qint64>(1LL << 30));
        QVERIFY(!bloc.state().exportJob);
        QCOMPARE(bloc.state().errorTick, 0);
    }

    // Families that cannot be read leave the personal space alone, without a message.
    void familiesFailing() {
        BlocFixture f;
        f.server->setFault(QStringLiteral("/families"), StandinFault{.status = 500, .body = "{}"});
        ArchiveExportBloc& bloc = f.open();
        QCOMPARE(bloc.state().scopes.size(), 1);
        QCOMPARE(bloc.state().errorTick, 0);
        bool logged = false;
        for (const LogEntry& e : f.logger->entries())
            logged |= e.level == LogEntry::Level::Info && e.message.trimmed().startsWith(QLatin1String("export families failed: "));
        QVERIFY(logged);
    }

    void sameScopeAgainDoesNothing() {
        BlocFixture f;
        ArchiveExportBloc& bloc = f.open();
        const int before = f.reads();
        bloc.selectScope(ExportScope::personal(QStringLiteral("another label")));
        f.settle();
        QCOMPARE(f.reads(), before);
        QVERIFY(!bloc.state().packageLoading);
    }

    // One run: 24 refreshes 5 s apart, then none; a later answer in progress starts a new run.
    void pollingRuns() {
        BlocFixture f;
        f.exports().finishAs.clear(); // the export stays in processing
        ArchiveExportBloc& bloc = f.open();
        bloc.start();
        f.settle();
        QCOMPARE(bloc.state().exportJob->status, ExportStatus::pending);
        QVERIFY(bloc.isPolling());
        const int afterOrder = f.reads();
        for (int i = 1; i <= 24; ++i) {
            f.tick();
            QCOMPARE(f.reads(), afterOrder + i);
        }
        QCOMPARE(bloc.state().exportJob->status, ExportStatus::processing);
        f.tick();
        QVERIFY(!bloc.isPolling());
        for (int i = 0; i < 10; ++i)
            f.tick();
        QCOMPARE(f.reads(), afterOrder + 24);
        QCOMPARE(f.timers->activeCount(), 0);

        bloc.refresh(); // an answer that again shows the export in progress
        f.settle();
        QVERIFY(bloc.isPolling());
        const int restart = f.reads();
        for (int i = 0; i < 30; ++i)
            f.tick();
        QCOMPARE(f.reads(), restart + 24);
    }

    // Polling ends once the export is no longer in progress.
    void pollingStopsWhenDone() {
        BlocFixture f;
        ArchiveExportBloc& bloc = f.open();
        bloc.start();
        f.settle();
        f.tick(); // processing
        QVERIFY(bloc.isPolling());
        f.tick(); // done
        QCOMPARE(bloc.state().exportJob->status, ExportStatus::done);
        QVERIFY(!bloc.isPolling());
        QCOMPARE(f.timers->activeCount(), 0);
        QVERIFY(f.part(0).isDownloadable());
    }

    // Chunk choices: a package without them keeps those shown; the first with them selects its first;
    // a selection once made stays.
    void chunkChoices() {
        BlocFixture f;
        f.exports().chunkChoices.clear();
        ArchiveExportBloc& bloc = f.open();
        QVERIFY(bloc.state().chunkChoices.isEmpty());
        QVERIFY(!bloc.state().selectedChunk);
        QVERIFY(!bloc.canStart());

        f.exports().chunkChoices = {5LL << 30, 1LL << 30};
        bloc.refresh();
        f.settle();
        QCOMPARE(bloc.state().chunkChoices, (QList<qint64>{5LL << 30, 1LL << 30}));
        QCOMPARE(bloc.state().selectedChunk, std::optional<qint64>(5LL << 30));

        bloc.selectChunk(double(1LL << 30));
        f.exports().chunkChoices.clear();
        bloc.refresh();
        f.settle();
        QCOMPARE(bloc.state().chunkChoices, (QList<qint64>{5LL << 30, 1LL << 30}));
        QCOMPARE(bloc.state().selectedChunk, std::optional<qint64>(1LL << 30));

        f.exports().chunkChoices = {3LL << 29};
        bloc.selectScope(f.clan());
        f.settle();
        QCOMPARE(bloc.state().chunkChoices, (QList<qint64>{3LL << 29}));
        QCOMPARE(bloc.state().selectedChunk, std::optional<qint64>(1LL << 30));

        bloc.start(); // the order's answer without choices keeps them too
        f.exports().chunkChoices.clear();
        f.settle();
        QCOMPARE(bloc.state().chunkChoices, (QList<qint64>{3LL << 29}));
        QCOMPARE(f.exports().current.value(f.clanKey()).chunkBytes, 1LL << 30);
    }

    // A package read for a scope the user has left is dropped, however late it comes.
    void stalePackageDropped() {
        BlocFixture f;
        ArchiveExportBloc& bloc = f.open();
        f.exports().seedFinished(f.personalKey(), {4096, 4096, 4096});
        f.exports().seedFinished(f.clanKey(), {2048});
        f.server->setFault(QStringLiteral("/exports"), StandinFault{.delayMs = 400, .times = 1, .method = "GET"});
        bloc.refresh();             // the personal read, answered late
        bloc.selectScope(f.clan()); // the family's, answered at once
        f.settle();
        QVERIFY(bloc.state().selectedScope->sameAs(f.clan()));
        QCOMPARE(bloc.state().exportJob->parts.size(), 1);
        QCOMPARE(bloc.state().exportJob->parts.constFirst().sizeBytes, qint64(2048));
    }

    // An order answered after the user chose another scope does not show under that scope; the next
    // load of the ordered scope does.
    void staleOrderDropped() {
        BlocFixture f;
        ArchiveExportBloc& bloc = f.open();
        f.exports().seedFinished(f.clanKey(), {2048});
        f.server->setFault(QStringLiteral("/exports"), StandinFault{.delayMs = 300, .times = 1, .method = "POST"});
        bloc.start();
        QVERIFY(bloc.state().requesting);
        bloc.selectScope(f.clan());
        f.settle();
        QVERIFY(!bloc.state().requesting);
        QVERIFY(bloc.state().selectedScope->sameAs(f.clan()));
        QCOMPARE(bloc.state().exportJob->status, ExportStatus::done);
        QCOMPARE(bloc.state().exportJob->parts.size(), 1);
        QVERIFY(!bloc.isPolling());
        bloc.selectScope(f.personal());
        f.settle();
        QVERIFY(bloc.state().exportJob && bloc.state().exportJob->isInProgress());
    }

    void orderFailureReports() {
        BlocFixture f;
        ArchiveExportBloc& bloc = f.open();
        f.server->setFault(QStringLiteral("/exports"),
                           StandinFault{.status = 422, .body = R"({"error_code":"VALIDATION_FAILED","message":"no"})",
                                        .method = "POST"});
        bloc.start();
        f.settle();
        QVERIFY(!bloc.state().requesting);
        QCOMPARE(bloc.state().errorTick, 1);
        QVERIFY(!bloc.state().errorMessage.isEmpty());
        QVERIFY(!bloc.state().downloadFailure);
        QVERIFY(!bloc.isPolling());
    }

    // One download at a time: a second request, for any part, is ignored while one runs.
    void secondDownloadIgnored() {
        BlocFixture f;
        f.exports().seedFinished(f.personalKey(), {4096, 4096});
        ArchiveExportBloc& bloc = f.open();
        bloc.requestDownload(f.part(0));
        f.settle();
        QCOMPARE(f.scripted->calls.size(), 1);
        QCOMPARE(f.scripted->calls.constFirst().name, QStringLiteral("archive_personal_part_1.zip"));
        QCOMPARE(bloc.state().download, std::optional<ArchiveExportDownloadProgress>({1, std::nullopt}));
        bloc.requestDownload(f.part(1));
        bloc.requestDownload(f.part(0));
        f.settle();
        QCOMPARE(f.scripted->calls.size(), 1);
        f.scripted->finish(0);
        f.settle();
        QVERIFY(!bloc.state().download);
        bloc.requestDownload(f.part(1));
        f.settle();
        QCOMPARE(f.scripted->calls.size(), 2);
        QCOMPARE(f.scripted->calls.at(1).name, QStringLiteral("archive_personal_part_2.zip"));
    }

    // Progress: only the running part's, only with a known total, at most ten a second and the last.
    void progressReports() {
        BlocFixture f;
        f.exports().seedFinished(f.personalKey(), {4096, 4096});
        ArchiveExportBloc& bloc = f.open();
        bloc.requestDownload(f.part(0));
        f.settle();
        const auto progress = f.scripted->calls.constFirst().progress;
        const auto fraction = [&] { return bloc.state().download->fraction; };
        progress(10, -1);
        progress(10, 0);
        QCOMPARE(fraction(), std::optional<double>());
        bloc.progressed(2, 0.5); // another part
        QCOMPARE(fraction(), std::optional<double>());
        progress(25, 100);
        QCOMPARE(fraction(), std::optional<double>(0.25));
        progress(30, 100); // within the same tenth of a second: shown once it is over, the newest
        f.timers->advance(40);
        progress(40, 100);
        QCOMPARE(fraction(), std::optional<double>(0.25));
        f.timers->advance(59);
        QCOMPARE(fraction(), std::optional<double>(0.25));
        f.timers->advance(1);
        QCOMPARE(fraction(), std::optional<double>(0.4));
        f.timers->advance(100);
        progress(50, 100);
        QCOMPARE(fraction(), std::optional<double>(0.5));
        progress(60, 100);
        progress(100, 100); // the end at once, and nothing older after it
        QCOMPARE(fraction(), std::optional<double>(1.0));
        f.timers->advance(500);
        QCOMPARE(fraction(), std::optional<double>(1.0));
        bloc.progressed(1, 0.75);
        QCOMPARE(fraction(), std::optional<double>(0.75));
    }

    void downloadOutcomes_data() {
        QTest::addColumn<int>("reason"); // -1: saved
        QTest::addColumn<int>("errorTicks");
        QTest::addColumn<int>("savedTicks");
        QTest::addColumn<bool>("refreshed");
        QTest::newRow("saved") << -1 << 0 << 1 << true;
        QTest::newRow("dialog dismissed") << int(ArchiveExportDownloadFailure::cancelled) << 0 << 0 << false;
        QTest::newRow("not ready") << int(ArchiveExportDownloadFailure::notReady) << 1 << 0 << true;
        QTest::newRow("limit reached") << int(ArchiveExportDownloadFailure::limitReached) << 1 << 0 << true;
        QTest::newRow("expired") << int(ArchiveExportDownloadFailure::expired) << 1 << 0 << true;
        QTest::newRow("failed") << int(ArchiveExportDownloadFailure::failed) << 1 << 0 << true;
        QTest::newRow("a file of that name, not to be replaced")
            << int(ArchiveExportDownloadFailure::fileExists) << 1 << 0 << true;
    }
    void downloadOutcomes() {
        QFETCH(int, reason);
        QFETCH(int, errorTicks);
        QFETCH(int, savedTicks);
        QFETCH(bool, refreshed);
        BlocFixture f;
        f.exports().seedFinished(f.personalKey(), {4096});
        ArchiveExportBloc& bloc = f.open();
        bloc.requestDownload(f.part(0));
        f.settle();
        const int readsBefore = f.reads();
        f.scripted->finish(0, reason < 0 ? ArchiveExportDownloadOutcome()
                                         : ArchiveExportDownloadOutcome(because(ArchiveExportDownloadFailure(reason))));
        f.settle();
        QVERIFY(!bloc.state().download);
        QCOMPARE(bloc.state().errorTick, errorTicks);
        QCOMPARE(bloc.state().savedTick, savedTicks);
        QCOMPARE(f.reads(), readsBefore + (refreshed ? 1 : 0));
        if (errorTicks > 0)
            QCOMPARE(bloc.state().downloadFailure, std::optional(ArchiveExportDownloadFailure(reason)));
        else
            QVERIFY(!bloc.state().downloadFailure);
    }

    // A scope change during a download leaves the new scope's cards alone; the earlier download still
    // reports its outcome, and its end does not lift the new scope's guard.
    void scopeChangeDuringADownload() {
        BlocFixture f;
        f.exports().seedFinished(f.personalKey(), {4096});
        f.exports().seedFinished(f.clanKey(), {2048, 2048});
        ArchiveExportBloc& bloc = f.open();
        bloc.requestDownload(f.part(0));
        f.settle();
        bloc.selectScope(f.clan());
        f.settle();
        QVERIFY(!bloc.state().download);
        const auto earlier = f.scripted->calls.constFirst().progress;
        earlier(50, 100);
        QVERIFY(!bloc.state().download);

        bloc.requestDownload(f.part(0)); // the family's first part
        f.settle();
        QCOMPARE(f.scripted->calls.size(), 2);
        QCOMPARE(f.scripted->calls.at(1).name, QStringLiteral("archive_family_part_1.zip"));
        f.clock->advance(1000);
        earlier(80, 100);
        QCOMPARE(bloc.state().download, std::optional<ArchiveExportDownloadProgress>({1, std::nullopt}));

        f.scripted->finish(0); // the personal part saved in the background
        f.settle();
        QCOMPARE(bloc.state().savedTick, 1);
        QCOMPARE(bloc.state().download, std::optional<ArchiveExportDownloadProgress>({1, std::nullopt}));
        bloc.requestDownload(f.part(1));
        f.settle();
        QCOMPARE(f.scripted->calls.size(), 2);
        f.scripted->calls.at(1).progress(1024, 2048);
        QCOMPARE(bloc.state().download->fraction, std::optional<double>(0.5));
        f.scripted->finish(1);
        f.settle();
        QVERIFY(!bloc.state().download);
        QCOMPARE(bloc.state().savedTick, 2);
    }

    // The part shows as downloading only once the save dialog has its place; while the dialog is open
    // no other download starts, and a dismissed dialog leaves nothing behind.
    void downloadingOnlyOncePlaced_data() {
        QTest::addColumn<bool>("dismissed");
        QTest::newRow("place chosen") << false;
        QTest::newRow("dialog dismissed") << true;
    }
    void downloadingOnlyOncePlaced() {
        QFETCH(bool, dismissed);
        BlocFixture f;
        f.exports().seedFinished(f.personalKey(), {4096, 4096});
        ArchiveExportBloc& bloc = f.open();
        f.scripted->holdPlace = true;
        bloc.requestDownload(f.part(0));
        f.settle();
        QCOMPARE(f.scripted->calls.size(), 1);
        QVERIFY(bloc.state().choosingPlace);
        QVERIFY(!bloc.state().download);
        QVERIFY(!bloc.downloading());
        bloc.requestDownload(f.part(1));
        f.settle();
        QCOMPARE(f.scripted->calls.size(), 1);
        if (dismissed) {
            f.scripted->finish(0, because(ArchiveExportDownloadFailure::cancelled));
            f.settle();
            QVERIFY(!bloc.state().choosingPlace);
            QVERIFY(!bloc.state().download);
            QCOMPARE(bloc.state().errorTick, 0);
            return;
        }
        f.scripted->place(0);
        QVERIFY(!bloc.state().choosingPlace);
        QCOMPARE(bloc.state().download, std::optional<ArchiveExportDownloadProgress>({1, std::nullopt}));
        f.scripted->finish(0);
        f.settle();
        QVERIFY(!bloc.state().download);
        QCOMPARE(bloc.state().savedTick, 1);
    }

    // A scope chosen and Start pressed before that scope's package is there: the order waits for
    // it (whether an export would be replaced is not known yet), and the loader goes once it came.
    void startWaitsForTheNewScopesPackage() {
        BlocFixture f;
        f.exports().seedFinished(f.clanKey(), {2048});
        ArchiveExportBloc& bloc = f.open();
        QVERIFY(bloc.canStart());
        f.server->setFault(QStringLiteral("/exports"), StandinFault{.delayMs = 400, .times = 1, .method = "GET"});
        bloc.selectScope(f.clan());
        QVERIFY(bloc.state().packageLoading);
        QVERIFY(!bloc.canStart());
        bloc.start();
        QVERIFY(!bloc.state().requesting);
        f.settle();
        QVERIFY(!bloc.state().packageLoading);
        QVERIFY(bloc.state().exportJob);
        QCOMPARE(bloc.state().exportJob->status, ExportStatus::done); // the family's export, kept
        int orders = 0;
        for (const StandinRequest& r : f.server->requestsTo(QStringLiteral("/exports")))
            orders += r.method == "POST";
        QCOMPARE(orders, 0);
        QVERIFY(bloc.canStart());
    }

    // An order answered while a load of its own scope runs (the user went to another scope and back)
    // stands for that load: the loader does not stay.
    void orderAnswerEndsTheLoadItOutdates() {
        BlocFixture f;
        f.exports().seedFinished(f.personalKey(), {4096});
        f.exports().seedFinished(f.clanKey(), {2048});
        ArchiveExportBloc& bloc = f.open();
        f.exports().finishAs.clear();
        f.server->setFault(QStringLiteral("/exports"), StandinFault{.delayMs = 400, .times = 1, .method = "POST"});
        bloc.start();
        QTRY_VERIFY(!f.server->requestsTo(QStringLiteral("/exports")).isEmpty() &&
                    f.server->requestsTo(QStringLiteral("/exports")).constLast().method == "POST");
        bloc.selectScope(f.clan());
        QTRY_VERIFY(!bloc.state().packageLoading);
        f.server->setFault(QStringLiteral("/exports"), StandinFault{.delayMs = 1500, .times = 1, .method = "GET"});
        bloc.selectScope(f.personal());
        QVERIFY(bloc.state().packageLoading);
        QTRY_VERIFY(!bloc.state().requesting);
        QVERIFY(!bloc.state().packageLoading);
        QVERIFY(bloc.state().exportJob && bloc.state().exportJob->isInProgress());
        f.settle();
        QVERIFY(!bloc.state().packageLoading);
    }

    // Closed: polling stops, and what arrives later changes nothing.
    void closeEndsEverything() {
        BlocFixture f;
        f.exports().seedFinished(f.personalKey(), {4096});
        ArchiveExportBloc& bloc = f.open();
        bloc.requestDownload(f.part(0));
        f.settle();
        f.exports().finishAs.clear();
        bloc.start();
        f.settle();
        QVERIFY(bloc.isPolling());
        const ArchiveExportState before = bloc.state();
        bloc.close();
        QVERIFY(!bloc.isPolling());
        QCOMPARE(f.timers->activeCount(), 0);
        f.scripted->calls.constFirst().progress(50, 100);
        f.scripted->finish(0);
        f.settle();
        QVERIFY(bloc.state() == before);
    }
};

QTEST_GUILESS_MAIN(TestArchiveExportBloc)
#include "tst_archive_export_bloc.moc"
