// The map's state holder against the stand-in, its pause on a virtual clock: one cluster request per
// pause, only the newest load counts, taps and the paging cursor through a cluster (a late page
// included), and what stays after a failure.
#include "fake_timer_scheduler.h"
#include "geo_fixture.h"

#include "presentation/geo_map/geo_map_bloc.h"

#include <QElapsedTimer>

namespace {
bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The order of the fields is that of the viewport event and of the box in the query.
struct Box {
    double west, south, east, north;
};
// The two boxes do not overlap. Lisbon and the place at 52.52, 13.40 lie in the first and the
// place at 35.01, 135.77 in the second, so the count of the cluster shown tells which box an
// answer was for.
constexpr Box kEurope{-20, 30, 30, 60};
constexpr Box kAsia{100, 0, 170, 60};
constexpr double kLisbonLat = 38.72, kLisbonLon = -9.14;
} // namespace

struct BlocFixture : GeoFixture {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeTimerScheduler> timers = std::make_shared<FakeTimerScheduler>(clock);
    QList<MediaViewerParams> opened;
    std::unique_ptr<GeoMapBloc> bloc;

    // Builds the bloc anew and replaces an earlier one, so a reference from an earlier call is no
    // longer valid. Media must be placed before the load that is to see it, not before this call.
    GeoMapBloc& make(std::optional<qint64> familyId = std::nullopt) {
        GeoMapBlocDeps deps;
        deps.getClusters = sl().get<GetGeoClustersUsecase>();
        deps.getClusterPhotos = sl().get<GetGeoClusterPhotosUsecase>();
        deps.timers = timers;
        // Records what would be shown instead of opening a viewer. The callback holds the
        // fixture's address, so the bloc must not outlive the fixture.
        deps.openViewer = [this](MediaViewerParams params) { opened.append(std::move(params)); };
        deps.serverBase = server->baseUrl();
        bloc = std::make_unique<GeoMapBloc>(familyId, std::move(deps));
        return *bloc;
    }
    // Drops the bloc while the recorded list, the timers and the server of the base are still
    // there.
    ~BlocFixture() { bloc.reset(); }

    // Only reports the move; the request follows once the timers have been advanced by the pause.
    void move(Box b, qint64 zoom) { bloc->add(GeoMapViewportChangedEvent{b.west, b.south, b.east, b.north, zoom}); }
    // True for the initial state and for a failure as well, so it says that no load is running,
    // not that one succeeded.
    bool loaded() { return bloc->state().status != GeoMapStatus::loading; }
    // The pause passes and the load it starts ends.
    bool settle() {
        // Advancing fires the timer, and the status is already loading when this returns. Without
        // that the wait below could end at once on the status of the previous load.
        timers->advance(GeoMapBloc::kViewportDebounceMs);
        return waitFor([this] { return loaded(); });
    }
    // Holds after a tap that failed or found no photos too, so callers check photosToOpen
    // themselves.
    bool opened_() { return waitFor([this] { return !bloc->state().isOpeningCluster; }); }
    int clusterRequests() { return int(requestsTo(QStringLiteral("/geo/clusters")).size()); }
    QList<StandinRequest> photoRequests() { return requestsTo(QStringLiteral("/geo/clusters/photos")); }
    // Returns the first cluster of that count, so a test that uses it needs clusters of different
    // sizes. It ends the run when there is none, as no reference could be returned.
    const GeoClusterEntity& clusterOf(qint64 count) {
        for (const GeoClusterEntity& c : bloc->state().clusters)
            if (c.count == count)
                return c;
        qFatal("no cluster of that size");
    }
    // An empty list and no list mean different things: the first is an answer without photos or
    // the end of the cluster, the second a request that failed.
    std::optional<MediaFileList> nextPage() { return await(bloc->loadNextCellPage()); }
    // A map of Europe at zoom 5 whose one cluster holds `photos` photos near Lisbon.
    bool loadedWithLisbon(int photos) {
        place(personal(), photos, kLisbonLat, kLisbonLon);
        make();
        move(kEurope, 5);
        return settle();
    }
    // Taps the first cluster and waits for its first page.
    bool openFirst() {
        // The index is the place in the list of clusters. The opening flag is set during the call,
        // so the wait does not end before the request has begun.
        bloc->clusterTapped(0);
        return opened_();
    }
};

class TestGeoMapBloc : public QObject {
    Q_OBJECT
private slots:
    // The moves come at 0, 100 and 300 ms of virtual time, and each starts the pause again. The
    // world's box in the middle would show both clusters, so a load for the wrong move would be
    // visible in the state as well.
    void movesWithinThePauseLoadOnceForTheLast() {
        BlocFixture f;
        f.place(f.personal(), 3, kLisbonLat, kLisbonLon);
        f.place(f.personal(), 4, 35.01, 135.77);
        f.make();
        f.move(kAsia, 3);
        f.timers->advance(100);
        f.move({-180, -85, 180, 85}, 2);
        f.timers->advance(200);
        f.move(kEurope, 5);
        // One millisecond short of the pause, counted from the last move: a timer still running
        // from an earlier move would have fired by now.
        f.timers->advance(GeoMapBloc::kViewportDebounceMs - 1);
        QCOMPARE(f.clusterRequests(), 0);
        QCOMPARE(f.bloc->state().status, GeoMapStatus::initial);
        QVERIFY(f.settle());
        QCOMPARE(f.clusterRequests(), 1);
        const StandinRequest r = f.requestsTo(QStringLiteral("/geo/clusters")).first();
        // The box and zoom of the last move, not of the first and not a union of the three.
        QCOMPARE(GeoFixture::value(r, QStringLiteral("bbox")), QStringLiteral("-20.0,30.0,30.0,60.0"));
        QCOMPARE(GeoFixture::value(r, QStringLiteral("zoom")), QStringLiteral("5"));
        QCOMPARE(f.bloc->state().status, GeoMapStatus::loaded);
        QCOMPARE(f.bloc->state().clusters.size(), 1);
        QCOMPARE(f.bloc->state().clusters.first().count, qint64(3));
        QCOMPARE(f.bloc->state().zoom, qint64(5));
        // The model that the map's markers are drawn from must follow the state.
        QCOMPARE(f.bloc->clusterModel()->rowCount(), 1);
    }

    void aNewerLoadDropsTheOlderAnswerAndClustersStayWhileLoading() {
        BlocFixture f;
        f.place(f.personal(), 3, kLisbonLat, kLisbonLon);
        f.place(f.personal(), 4, 35.01, 135.77);
        f.make();
        // The first answer (Europe's) comes late.
        f.server->setFault(QStringLiteral("/geo/clusters"), StandinFault{.delayMs = 600, .times = 1});
        f.move(kEurope, 5);
        f.timers->advance(GeoMapBloc::kViewportDebounceMs);
        // Waits until Europe's request has reached the server, so that the delay is spent on it
        // and not on Asia's, which is sent next.
        QVERIFY(waitFor([&] { return f.clusterRequests() == 1; }));
        QCOMPARE(f.bloc->state().status, GeoMapStatus::loading);
        f.move(kAsia, 5);
        QVERIFY(f.settle());
        // The count of 4 belongs to Asia's box, although Europe was asked for first and its answer
        // is still under way.
        QCOMPARE(f.bloc->state().clusters.first().count, qint64(4));
        // Europe's answer arrives and changes nothing.
        QTest::qWait(800);
        QCOMPARE(f.bloc->state().status, GeoMapStatus::loaded);
        QCOMPARE(f.bloc->state().clusters.size(), 1);
        QCOMPARE(f.bloc->state().clusters.first().count, qint64(4));
        // While the next load runs, the clusters stay on the map.
        f.server->setFault(QStringLiteral("/geo/clusters"), StandinFault{.delayMs = 300, .times = 1});
        f.move(kEurope, 5);
        f.timers->advance(GeoMapBloc::kViewportDebounceMs);
        QCOMPARE(f.bloc->state().status, GeoMapStatus::loading);
        // Europe has been asked for, yet Asia's cluster of 4 is still in the state; emptying it
        // here would make the markers vanish at each move.
        QCOMPARE(f.bloc->state().clusters.first().count, qint64(4));
        QVERIFY(waitFor([&] { return f.loaded(); }));
        QCOMPARE(f.bloc->state().clusters.first().count, qint64(3));
    }

    // Three taps are made while the first one's page is delayed, and one request must come of
    // them.
    void aTapWhileOpeningDoesNothing() {
        BlocFixture f;
        QVERIFY(f.loadedWithLisbon(5));
        f.server->setFault(QStringLiteral("/geo/clusters/photos"), StandinFault{.delayMs = 300, .times = 1});
        const GeoClusterEntity cluster = f.clusterOf(5);
        f.bloc->add(GeoMapClusterTappedEvent{cluster});
        // The flag is set before add returns, which is what lets the very next tap be turned away
        // without the event loop running in between.
        QVERIFY(f.bloc->state().isOpeningCluster);
        f.bloc->add(GeoMapClusterTappedEvent{cluster});
        // This is the third tap. It is ignored as well, and the wait ends with the page that the
        // first tap asked for.
        QVERIFY(f.openFirst());
        // Gives a request that should not exist the time to reach the server before they are
        // counted.
        QTest::qWait(100);
        QCOMPARE(f.photoRequests().size(), 1);
        QVERIFY(f.bloc->state().photosToOpen);
        QCOMPARE(f.bloc->state().photosToOpen->size(), 5);
    }

    // Walks through a cluster in pages of 60: the first comes with the tap, and the viewer's feed
    // brings the next 60 and the last 10.
    void aClusterOf130PagesOnThroughTheFeed() {
        BlocFixture f;
        QVERIFY(f.loadedWithLisbon(130));
        QVERIFY(f.openFirst());
        QCOMPARE(f.bloc->state().photosToOpen->size(), 60);
        // Hands the waiting photos to the viewer and clears them from the state, so the same tap
        // cannot open the viewer twice.
        f.bloc->openPhotos();
        QVERIFY(!f.bloc->state().photosToOpen);
        QCOMPARE(f.opened.size(), 1);
        const MediaViewerParams& params = f.opened.first();
        QCOMPARE(params.files.size(), 60);
        QCOMPARE(params.initialIndex, 0);
        // Paging goes one way. The viewer starts at the first photo of the first page, so there is
        // nothing to load before it.
        QVERIFY(params.feedDelegate && params.feedDelegate->loadAfter);
        QVERIFY(!params.feedDelegate->loadBefore);
        QVERIFY(!params.readOnly && !params.myCollectionOnly);

        // Passes the same file each time and still gets new pages: the position is kept by the
        // bloc's cursor and not worked out from the file.
        auto page = [&] { return await(params.feedDelegate->loadAfter(params.files.last())); };
        QCOMPARE(page()->size(), 60);
        QCOMPARE(page()->size(), 10);
        QCOMPARE(f.photoRequests().size(), 3);
        // After 60 + 60 + 10 photos the total of 130 is reached, so the end is known without
        // asking. The result is an empty list and the number of requests stays at 3.
        const std::optional<MediaFileList> end = page();
        QVERIFY(end && end->isEmpty());
        QCOMPARE(f.photoRequests().size(), 3);
        QStringList pages;
        for (const StandinRequest& r : f.photoRequests())
            pages << GeoFixture::value(r, QStringLiteral("page"));
        QCOMPARE(pages, (QStringList{"1", "2", "3"}));
    }

    void anEmptyOrFailedPageAsksTheSamePageAgain_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("givesList");
        QTest::newRow("an empty page before the total") << 200 << QByteArray(R"({"total":130,"page":2,"items":[]})") << true;
        QTest::newRow("a failed page") << 503 << QByteArray() << false;
    }
    // The cursor moves on only with a page that brought photos. If it moved on a failure or an
    // empty answer, the 60 photos of page 2 would be skipped without notice.
    void anEmptyOrFailedPageAsksTheSamePageAgain() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, givesList);
        BlocFixture f;
        QVERIFY(f.loadedWithLisbon(130));
        QVERIFY(f.openFirst());
        f.answer(QStringLiteral("/geo/clusters/photos"), body, status, 1);
        const std::optional<MediaFileList> spoiled = f.nextPage();
        QCOMPARE(bool(spoiled), givesList);
        if (spoiled)
            QVERIFY(spoiled->isEmpty());
        const std::optional<MediaFileList> again = f.nextPage();
        QVERIFY(again);
        QCOMPARE(again->size(), 60);
        // The last two requests both name page 2: the spoiled one and its repetition.
        QCOMPARE(GeoFixture::value(f.photoRequests().last(), QStringLiteral("page")), QStringLiteral("2"));
        QCOMPARE(GeoFixture::value(f.photoRequests().at(f.photoRequests().size() - 2), QStringLiteral("page")),
                 QStringLiteral("2"));
    }

    // The failed move asked for zoom 8 while the clusters still shown were grouped at 5. The state
    // keeps the zoom that belongs to its clusters, so a tap asks for the same cell that was
    // counted.
    void afterAFailedLoadTheClustersStayAndATapUsesTheLastGoodZoom() {
        BlocFixture f;
        QVERIFY(f.loadedWithLisbon(5));
        // Without a number of times this fault stays until clearFaults below, and it covers the
        // clusters path alone, so the tap can still succeed.
        f.answer(QStringLiteral("/geo/clusters"), QByteArray(), 503);
        f.move({-15, 35, 0, 45}, 8);
        QVERIFY(f.settle());
        QCOMPARE(f.bloc->state().status, GeoMapStatus::failure);
        QVERIFY(!f.bloc->state().errorMessage.isEmpty());
        QCOMPARE(f.bloc->state().failureSeq, quint64(1));
        QCOMPARE(f.bloc->state().clusters.size(), 1);
        QCOMPARE(f.bloc->state().zoom, qint64(5));
        QVERIFY(f.openFirst());
        QCOMPARE(GeoFixture::value(f.photoRequests().first(), QStringLiteral("zoom")), QStringLiteral("5"));
        QVERIFY(f.bloc->state().photosToOpen);
        // The tap that worked is no new failure: the screen notices each failure once.
        QCOMPARE(f.bloc->state().status, GeoMapStatus::failure);
        // The status is still failure after the good tap, so the number is what tells a new
        // failure from an old one.
        QCOMPARE(f.bloc->state().failureSeq, quint64(1));
        f.server->clearFaults();
        f.move(kEurope, 5);
        QVERIFY(f.settle());
        QCOMPARE(f.bloc->state().status, GeoMapStatus::loaded);
        QVERIFY(f.bloc->state().errorMessage.isEmpty());
    }

    void aTapWithoutPhotosOrFailingOpensNothingAndLeavesNoCursor_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no photos") << 200 << QByteArray(R"({"total":0,"items":[]})");
        QTest::newRow("a failure") << 500 << QByteArray();
    }
    // A tap that gives nothing must also drop the cursor of the cluster opened before it.
    // Otherwise the feed would go on with page 2 of a cluster that is no longer the one tapped.
    void aTapWithoutPhotosOrFailingOpensNothingAndLeavesNoCursor() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        BlocFixture f;
        QVERIFY(f.loadedWithLisbon(130));
        // A cursor from an earlier tap is forgotten too.
        QVERIFY(f.openFirst());
        // Marks the first photos as taken without going through the viewer, so the list of opened
        // viewers stays empty for the check at the end.
        f.bloc->add(GeoMapOpenConsumedEvent{});
        f.answer(QStringLiteral("/geo/clusters/photos"), body, status, 1);
        QVERIFY(f.openFirst());
        QVERIFY(!f.bloc->state().photosToOpen);
        QCOMPARE(f.bloc->state().status, status == 200 ? GeoMapStatus::loaded : GeoMapStatus::failure);
        QCOMPARE(f.bloc->state().failureSeq, quint64(status == 200 ? 0 : 1));
        // A surviving cursor would send a request for page 2 here. With none left, the answer is
        // an empty list and the number of requests does not change.
        const int asked = int(f.photoRequests().size());
        const std::optional<MediaFileList> next = f.nextPage();
        QVERIFY(next && next->isEmpty());
        QCOMPARE(f.photoRequests().size(), asked);
        f.bloc->openPhotos();
        QVERIFY(f.opened.isEmpty());
    }

    // Both clusters hold 130 photos, so page sizes alone cannot tell them apart. The test
    // therefore looks at the position that is sent and not just at how many photos come back.
    void aLatePageMovesOnlyTheCursorItWasAskedFor() {
        BlocFixture f;
        f.place(f.personal(), 130, kLisbonLat, kLisbonLon);
        f.place(f.personal(), 130, 52.52, 13.40);
        f.make();
        f.move(kEurope, 5);
        QVERIFY(f.settle());
        QCOMPARE(f.bloc->state().clusters.size(), 2);
        // The order of the clusters is not fixed, so the latitude decides: 38.72 lies below 45 and
        // 52.52 above it.
        const GeoClusterEntity lisbon = f.bloc->state().clusters.at(0).latitude < 45 ? f.bloc->state().clusters.at(0)
                                                                                     : f.bloc->state().clusters.at(1);
        const GeoClusterEntity berlin = f.bloc->state().clusters.at(0).latitude < 45 ? f.bloc->state().clusters.at(1)
                                                                                     : f.bloc->state().clusters.at(0);
        f.bloc->add(GeoMapClusterTappedEvent{lisbon});
        QVERIFY(f.opened_());
        f.bloc->add(GeoMapOpenConsumedEvent{});
        // Lisbon's second page is slow; meanwhile Berlin is opened.
        f.server->setFault(QStringLiteral("/geo/clusters/photos"), StandinFault{.delayMs = 500, .times = 1});
        // The outer optional says whether the call has ended, the inner one whether it brought a
        // page.
        std::optional<std::optional<MediaFileList>> late;
        // The bloc and the result are passed as parameters, not captured. Parameters live in the
        // coroutine's frame, whereas captures would be gone with the temporary lambda at the first
        // suspension. The result is held by reference, so it must stay in place until the
        // coroutine has ended, which the wait below ensures.
        auto pending = [](GeoMapBloc* bloc, std::optional<std::optional<MediaFileList>>& out) -> QCoro::Task<void> {
            out = co_await bloc->loadNextCellPage();
        }(f.bloc.get(), late);
        // The second photo request is Lisbon's page 2. Seeing it arrive before the next tap makes
        // sure that the delay falls on it and not on Berlin's first page.
        QVERIFY(waitFor([&] { return f.photoRequests().size() == 2; }));
        f.bloc->add(GeoMapClusterTappedEvent{berlin});
        QVERIFY(f.opened_());
        QVERIFY(f.bloc->state().photosToOpen);
        QVERIFY(waitFor([&] { return late.has_value(); }));
        // The late page is still handed to the caller that asked for it, even though another
        // cluster is now open.
        QCOMPARE(late->value().size(), 60);
        // Berlin pages on from its own first page.
        const std::optional<MediaFileList> next = f.nextPage();
        QVERIFY(next);
        QCOMPARE(next->size(), 60);
        const StandinRequest asked = f.photoRequests().last();
        // Page 2 shows that Lisbon's late page did not push Berlin's cursor on to 3, and the
        // latitude shows that the cursor still points at Berlin.
        QCOMPARE(GeoFixture::value(asked, QStringLiteral("page")), QStringLiteral("2"));
        QCOMPARE(GeoFixture::value(asked, QStringLiteral("lat")).toDouble(), berlin.latitude);
        // 130 less the two pages of 60 leaves 10, and the call after that finds the end.
        QCOMPARE(f.nextPage()->size(), 10);
        QVERIFY(f.nextPage()->isEmpty());
    }
};

// The bloc is tested without a window, so the core application's event loop is enough.
QTEST_GUILESS_MAIN(TestGeoMapBloc)
#include "tst_geo_map_bloc.moc"
