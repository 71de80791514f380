// The location editor's state holder with the application's save operations and geo use cases, over
// the real HTTP client against the stand-in: the bodies a save sends for a photo and for an album,
// what the server then says of the photo, a place search text that reaches the server as typed, and
// the pause of the city search on a virtual clock.
#include "async_test.h"
#include "fake_timer_scheduler.h"
#include "fakes.h"
#include "test_api_client.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "data/albums/albums_api.h"
#include "data/albums/albums_registrations.h"
#include "data/geo/geo_api.h"
#include "data/geo/geo_registrations.h"
#include "data/geo/geo_repository_impl.h"
#include "data/media/media_api.h"
#include "data/media/media_registrations.h"
#include "presentation/location_editor/location_editor_page.h"
#include "presentation/location_editor/location_editor_place_search.h"
#include "standin_albums.h"
#include "standin_auth.h"
#include "standin_media_store.h"
#include "standin_places.h"
#include "standin_server.h"

#include <QJsonDocument>
#include <QtTest>

namespace {
// An upper bound in milliseconds. The waits end as soon as their condition holds, so the full ten
// seconds are spent only by a run that fails.
constexpr int kWait = 10000;

// Drops the message, as there is no window here to show it; the tests judge a save by the state
// holder's status and by the requests the server recorded.
struct SilentNotices : ISnackbarService {
    void showSnackbar(const QString&) override {}
};

// A signed-in client against a fresh stand-in with one photo near Berlin and one album of the caller,
// and the media, album and geo rows of the locator on it.
struct EditorFixture : TestApiClient {
    // Declared before the client, so it is destroyed after it: members go in reverse order, and
    // the client still has a live server while it is torn down.
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<ApiHttpClient> client;
    qint64 photoId = 0;
    qint64 albumId = 0;

    // The order matters: baseUrl() is read after start(), and the token, the photo and the album
    // all belong to the one account, so the signed-in client is asking about its own things. The
    // locator rows go in from the bottom up (client, APIs, repositories, use cases), so what a
    // layer looks up is already there.
    EditorFixture() {
        registerAllStandinRoutes(*server);
        if (!server->start(0))
            qFatal("stand-in did not start");
        auto& auth = server->state<StandinAuthStore>();
        StandinAccount& me = auth.addAccount(QStringLiteral("ana"), QStringLiteral("ana@example.com"),
                                             QStringLiteral("correct horse"));
        await(tokens->setAuthToken(auth.issueToken(me.id)));
        auto& media = server->state<StandinMediaStore>();
        StandinMediaRecord photo;
        photo.id = 1001; // its EXIF names the city (every fifth id names the country only)
        photo.shotAtSecs = 1700000000;
        photo.latitude = 52.52f;
        photo.longitude = 13.405f;
        photoId = media.addMedia(media.personalSpace(me.id), photo);
        albumId = server->state<StandinAlbumsStore>().addPersonal(me.id, QStringLiteral("Summer")).id;

        client = makeClient(server->baseUrl(), InterceptorLogger([](QtMsgType, const QString&) {}));
        // The locator is shared by the whole process while each test builds its own fixture, so
        // rows left from elsewhere must go before these are added.
        sl().reset();
        sl().registerSingleton<IHttpClient>(client);
        sl().registerSingleton<ISnackbarService>(std::make_shared<SilentNotices>());
        const QString base = server->baseUrl().toString();
        sl().registerSingleton<MediaApi>(std::make_shared<MediaApi>(client, base));
        sl().registerSingleton<AlbumsApi>(std::make_shared<AlbumsApi>(client, base));
        sl().registerSingleton<GeoApi>(std::make_shared<GeoApi>(client, base));
        registerMediaRepositories(sl());
        registerMediaUsecases(sl());
        registerAlbumsRepositories(sl());
        registerAlbumsUsecases(sl());
        registerGeoRepositories(sl());
        registerGeoUsecases(sl());
    }
    // The body runs before the members are destroyed, so the locator lets go of its objects while
    // the server and client still exist.
    ~EditorFixture() { sl().reset(); }

    // The Started event is added here, so loading may still be under way on return and callers
    // wait with settled() before they read the state. With no initial values the pin stands on the
    // default point, latitude 20 and longitude 0. The other dependencies come from the locator, so
    // the fixture has to outlive the returned object; the tests declare the fixture first for
    // that.
    std::unique_ptr<LocationEditorBloc> editor(bool album, LocationEditorInitial initial = {}) {
        auto save = album ? LocationEditorPage::albumSaveOperation(albumId)
                          : LocationEditorPage::mediaSaveOperation(photoId);
        auto bloc = std::make_unique<LocationEditorBloc>(LocationEditorBlocDeps::fromLocator(std::move(save)),
                                                         std::move(initial));
        bloc->add(LocationEditorStarted{});
        return bloc;
    }
    QList<StandinRequest> requestsTo(const QString& path) const { return server->requestsTo(path); }
    // Asks over the same signed-in client. The answer is taken as bytes and parsed here; if it is
    // not a JSON object the result is empty, and a comparison with a real city name then fails.
    QJsonObject exifOfPhoto() {
        HttpRequest request = HttpRequest::to("GET", server->baseUrl().toString() + QStringLiteral("/media/%1/exif").arg(photoId));
        request.responseType = HttpResponseType::Bytes;
        auto task = client->send(std::move(request));
        return QJsonDocument::fromJson(await(std::move(task)).body).object();
    }
};

// Runs the event loop until neither list is loading, and returns false after kWait. The condition
// is tried at once, so this helps after an event only if adding that event has already raised its
// loading flag.
bool settled(LocationEditorBloc& bloc) {
    return QTest::qWaitFor([&] { return !bloc.state().countriesLoading && !bloc.state().placesLoading; }, kWait);
}
} // namespace

class TestLocationEditorStandin : public QObject {
    Q_OBJECT
private slots:
    void whatASaveSends_data() {
        QTest::addColumn<bool>("album");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("city");
        QTest::newRow("a photo's place") << false << true << QByteArray(R"({"geo_place_id":13})") << "Porto";
        QTest::newRow("a photo's pin, whole degrees as reals")
            << false << false << QByteArray(R"({"lat":20.0,"lon":0.0})") << "";
        QTest::newRow("an album's place") << true << true << QByteArray(R"({"geo_place_id":13})") << "Porto";
        QTest::newRow("an album's pin, whole degrees as reals")
            << true << false << QByteArray(R"({"lat":20.0,"lon":0.0})") << "";
    }
    void whatASaveSends() {
        QFETCH(bool, album);
        QFETCH(bool, manual);
        QFETCH(QByteArray, body);
        QFETCH(QString, city);
        EditorFixture f;
        auto bloc = f.editor(album);
        QVERIFY(settled(*bloc));
        QVERIFY(!bloc->state().countries.isEmpty());
        if (manual) {
            // Portugal from the server's list, then Porto from its places; the pin moves meanwhile.
            bloc->add(LocationEditorMapMoved{51.0, 7.0});
            // The pin has just been moved to 51, 7, yet the expected body holds nothing but the
            // place id: in manual mode the chosen place is what gets saved, not the map's
            // position.
            bloc->add(LocationEditorManualToggled{true});
            for (const GeoCountryEntity& c : bloc->state().countries)
                if (c.countryCode == u"PT")
                    bloc->add(LocationEditorCountrySelected{c});
            QVERIFY(settled(*bloc));
            // A copy, so the iterator found below stays valid whatever later events do to the
            // state's own list.
            const QList<GeoPlaceEntity> places = bloc->state().places;
            const auto porto = std::find_if(places.cbegin(), places.cend(), [](const auto& p) { return p.name == u"Porto"; });
            QVERIFY(porto != places.cend());
            bloc->add(LocationEditorPlaceSelected{*porto});
        }
        bloc->add(LocationEditorSaved{});
        // Waits for the save to end either way, so a failed one shows up in the next line as a
        // wrong status and not as a timeout.
        QTRY_VERIFY_WITH_TIMEOUT(bloc->state().status != LocationEditorStatus::saving, kWait);
        QCOMPARE(bloc->state().status, LocationEditorStatus::saved);
        const QString path = album ? QStringLiteral("/albums/%1/location").arg(f.albumId)
                                   : QStringLiteral("/media/%1/location").arg(f.photoId);
        const QList<StandinRequest> puts = f.requestsTo(path);
        // Checked before first() is used, which needs a non-empty list; it also shows that one
        // save makes one request.
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().method, QByteArray("PUT"));
        // Both sides are parsed and written out again, so spacing and key order don't count. That
        // also hides how a number was spelt, which is why the raw bytes are looked at next.
        QCOMPARE(QJsonDocument::fromJson(puts.first().body).toJson(QJsonDocument::Compact), QJsonDocument::fromJson(body).toJson(QJsonDocument::Compact));
        // Reals stay reals on the wire: 20.0, never 20.
        if (!manual) {
            QVERIFY2(puts.first().body.contains("20.0"), puts.first().body.constData());
            QVERIFY2(puts.first().body.contains("0.0"), puts.first().body.constData());
        }
        QVERIFY(bloc->state().result);
        // A pin's result has no city, and value_or turns that into the empty string of the pin
        // rows.
        QCOMPARE(bloc->state().result->city.value_or(QString()), city);
        if (!album && manual) {
            // The server now names that place for the photo.
            const QJsonObject place = f.exifOfPhoto().value(QStringLiteral("place")).toObject();
            QCOMPARE(place.value(QStringLiteral("city")).toString(), QStringLiteral("Porto"));
            QCOMPARE(place.value(QStringLiteral("country_code")).toString(), QStringLiteral("PT"));
        }
    }

    // The fault is good for one request: the first PUT gets a 500 and the second goes through. The
    // same state holder is used for both, so an error must leave it able to save again with its
    // pin unchanged. No city was picked, yet the result names Berlin for the pin.
    void aFailedSaveIsAnError() {
        EditorFixture f;
        auto bloc = f.editor(false, {std::nullopt, 52.52, 13.405});
        QVERIFY(settled(*bloc));
        f.server->setFault(QStringLiteral("/media/%1/location").arg(f.photoId), StandinFault{.status = 500, .times = 1});
        bloc->add(LocationEditorSaved{});
        QTRY_COMPARE_WITH_TIMEOUT(bloc->state().status, LocationEditorStatus::error, kWait);
        bloc->add(LocationEditorSaved{});
        QTRY_COMPARE_WITH_TIMEOUT(bloc->state().status, LocationEditorStatus::saved, kWait);
        QCOMPARE(bloc->state().result->city, std::optional<QString>(QStringLiteral("Berlin")));
    }

    void aSearchTextReachesTheServerAsTyped() {
        EditorFixture f;
        // The country code is given in lower case and still has to select the entry whose code is
        // FR.
        auto bloc = f.editor(false, {QStringLiteral("fr"), std::nullopt, std::nullopt});
        QVERIFY(settled(*bloc));
        QCOMPARE(bloc->state().selectedCountry->countryCode, QStringLiteral("FR"));
        bloc->add(LocationEditorManualToggled{true});
        QVERIFY(settled(*bloc));
        // Each odd character has a purpose: unescaped, "&" would start another query parameter,
        // "#" would begin the fragment and cut the text off, and "É" needs UTF-8 escapes. The
        // spaces added around the text must be trimmed, while those inside it stay.
        const QString text = QStringLiteral("Saint-Étienne & co #2");
        bloc->searchPlaces(QStringLiteral("  ") + text + QStringLiteral(" "));
        QVERIFY(settled(*bloc));
        const QList<StandinRequest> asked = f.requestsTo(QStringLiteral("/geo/places"));
        // One request came from turning manual mode on, the other from the search.
        QVERIFY(asked.size() >= 2);
        const StandinRequest& last = asked.last();
        QCOMPARE(last.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), text);
        QCOMPARE(last.query.queryItemValue(QStringLiteral("country")), QStringLiteral("FR"));
        QCOMPARE(last.query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
        QVERIFY(!last.query.hasQueryItem(QStringLiteral("per_page")));
        // The first search, for every place, sent no text at all.
        QVERIFY(!asked.first().query.hasQueryItem(QStringLiteral("q")));
        QCOMPARE(bloc->state().placeQuery, text);
        // Nothing matches this text, so the places loaded earlier must have given way to an empty
        // list.
        QVERIFY(bloc->state().places.isEmpty());
    }

    // Only the typing pause runs on the fake clock; requests still take real time, so advance()
    // moves the first and settled() waits for the second.
    void theCitySearchWaitsForTheLastKeystroke() {
        EditorFixture f;
        auto clock = std::make_shared<FakeClock>();
        auto timers = std::make_shared<FakeTimerScheduler>(clock);
        auto bloc = f.editor(false, {QStringLiteral("DE"), std::nullopt, std::nullopt});
        QVERIFY(settled(*bloc));
        bloc->add(LocationEditorManualToggled{true});
        QVERIFY(settled(*bloc));
        // Turning manual mode on has already searched once, so later counts are measured from
        // here.
        const int before = int(f.requestsTo(QStringLiteral("/geo/places")).size());
        {
            LocationEditorPlaceSearch search(bloc.get(), timers);
            // Each keystroke restarts a pause of 300 ms. The keys fall at 0, 120 and 240, so the
            // search is due at 540. Advancing by 299 reaches 539, well past 300 and 420, where the
            // first two pauses would have ended had they not been replaced; one more millisecond
            // sends the search.
            search.textEdited(QStringLiteral("B"));
            timers->advance(120);
            search.textEdited(QStringLiteral("Be"));
            timers->advance(120);
            search.textEdited(QStringLiteral("Ber "));
            timers->advance(299);
            QCoreApplication::processEvents();
            QCOMPARE(int(f.requestsTo(QStringLiteral("/geo/places")).size()), before);
            timers->advance(1);
            QVERIFY(settled(*bloc));
            const QList<StandinRequest> asked = f.requestsTo(QStringLiteral("/geo/places"));
            QCOMPARE(int(asked.size()), before + 1);
            // The space typed after "Ber" was trimmed.
            QCOMPARE(asked.last().query.queryItemValue(QStringLiteral("q")), QStringLiteral("Ber"));
            QCOMPARE(bloc->state().places.first().name, QStringLiteral("Berlin"));

            // Closing the picker before the pause ends sends nothing.
            search.textEdited(QStringLiteral("Ham"));
            timers->advance(200);
            search.cancel();
            timers->advance(1000);
        }
        // Nor does a picker that went with its pause pending.
        {
            // Destroyed with its timer pending. The timer must go with it, or its callback would
            // run on a dead object once the clock moves on.
            LocationEditorPlaceSearch search(bloc.get(), timers);
            search.textEdited(QStringLiteral("Mun"));
        }
        timers->advance(1000);
        // Real time, so that a request sent by mistake could still reach the server before the
        // count is read.
        QTest::qWait(50);
        QCOMPARE(int(f.requestsTo(QStringLiteral("/geo/places")).size()), before + 1);
        QCOMPARE(timers->activeCount(), 0);
    }
};

// No window is made here, so an application object without a GUI is enough and the suite runs
// without a display.
QTEST_GUILESS_MAIN(TestLocationEditorStandin)
#include "tst_location_editor_standin.moc"
