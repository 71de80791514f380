// The location editor's state holder on scripted geo use cases and a scripted save: where it starts,
// how manual mode fetches places, what a save sends, and the late answers it must not apply.
#include "scripted_geo.h"

#include "presentation/location_editor/location_editor_bloc.h"
#include "presentation/location_editor/location_editor_rules.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
GeoCountryEntity country(const char* code, const char* name) {
    return {QString::fromLatin1(code), QString::fromUtf8(name)};
}
// The order matters: the filter test expects it back unchanged, and the copyWith test takes
// Portugal by its index 1. France must stay out, because a start row relies on "fr" not being
// listed.
const QList<GeoCountryEntity> kCountries{country("DE", "Germany"), country("PT", "Portugal"),
                                         country("SE", "Sweden")};
GeoPlaceEntity place(qint64 id, const char* name) {
    return {id, QString::fromUtf8(name), QStringLiteral("01")};
}
// The total is given apart from the list, so a test can answer with one page of a longer result,
// such as a total of 20 with one place.
GeoPlacesResultEntity answer(qint64 total, QList<GeoPlaceEntity> places) {
    return {total, std::move(places)};
}
Failure failed() {
    return Failure(QStringLiteral("Server error"), 500);
}

// A state holder on scripted parts, started as the editor starts it.
struct Editor {
    // The editor keeps its own share of each script, and the bloc's dependencies hold another. A
    // test can therefore still read the recorded calls and answer them after the bloc is
    // destroyed.
    std::shared_ptr<ScriptedCountries> countries = std::make_shared<ScriptedCountries>();
    std::shared_ptr<ScriptedPlaces> places = std::make_shared<ScriptedPlaces>();
    std::shared_ptr<ScriptedSave> saves = std::make_shared<ScriptedSave>();
    std::unique_ptr<LocationEditorBloc> bloc;

    explicit Editor(LocationEditorInitial initial = {}) {
        LocationEditorBlocDeps deps;
        deps.getCountries = countries;
        deps.getPlaces = places;
        // The lambda captures a copy of the shared pointer rather than the Editor, so the save
        // script lives as long as the bloc can call it.
        deps.save = [saves = saves](LocationSaveRequest r) { return saves->take(std::move(r)); };
        bloc = std::make_unique<LocationEditorBloc>(std::move(deps), std::move(initial));
        // Starting asks for the countries at once, so call 0 of that script is already waiting
        // when the constructor returns. The tests rely on this when they answer it by index.
        bloc->add(LocationEditorStarted{});
    }
    const LocationEditorState& state() const { return bloc->state(); }
    // Answers the first country call. give resumes the waiting coroutine before it returns, so the
    // tests can check the new state on the next line without an event loop. With no call recorded,
    // at(0) throws.
    void countriesArrive(QList<GeoCountryEntity> list = kCountries) { countries->script.at(0).pending->give(list); }
    // The steps of a table row: "manual on|off", "country XX", "place N", "move LAT,LON", "search TEXT".
    void run(const QStringList& steps) {
        // An unknown verb records a failure and leaves this function only; the calling test goes
        // on to its next line.
        for (const QString& step : steps) {
            // The argument is everything after the first space, so a search text may itself hold
            // spaces. "move 38.7,-9.14" gives the verb "move" and the argument "38.7,-9.14", which
            // is split again at the comma.
            const QString verb = step.section(u' ', 0, 0), arg = step.section(u' ', 1);
            if (verb == u"manual")
                bloc->add(LocationEditorManualToggled{arg == u"on"});
            else if (verb == u"country")
                bloc->add(LocationEditorCountrySelected{country(qPrintable(arg), "Somewhere")});
            else if (verb == u"place")
                bloc->add(LocationEditorPlaceSelected{place(arg.toLongLong(), "Somewhere")});
            else if (verb == u"move")
                bloc->add(LocationEditorMapMoved{arg.section(u',', 0, 0).toDouble(), arg.section(u',', 1).toDouble()});
            else if (verb == u"search")
                bloc->add(LocationEditorPlaceSearchChanged{arg});
            else
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
};
} // namespace

using OptionalReal = std::optional<double>;

// Each test builds an Editor, drives its bloc with events and answers the recorded calls by index,
// in whatever order the case needs. Events and answers take effect synchronously, so the state is
// checked right after each of them. An index follows the order in which calls were made, so a
// change that adds or drops a fetch shifts the indexes in these tests.
class TestLocationEditorBloc : public QObject {
    Q_OBJECT
private slots:
    void start_data() {
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<OptionalReal>("lat");
        QTest::addColumn<OptionalReal>("lon");
        QTest::addColumn<double>("pinLat");
        QTest::addColumn<double>("pinLon");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("selected");
        const auto none = std::optional<QString>();
        // The default pin is 20, 0. Each coordinate falls back by itself, but the location counts
        // as known only when both were given.
        QTest::newRow("an album: the default point, no country") << none << OptionalReal() << OptionalReal() << 20.0 << 0.0 << false << "";
        QTest::newRow("a latitude alone keeps the default longitude")
            << none << OptionalReal(48.85) << OptionalReal() << 48.85 << 0.0 << false << "";
        QTest::newRow("a longitude alone keeps the default latitude")
            << none << OptionalReal() << OptionalReal(13.4) << 20.0 << 13.4 << false << "";
        QTest::newRow("both: a known point") << none << OptionalReal(52.52) << OptionalReal(13.405) << 52.52 << 13.405 << true << "";
        QTest::newRow("the photo's code in lower case matches")
            << std::optional<QString>(QStringLiteral("de")) << OptionalReal(52.52) << OptionalReal(13.4) << 52.52 << 13.4 << true << "DE";
        QTest::newRow("a code the server does not list selects nothing")
            << std::optional<QString>(QStringLiteral("fr")) << OptionalReal() << OptionalReal() << 20.0 << 0.0 << false << "";
    }
    void start() {
        QFETCH(std::optional<QString>, code);
        QFETCH(OptionalReal, lat);
        QFETCH(OptionalReal, lon);
        QFETCH(double, pinLat);
        QFETCH(double, pinLon);
        QFETCH(bool, known);
        QFETCH(QString, selected);
        Editor e({code, lat, lon});
        // This has to be checked before the answer: the loading flag is set by the start and
        // cleared when the list arrives.
        QVERIFY(e.state().countriesLoading);
        e.countriesArrive();
        QCOMPARE(e.state().countries, kCountries);
        QVERIFY(!e.state().countriesLoading);
        QCOMPARE(e.state().pinLat, pinLat);
        QCOMPARE(e.state().pinLon, pinLon);
        QCOMPARE(e.state().hasInitialLocation, known);
        // No selection becomes a null QString, which compares equal to the empty text in the
        // table.
        QCOMPARE(e.state().selectedCountry ? e.state().selectedCountry->countryCode : QString(), selected);
        QVERIFY(!e.state().manualMode);
        // Even the row that preselects Germany asks for no places, because places are fetched only
        // once manual mode is on.
        QCOMPARE(e.places->script.count(), 0);
        QCOMPARE(e.bloc->coordinatesText(), LocationEditorRules::coordinatesText(pinLat, pinLon));
    }

    // The photo's code is matched against the server's list, so without a list even a valid "DE"
    // selects nothing. The failure ends the loading and is not followed by a second request.
    void aFailedCountryListLeavesItEmpty() {
        Editor e({QStringLiteral("DE"), 1.0, 2.0});
        e.countries->script.at(0).pending->give(failed());
        QVERIFY(!e.state().countriesLoading);
        QVERIFY(e.state().countries.isEmpty());
        QVERIFY(!e.state().selectedCountry);
        QCOMPARE(e.countries->script.count(), 1);
    }

    void manualModeFetchesThePreselectedCountryOnce() {
        Editor e({QStringLiteral("de"), 52.52, 13.4});
        e.countriesArrive();
        e.run({QStringLiteral("manual on")});
        QCOMPARE(e.places->script.count(), 1);
        const GetGeoPlacesParams asked = e.places->script.at(0).params;
        // The request carries the code from the country list, "DE", not the photo's "de".
        QCOMPARE(asked.countryCode, QStringLiteral("DE"));
        QCOMPARE(asked.query, QString());
        QCOMPARE(asked.page, qint64(1));
        QVERIFY(e.state().placesLoading);
        e.places->script.at(0).pending->give(answer(3, {place(4, "Berlin"), place(29, "Hamburg"), place(30, "Munich")}));
        QCOMPARE(e.state().places.size(), 3);
        QCOMPARE(e.state().placesTotal, qint64(3));
        QVERIFY(!e.state().placesLoading);
        e.run({QStringLiteral("place 29"), QStringLiteral("manual off"), QStringLiteral("manual on")});
        // Still one call: turning manual mode back on reuses the places already loaded for this
        // country instead of fetching them again.
        QCOMPARE(e.places->script.count(), 1);
        // Off and on again keeps the country, the list and the place.
        QCOMPARE(e.state().selectedPlace->id, qint64(29));
        QCOMPARE(e.state().places.size(), 3);
    }

    void manualModeWithoutACountryFetchesNothing() {
        Editor e;
        e.countriesArrive();
        e.run({QStringLiteral("manual on")});
        QCOMPARE(e.places->script.count(), 0);
        // The whole state is compared, so a search without a country may not even store its text
        // or set the loading flag.
        const LocationEditorState before = e.state();
        e.run({QStringLiteral("search Ber")});
        QCOMPARE(e.state(), before);
        QCOMPARE(e.places->script.count(), 0);
    }

    // A request carries either a place id or a pair of coordinates, never both. The two helpers
    // build these forms, and an empty optional marks rows where the save must be refused.
    void whatASaveSends_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<std::optional<LocationSaveRequest>>("sent");
        auto pin = [](double lat, double lon) {
            return std::optional<LocationSaveRequest>(LocationSaveRequest{std::nullopt, lat, lon});
        };
        auto placeId = [](qint64 id) {
            return std::optional<LocationSaveRequest>(LocationSaveRequest{id, std::nullopt, std::nullopt});
        };
        QTest::newRow("the pin where it opened") << QStringList() << pin(20.0, 0.0);
        QTest::newRow("the pin where the map went, in either mode")
            << QStringList{"manual on", "manual off", "move 38.7,-9.14"} << pin(38.7, -9.14);
        QTest::newRow("manual mode without a place sends nothing")
            << QStringList{"manual on", "country PT"} << std::optional<LocationSaveRequest>();
        // The earlier move to 1,2 must not leak into the request: with a place chosen in manual
        // mode, both coordinates stay empty.
        QTest::newRow("manual mode sends the place alone")
            << QStringList{"move 1,2", "manual on", "country PT", "place 13"} << placeId(13);
        QTest::newRow("a place, then manual mode off, sends the pin alone")
            << QStringList{"manual on", "country PT", "place 13", "manual off", "move 41.15,-8.63"} << pin(41.15, -8.63);
        QTest::newRow("another country drops the chosen place")
            << QStringList{"manual on", "country PT", "place 13", "country DE"} << std::optional<LocationSaveRequest>();
        // Longitudes are brought back into range by whole turns: 200 - 360 = -160, and in the next
        // row -190.5 + 360 = 169.5.
        QTest::newRow("a centre panned round the world is saved as a real longitude")
            << QStringList{"move 10,200"} << pin(10, -160);
        QTest::newRow("and westwards too") << QStringList{"move -33.9,-190.5"} << pin(-33.9, 169.5);
        // 180 is already in range and must keep its sign; turning it into -180 would fail this
        // row.
        QTest::newRow("the date line itself stays") << QStringList{"move 0,180"} << pin(0, 180);
    }
    void whatASaveSends() {
        QFETCH(QStringList, steps);
        QFETCH(std::optional<LocationSaveRequest>, sent);
        Editor e;
        e.countriesArrive();
        e.run(steps);
        const LocationEditorState before = e.state();
        e.bloc->add(LocationEditorSaved{});
        // A refused save must leave no trace: no call, an unchanged state and canSave false. The
        // return keeps the checks below from reading a request that does not exist.
        if (!sent) {
            QCOMPARE(e.saves->count(), 0);
            QCOMPARE(e.state(), before);
            QVERIFY(!e.bloc->canSave());
            return;
        }
        QCOMPARE(e.saves->count(), 1);
        const LocationSaveRequest got = e.saves->at(0).params;
        QCOMPARE(got.geoPlaceId, sent->geoPlaceId);
        // Presence is compared before the values are read, so a coordinate that is missing on one
        // side fails here and is not dereferenced below.
        QCOMPARE(got.lat.has_value(), sent->lat.has_value());
        QCOMPARE(got.lon.has_value(), sent->lon.has_value());
        if (sent->lat) {
            // QCOMPARE allows doubles a tiny relative difference, so a wrapped longitude need not
            // match to the last bit. An expected 0 has no such margin.
            QCOMPARE(*got.lat, *sent->lat);
            QCOMPARE(*got.lon, *sent->lon);
            // The coordinate texts show the same point.
            QCOMPARE(e.bloc->coordinatesText(), LocationEditorRules::coordinatesText(*sent->lat, *sent->lon));
        }
        // The scripted save has not been answered, so the state stays at saving.
        QCOMPARE(e.state().status, LocationEditorStatus::saving);
    }

    void aSecondSaveWhileTheFirstRunsIsIgnored() {
        Editor e;
        e.countriesArrive();
        e.bloc->add(LocationEditorSaved{});
        QVERIFY(!e.bloc->canSave());
        // Moving the map during a save must not make saving possible again. The second save event
        // is then dropped rather than queued, which the last count confirms after the first one
        // has been answered.
        e.run({QStringLiteral("move 5,6")});
        e.bloc->add(LocationEditorSaved{});
        QCOMPARE(e.saves->count(), 1);
        e.saves->at(0).pending->give(std::optional<MediaLocationEntity>(MediaLocationEntity(20, 0, {}, {}, {})));
        QCOMPARE(e.state().status, LocationEditorStatus::saved);
        QCOMPARE(e.saves->count(), 1);
    }

    // Drives one editor through a failure and a retry. The failure has to leave the mode, country,
    // place list and chosen place as they were, since the second save is sent without choosing
    // anything again.
    void aFailedSaveKeepsEverythingForTheNext() {
        Editor e({QStringLiteral("PT"), 38.7, -9.1});
        e.countriesArrive();
        e.run({QStringLiteral("manual on")});
        e.places->script.at(0).pending->give(answer(2, {place(1, "Lisbon"), place(13, "Porto")}));
        e.run({QStringLiteral("place 13")});
        // The names are collected at each statusChanged, so the final comparison proves the order
        // and also that no status was announced twice.
        QStringList statuses;
        connect(e.bloc.get(), &LocationEditorBloc::statusChanged, this,
                [&] { statuses << e.bloc->statusName(); });
        e.bloc->add(LocationEditorSaved{});
        e.saves->at(0).pending->give(failed());
        QCOMPARE(e.state().status, LocationEditorStatus::error);
        QVERIFY(!e.state().result);
        QVERIFY(e.bloc->canSave());
        QVERIFY(e.state().manualMode);
        QCOMPARE(e.state().selectedPlace->id, qint64(13));
        QCOMPARE(e.state().selectedCountry->countryCode, QStringLiteral("PT"));
        QCOMPARE(e.state().places.size(), 2);
        const MediaLocationEntity porto(41.1579, -8.6291, QStringLiteral("Porto"), QStringLiteral("Portugal"),
                                        QStringLiteral("PT"));
        e.bloc->add(LocationEditorSaved{});
        // The retry is a new call at index 1 and carries the same place id as the first.
        QCOMPARE(e.saves->at(1).params.geoPlaceId, std::optional<qint64>(13));
        e.saves->at(1).pending->give(std::optional<MediaLocationEntity>(porto));
        QCOMPARE(statuses, (QStringList{"saving", "error", "saving", "saved"}));
        QCOMPARE(e.state().result, std::optional<MediaLocationEntity>(porto));
        // The result is readable in two ways, as a typed optional in the state and as a QVariant
        // from the bloc; both must hold the same location.
        QCOMPARE(e.bloc->resultValue().value<MediaLocationEntity>(), porto);
    }

    // Here the call succeeds but its value is an empty optional. That counts as saved, not as an
    // error, and resultValue gives an invalid QVariant.
    void aSaveAnsweredWithoutALocationHandsBackNothing() {
        Editor e;
        e.countriesArrive();
        e.bloc->add(LocationEditorSaved{});
        e.saves->at(0).pending->give(std::optional<MediaLocationEntity>());
        QCOMPARE(e.state().status, LocationEditorStatus::saved);
        QVERIFY(!e.bloc->resultValue().isValid());
    }

    // The places calls are numbered by arrival: 0 is Portugal with an empty query, 1 is Portugal
    // with "Por", 2 is Germany. Call 1 is deliberately answered after the switch, while call 2 is
    // still waiting.
    void anotherCountryStartsAfreshAndDropsTheLateAnswer() {
        Editor e;
        e.countriesArrive();
        e.run({QStringLiteral("manual on"), QStringLiteral("country PT")});
        e.places->script.at(0).pending->give(answer(2, {place(1, "Lisbon"), place(13, "Porto")}));
        e.run({QStringLiteral("search Por"), QStringLiteral("place 13")});
        // The search for "Por" is still out when the user turns to Germany.
        QCOMPARE(e.places->script.count(), 2);
        QCOMPARE(e.state().places.size(), 2); // the previous answer stays while the search runs
        e.run({QStringLiteral("country DE")});
        QCOMPARE(e.state().selectedCountry->countryCode, QStringLiteral("DE"));
        // Switching country clears the place, the search text and the list together; keeping the
        // chosen place would let a save send Porto while Germany is shown.
        QVERIFY(!e.state().selectedPlace);
        QCOMPARE(e.state().placeQuery, QString());
        QVERIFY(e.state().places.isEmpty());
        QVERIFY(e.state().placesLoading);
        QCOMPARE(e.places->script.at(2).params.countryCode, QStringLiteral("DE"));
        // Portugal's late answer would put Porto under Germany: it is dropped.
        e.places->script.at(1).pending->give(answer(1, {place(13, "Porto")}));
        QVERIFY(e.state().places.isEmpty());
        // The dropped answer must not end the loading either, because Germany's own request is
        // still out.
        QVERIFY(e.state().placesLoading);
        e.places->script.at(2).pending->give(answer(20, {place(4, "Berlin")}));
        QCOMPARE(e.state().places.size(), 1);
        QCOMPARE(e.state().places.first().name, QStringLiteral("Berlin"));
        // The total comes from the answer and not from the list's length: 20 places exist, one was
        // delivered.
        QCOMPARE(e.state().placesTotal, qint64(20));
        QVERIFY(!e.state().placesLoading);
    }

    // The same country is asked three times, for "", "B" and "Be", and the answers come newest
    // first. Matching by country alone would let the old ones in, so this guards the order among
    // searches of one country.
    void onlyTheNewestSearchOfACountryCounts() {
        Editor e({QStringLiteral("DE"), std::nullopt, std::nullopt});
        e.countriesArrive();
        e.run({QStringLiteral("manual on"), QStringLiteral("search B"), QStringLiteral("search Be")});
        QCOMPARE(e.places->script.count(), 3);
        QCOMPARE(e.state().placeQuery, QStringLiteral("Be"));
        e.places->script.at(2).pending->give(answer(1, {place(4, "Berlin")}));
        // The answers for "" and "B", arriving after it, are older than what the user typed.
        e.places->script.at(1).pending->give(answer(3, {place(4, "Berlin"), place(39, "Bremen"), place(42, "Bonn")}));
        // An outdated failure is ignored just like an outdated success: the list, the total and
        // the loading flag stay as the newest answer left them.
        e.places->script.at(0).pending->give(failed());
        QCOMPARE(e.state().places.size(), 1);
        QCOMPARE(e.state().placesTotal, qint64(1));
        QVERIFY(!e.state().placesLoading);
    }

    void aFailedSearchKeepsThePreviousList() {
        Editor e({QStringLiteral("DE"), std::nullopt, std::nullopt});
        e.countriesArrive();
        e.run({QStringLiteral("manual on")});
        e.places->script.at(0).pending->give(answer(2, {place(4, "Berlin"), place(29, "Hamburg")}));
        e.run({QStringLiteral("search Ham")});
        e.places->script.at(1).pending->give(failed());
        QVERIFY(!e.state().placesLoading);
        QCOMPARE(e.state().places.size(), 2);
        QCOMPARE(e.state().placesTotal, qint64(2));
        // The search text stays "Ham" although the two places shown still come from the empty
        // query; a failure ends the loading without undoing what the user typed.
        QCOMPARE(e.state().placeQuery, QStringLiteral("Ham"));
    }

    // A save or a places answer that comes after the editor went hands nothing back: no state, no
    // status, no result, and nothing asked in its place.
    void answersAfterTheEditorWentAreIgnored_data() {
        QTest::addColumn<bool>("saved");   // the save's answer, else the places' of manual mode
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("a saved location") << true << true;
        QTest::newRow("a failed save") << true << false;
        QTest::newRow("places") << false << true;
        QTest::newRow("places that failed") << false << false;
    }
    void answersAfterTheEditorWentAreIgnored() {
        QFETCH(bool, saved);
        QFETCH(bool, succeeds);
        auto e = std::make_unique<Editor>(LocationEditorInitial{QStringLiteral("DE"), 52.5, 13.4});
        e->countriesArrive();
        // These hold the unanswered call itself, so the test can still answer it once the bloc is
        // gone. Just one of them is set, and that later decides which answer is given.
        std::shared_ptr<PendingAnswer<std::optional<MediaLocationEntity>>> save;
        std::shared_ptr<PendingAnswer<GeoPlacesResultEntity>> places;
        if (saved) {
            e->bloc->add(LocationEditorSaved{});
            QCOMPARE(e->saves->count(), 1);
            QCOMPARE(e->state().status, LocationEditorStatus::saving);
            save = e->saves->at(0).pending;
        } else {
            e->run({QStringLiteral("manual on")});
            QCOMPARE(e->places->script.count(), 1);
            places = e->places->script.at(0).pending;
        }
        // The spies are attached after the request went out, so the signals of getting there are
        // not counted; anything they record comes from the destruction or the late answer.
        QSignalSpy states(e->bloc.get(), &LocationEditorBloc::stateChanged);
        QSignalSpy statuses(e->bloc.get(), &LocationEditorBloc::statusChanged);
        QSignalSpy placeLists(e->bloc.get(), &LocationEditorBloc::placesChanged);
        // Destroys the bloc alone. The Editor and its scripts stay, so calls made after this point
        // would still be counted.
        e->bloc.reset();
        if (save) {
            // A set handle proves that a coroutine is suspended on this answer. Without it give
            // would just store the value, and the test would pass without resuming anything.
            QVERIFY(save->waiting); // the answer comes after the editor went
            if (succeeds)
                save->give(std::optional<MediaLocationEntity>(MediaLocationEntity(1, 2, {}, {}, {})));
            else
                save->give(failed());
        } else {
            QVERIFY(places->waiting);
            if (succeeds)
                places->give(answer(1, {place(13, "Porto")}));
            else
                places->give(failed());
        }
        QCOMPARE(states.count(), 0);
        QCOMPARE(statuses.count(), 0);
        QCOMPARE(placeLists.count(), 0);
        // Only the requests made before the destruction may be on record: one save or one places
        // call, depending on the row, plus the country list asked for at the start.
        QCOMPARE(e->saves->count(), saved ? 1 : 0);
        QCOMPARE(e->places->script.count(), saved ? 0 : 1);
        QCOMPARE(e->countries->script.count(), 1);
    }

    // A field left out of the changes keeps its old value, so an empty optional cannot mean
    // "clear". The place has a separate flag for that, and the flag wins when a new place is given
    // as well.
    void copyWithReplacesButNeverClearsTheCountry() {
        LocationEditorState s;
        s = s.copyWith({.selectedCountry = kCountries.at(1), .selectedPlace = place(13, "Porto")});
        const LocationEditorState kept = s.copyWith({.manualMode = true});
        QCOMPARE(kept.selectedCountry, std::optional<GeoCountryEntity>(kCountries.at(1)));
        QCOMPARE(kept.selectedPlace->id, qint64(13));
        const LocationEditorState cleared = s.copyWith({.selectedPlace = place(1, "Lisbon"), .clearSelectedPlace = true});
        QVERIFY(!cleared.selectedPlace);
        QVERIFY(cleared.selectedCountry);
    }

    void theCountryFilter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty: every country in order") << "" << QStringList{"Germany", "Portugal", "Sweden"};
        QTest::newRow("blanks only") << "   " << QStringList{"Germany", "Portugal", "Sweden"};
        QTest::newRow("any case, trimmed") << "  gERm " << QStringList{"Germany"};
        // "Sweden" contains "de", whatever the case, while Germany does not match although its
        // code is DE: the filter looks at names only.
        QTest::newRow("a code is found only inside a name") << "DE" << QStringList{"Sweden"};
        QTest::newRow("nothing") << "xyz" << QStringList();
    }
    void theCountryFilter() {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QStringList got;
        // Names are gathered in the order the filter returns them, so the comparison checks the
        // order as well as the selection.
        for (const GeoCountryEntity& c : LocationEditorRules::filterCountries(kCountries, text))
            got << c.name;
        QCOMPARE(got, names);
    }

    void coordinateTexts_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QString>("text");
        QTest::newRow("the default point") << 20.0 << 0.0 << "20.0000, 0.0000";
        // The text has exactly four decimals: 48.856613 becomes 48.8566, and a whole number is
        // padded with zeros, as in 20.0000. The next row rounds the fifth decimal up in size, from
        // -151.20929 to -151.2093.
        QTest::newRow("rounded to four decimals") << 48.856613 << 2.352222 << "48.8566, 2.3522";
        QTest::newRow("south and west") << -33.86882 << -151.20929 << "-33.8688, -151.2093";
    }
    void coordinateTexts() {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QString, text);
        QCOMPARE(LocationEditorRules::coordinatesText(lat, lon), text);
    }
};

QTEST_GUILESS_MAIN(TestLocationEditorBloc)
#include "tst_location_editor_bloc.moc"
