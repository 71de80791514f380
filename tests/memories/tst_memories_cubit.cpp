// The memories strip's state holder against the stand-in: only the latest request counts, silent
// re-reads on the refresh bus and on a return to the foreground, the "rebuilt" log, failures, close.
#include "memories_standin_harness.h"

#include "core/services/app_lifecycle_source.h"
#include "domain/timeline/memory_feed_refresh_bus.h"
#include "domain/timeline/memory_generation_tracker.h"
#include "presentation/memories/memories_cubit.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// The real use case, counting the answers that came back (the state holder drops some silently).
class CountingGetMemories : public GetMemoriesUsecase {
public:
    using GetMemoriesUsecase::GetMemoriesUsecase;
    // Counts successes and failures alike, so a test can wait for an answer that changes no state.
    int answered = 0;
    QCoro::Task<Result<MemoriesFeedEntity>> operator()(GetMemoriesParams params) override {
        // The qualified name runs the real use case; a plain call would come back to this
        // override.
        auto call = GetMemoriesUsecase::operator()(params);
        Result<MemoriesFeedEntity> result = co_await std::move(call);
        ++answered;
        co_return result;
    }
};

// Upper limit in milliseconds for the QTRY macros, which go on as soon as their condition holds.
constexpr int kWait = 15000;
} // namespace

class TestMemoriesCubit : public QObject {
    Q_OBJECT
    std::unique_ptr<MemoriesStandinHarness> h;
    std::shared_ptr<CountingGetMemories> getMemories;
    // The tests fire this bus and the lifecycle source below by hand; the cubit holds the same
    // objects through deps().
    std::shared_ptr<MemoryFeedRefreshBus> bus;
    std::shared_ptr<AppLifecycleSource> lifecycle;
    std::unique_ptr<MemoriesCubit> cubit;
    // An entry is the status name and the card count, such as "loaded 2".
    QStringList statuses; // every state the cubit emitted, with its memory titles

    MemoriesCubitDeps deps() {
        // Each call makes a new generation tracker, while the use case, bus, logger and lifecycle
        // source are shared between the cubits built from it.
        return {getMemories, std::make_shared<MemoryGenerationTracker>(), bus, h->logger, lifecycle};
    }
    QList<qint64> shownIds() const {
        QList<qint64> ids;
        for (const MemoryEntity& m : cubit->state().memories)
            ids << m.id;
        return ids;
    }
    // The expected ids in the order of the server's store, which the shown ids must match exactly.
    QList<qint64> idsOf(qint64 space) {
        QList<qint64> ids;
        for (const StandinMemory& m : h->memories().spaces.value(space).memories)
            ids << m.id;
        return ids;
    }
    int requestsTo(const QString& path) const { return int(h->server->requestsTo(path).size()); }
    // Nothing clears the logger within a test, so the expected lists are cumulative.
    QStringList infoLogs() const {
        QStringList out;
        for (const LogEntry& e : h->logger->entries())
            if (e.level == LogEntry::Level::Info && e.message.trimmed().startsWith(QLatin1String("memories")))
                out << e.message.trimmed();
        return out;
    }
    // Afterwards one answer has been counted, and statuses and recorded requests are empty, so the
    // next read is awaited as answer 2. A failed wait returns from this helper only, before the
    // clearing.
    void loadPersonalAndWait() {
        cubit->loadFeed(std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(cubit->isLoaded(), kWait);
        statuses.clear();
        h->server->clearRequests();
    }

private slots:
    void init() {
        h = std::make_unique<MemoriesStandinHarness>();
        h->media().generate(h->personalSpace(), 12, QDate::currentDate(), 1, 3);
        // Two personal memories and one in each family explain the "loaded 2" and "loaded 1" the
        // tests expect.
        for (const char* title : {"One", "Two"})
            h->addMemory(h->personalSpace(), MemoriesStandinHarness::memory("trip", title));
        for (const qint64 family : {7, 8}) {
            const qint64 space = h->joinFamily(family, QStringLiteral("owner"));
            h->addMemory(space, MemoriesStandinHarness::memory("custom", "Family"));
        }
        getMemories = std::make_shared<CountingGetMemories>(h->repository);
        bus = std::make_shared<MemoryFeedRefreshBus>();
        lifecycle = std::make_shared<AppLifecycleSource>();
        cubit = std::make_unique<MemoriesCubit>(deps());
        statuses.clear();
        // Connected after construction, so only states emitted from here on are recorded.
        connect(cubit.get(), &MemoriesCubit::stateChanged, this, [this] {
            statuses << cubit->statusName() + QLatin1Char(' ') + QString::number(cubit->count());
        });
    }
    void cleanup() {
        // The cubit goes before the harness whose server and logger it works with.
        cubit.reset();
        h.reset();
    }

    void latestLoadWins_data() {
        QTest::addColumn<QString>("delayed");
        QTest::newRow("the first answered last") << "/families/7/memories";
        QTest::newRow("the second answered last") << "/families/8/memories";
    }
    void latestLoadWins() {
        QFETCH(QString, delayed);
        // A delay on family 7 makes the superseded answer arrive last; on family 8 it arrives
        // first. Both rows must end the same.
        h->server->setFault(delayed, StandinFault{.delayMs = 700});
        cubit->loadFeed(7);
        // Called before the event loop can deliver an answer, so both loads are under way
        // together. Each emits its own "loading 0", and only family 8 adds "loaded 1".
        cubit->loadFeed(8);
        // Waits for both answers rather than for the loaded state, since in the first row that
        // state shows before the outdated answer has come in.
        QTRY_COMPARE_WITH_TIMEOUT(getMemories->answered, 2, kWait);
        QCOMPARE(cubit->familyId(), std::optional<qint64>(8));
        QCOMPARE(shownIds(), idsOf(StandinMediaStore::familySpace(8)));
        // The first family's memories never showed.
        QCOMPARE(statuses, (QStringList{"loading 0", "loading 0", "loaded 1"}));
    }

    void resumedBeforeAnyLoadSendsNothing() {
        QSignalSpy resumed(lifecycle.get(), &AppLifecycleSource::resumed);
        // Three reports make one resumed signal: the first active state is a start, and only the
        // one after inactive is a return.
        for (const auto state : {Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationActive})
            lifecycle->report(state);
        QCOMPARE(resumed.count(), 1);
        bus->requestRefresh();
        // Had the signal or the bus sent a read before this load, the path would count more than
        // one request.
        cubit->loadFeed(std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(getMemories->answered, 1, kWait);
        QCOMPARE(requestsTo(QStringLiteral("/memories")), 1);
        QCOMPARE(statuses, (QStringList{"loading 0", "loaded 2"}));
    }

    void silentRefresh_data() {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("refresh bus") << "bus";
        QTest::newRow("back in the foreground") << "resumed";
    }
    void silentRefresh() {
        QFETCH(QString, trigger);
        // Without a first active report, the later inactive and active pair would count as a
        // start, not as a return.
        lifecycle->report(Qt::ApplicationActive);
        loadPersonalAndWait();
        h->addMemory(h->personalSpace(), MemoriesStandinHarness::memory("period", "Three"));
        if (trigger == u"bus") {
            bus->requestRefresh();
        } else {
            lifecycle->report(Qt::ApplicationInactive);
            lifecycle->report(Qt::ApplicationActive);
        }
        QTRY_COMPARE_WITH_TIMEOUT(getMemories->answered, 2, kWait);
        QCOMPARE(requestsTo(QStringLiteral("/memories")), 1);
        // A silent re-read emits no "loading": the two cards stay until the single new state with
        // 2 + 1 = 3.
        QCOMPARE(statuses, QStringList{"loaded 3"});
        QCOMPARE(shownIds(), idsOf(h->personalSpace()));
    }

    void rebuiltLogOncePerChangedGeneration() {
        loadPersonalAndWait();
        // The same generation comes back, so nothing is logged.
        cubit->refresh();
        QTRY_COMPARE_WITH_TIMEOUT(getMemories->answered, 2, kWait);
        QCOMPARE(infoLogs(), QStringList());

        const QString rebuilt = QStringLiteral("memories feed rebuilt for personal — ids refreshed");
        // The rebuild changes the generation on the server alone; the client learns of it with the
        // next refresh.
        h->memories().rebuild(h->personalSpace());
        cubit->refresh();
        QTRY_COMPARE_WITH_TIMEOUT(getMemories->answered, 3, kWait);
        QCOMPARE(infoLogs(), QStringList{rebuilt});
        // The new ids are the ones shown.
        QCOMPARE(shownIds(), idsOf(h->personalSpace()));
        // The generation seen last is remembered, so this read adds no second line.
        cubit->refresh();
        QTRY_COMPARE_WITH_TIMEOUT(getMemories->answered, 4, kWait);
        QCOMPARE(infoLogs(), QStringList{rebuilt});

        // Another space's first feed is no rebuild; its own change is.
        h->memories().rebuild(StandinMediaStore::familySpace(7));
        // The family was rebuilt before its first read, but there is no earlier generation of that
        // space to compare with, so no line is logged.
        cubit->loadFeed(7);
        QTRY_COMPARE_WITH_TIMEOUT(getMemories->answered, 5, kWait);
        QCOMPARE(infoLogs(), QStringList{rebuilt});
        h->memories().rebuild(StandinMediaStore::familySpace(7));
        // Refresh reads the space loaded last, now family 7.
        cubit->refresh();
        QTRY_COMPARE_WITH_TIMEOUT(getMemories->answered, 6, kWait);
        QCOMPARE(infoLogs(),
                 (QStringList{rebuilt, QStringLiteral("memories feed rebuilt for family:7 — ids refreshed")}));
    }

    void failedRefreshKeepsTheCardsAndLogs() {
        loadPersonalAndWait();
        h->server->setFault(QStringLiteral("/memories"), StandinFault{.status = 500});
        bus->requestRefresh();
        QTRY_COMPARE_WITH_TIMEOUT(getMemories->answered, 2, kWait);
        // A failed silent read emits no state at all; the log line is its only trace.
        QCOMPARE(statuses, QStringList());
        QCOMPARE(cubit->statusName(), QStringLiteral("loaded"));
        QCOMPARE(cubit->count(), 2);
        const QStringList logs = infoLogs();
        QCOMPARE(logs.size(), 1);
        // The length check demands some error text after the prefix and leaves its wording open.
        QVERIFY2(logs.first().startsWith(QLatin1String("memories refresh failed: ")) &&
                     logs.first().size() > QStringLiteral("memories refresh failed: ").size(),
                 qPrintable(logs.first()));
    }

    void failedLoadShowsFailure_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("server error") << QByteArray() << 500;
        // Valid JSON with status 200, yet one entry with a boolean id fails the whole feed instead
        // of being left out.
        QTest::newRow("one unreadable memory") << QByteArray(R"({"memories": [{"id": 1}, {"id": true}]})") << 200;
    }
    void failedLoadShowsFailure() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        h->server->setFault(QStringLiteral("/memories"), StandinFault{.status = status, .body = body});
        cubit->loadFeed(std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(getMemories->answered, 1, kWait);
        // A visible load reports its failure through the state, and unlike a silent refresh it
        // logs no info line.
        QCOMPARE(statuses, (QStringList{"loading 0", "failure 0"}));
        QCOMPARE(infoLogs(), QStringList());
    }

    // A silent refresh that overtakes a visible load counts alone: when it fails, the load's late
    // answer does not show either and the strip stays hidden (loading) until the next read.
    void refreshOvertakingALoadThatFails() {
        h->server->setFault(QStringLiteral("/memories"), StandinFault{.delayMs = 700, .times = 1});
        cubit->loadFeed(std::nullopt);
        // The load's request must have reached the server and taken the delay before the next
        // fault is set on the same path.
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(QStringLiteral("/memories")), 1, kWait);
        h->server->setFault(QStringLiteral("/memories"), StandinFault{.status = 500, .times = 1});
        cubit->refresh();
        QTRY_COMPARE_WITH_TIMEOUT(getMemories->answered, 2, kWait);
        // Both answers are in and neither added a state: the refresh failed, and the load was no
        // longer the latest request.
        QCOMPARE(statuses, QStringList{"loading 0"});
        QCOMPARE(infoLogs().size(), 1);
        // Both faults applied to one request each, so this read succeeds and ends the loading
        // state.
        cubit->refresh();
        QTRY_COMPARE_WITH_TIMEOUT(getMemories->answered, 3, kWait);
        QCOMPARE(statuses, (QStringList{"loading 0", "loaded 2"}));
    }

    void nothingAfterClose() {
        lifecycle->report(Qt::ApplicationActive);
        h->server->setFault(QStringLiteral("/memories"), StandinFault{.delayMs = 500});
        cubit->loadFeed(std::nullopt);
        // Closing only after the request has arrived makes sure that an answer is still on its
        // way.
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(QStringLiteral("/memories")), 1, kWait);
        cubit->close();
        statuses.clear();
        // The use case still finishes after the close, which shows that the late answer came and
        // was dropped.
        QTRY_COMPARE_WITH_TIMEOUT(getMemories->answered, 1, kWait);
        // From here each way to start a read is tried on the closed cubit: bus, foreground,
        // refresh and load.
        bus->requestRefresh();
        lifecycle->report(Qt::ApplicationInactive);
        lifecycle->report(Qt::ApplicationActive);
        cubit->refresh();
        cubit->loadFeed(7);
        QCOMPARE(statuses, QStringList());
        QCOMPARE(cubit->statusName(), QStringLiteral("loading"));
        // Nothing more was asked (a request would have been recorded before its answer).
        h->server->clearFaults();
        // A second, open cubit runs a full load, which gives a stray request time to reach the
        // server. The total of 2 is the delayed load plus this one.
        MemoriesCubit probe(deps());
        probe.loadFeed(8);
        QTRY_VERIFY_WITH_TIMEOUT(probe.isLoaded(), kWait);
        QCOMPARE(int(h->server->requests().size()), 2);
    }
};

// No display is needed, as the application states are reported by hand.
QTEST_GUILESS_MAIN(TestMemoriesCubit)
#include "tst_memories_cubit.moc"
