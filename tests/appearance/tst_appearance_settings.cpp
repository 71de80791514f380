// The language and theme pickers, the first-run appearance screen, the tour's steps and cubit, and
// where a coach-mark card goes; the language push against the stand-in server.
#include "async_test.h"
#include "fake_navigation_service.h"
#include "fakes.h"
#include "test_platform.h"

#include "core/config/app_environment.h"
#include "core/design/app_themes.h"
#include "core/design/coach_mark_keys.h"
#include "core/design/coach_marks.h"
#include "core/di/service_locator.h"
#include "core/services/app_logger.h"
#include "core/services/appearance_config_service.h"
#include "core/widgets/variant_rows_model.h"
#include "l10n/app_localizations.h"
#include "presentation/appearance_onboarding/appearance_onboarding_bloc.h"
#include "presentation/language_settings/app_language.h"
#include "presentation/language_settings/language_settings_bloc.h"
#include "presentation/service_locator/injection.h"
#include "presentation/theme_settings/theme_settings_bloc.h"
#include "presentation/tutorial/tutorial_cubit.h"
#include "presentation/tutorial/tutorial_step.h"
#include "standin_auth.h"
#include "standin_server.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The light fixture: an in-memory preferences store with the real appearance service on top of it,
// with no locator and no server. Tests seed stored values by writing into prefs->values directly
// and then check results through the service. The service is built from prefs, so prefs has to
// stay declared first; members are initialised in declaration order.
struct Appearance {
    std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
    std::shared_ptr<AppearanceConfigServiceImpl> service =
        std::make_shared<AppearanceConfigServiceImpl>(prefs);
};

// Flattens rows to their codes in row order, so that one QCOMPARE checks both which languages are
// present and how they are sorted.
QStringList codesOf(const QList<LanguageRow>& rows) {
    QStringList codes;
    for (const LanguageRow& row : rows)
        codes << row.code;
    return codes;
}

// Reads one role from the model's rows as text, in row order, so a position in the result is a row
// number. Values pass through toString(), which turns a boolean into "true" or "false"; that is
// why the tests look for the word "true" under "selected". A role the row lacks comes back as an
// empty string.
QStringList column(const VariantRowsModel& model, const char* role) {
    QStringList values;
    for (const QVariantMap& row : model.rows())
        values << row.value(QLatin1String(role)).toString();
    return values;
}

// The application's locator against the stand-in, signed in with a token it issued or signed out.
struct StandinRun {
    // Declared before the platform, so it is destroyed after it. Both outlive the destructor's
    // body, in which the services using them are dropped.
    StandinServer server;
    TestPlatform platform;

    // The order matters. The server must be running before its base URL can be asked for, and the
    // token has to be in the platform's storage before the locator is filled from that platform.
    // If the server does not start, this returns false before touching the base URL or the
    // locator. Call it once per instance, inside QVERIFY.
    bool start(bool signedIn) {
        registerAllStandinRoutes(server);
        if (!server.start())
            return false;
        ApiSettings::overrideBaseUrlForTesting(server.baseUrl());
        if (signedIn) {
            auto& auth = server.state<StandinAuthStore>();
            // Signed out, no account is added at all, so a test may look this address up only
            // after start(true).
            StandinAccount& account = auth.addAccount(
                QStringLiteral("ada"), QStringLiteral("ada@quillane.test"), QStringLiteral("secret-1"));
            platform.storeToken(auth.issueToken(account.id));
        }
        // Drops whatever an earlier test registered, so that the services made below belong to
        // this run's platform and server.
        sl().reset();
        const PlatformRegistry registry = platform.registry();
        await(initializeDependencies(sl(), registry));
        return true;
    }
    // Runs on an early return from a failed check too. The services go first, while server and
    // platform still exist, and then the base URL override is lifted so that the next test does
    // not address a server that is gone.
    ~StandinRun() {
        sl().reset();
        ApiSettings::overrideBaseUrlForTesting(std::nullopt);
    }
    // Gives one entry per request received, in order, whether or not the server accepted it. A
    // body that is not a JSON object, or has no "language" text, yields an empty string instead of
    // being left out, so the count still matches the requests.
    QStringList languagesReceived() const {
        QStringList codes;
        for (const StandinRequest& request : server.requestsTo(QStringLiteral("/auth/language")))
            codes << QJsonDocument::fromJson(request.body)
                         .object()
                         .value(QStringLiteral("language"))
                         .toString();
        return codes;
    }
};
} // namespace

// Qt Test runs each private slot as a test. Where a slot with the same name plus _data exists, its
// rows are fed to the test one by one through QFETCH, whose names must match the added columns.
// The tests build their fixtures as locals, so a row starts with fresh preferences. Two things are
// shared by the whole process: the locator, which StandinRun resets, and the coach-mark key
// registry.
class TestAppearanceSettings : public QObject {
    Q_OBJECT
private slots:
    // A language matches when the query occurs in its native name or in its name in the interface
    // language, ignoring case. The result is ordered by native name, which puts de (Deutsch)
    // before en (English) and the Cyrillic name last.
    void languageFilterAndOrder_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("empty: all nine by native name")
            << ""
            << "en" << QStringList{"de", "en", "es", "fr", "it", "nl", "pl", "pt", "ru"};
        QTest::newRow("native name") << "deu"
                                     << "en" << QStringList{"de"};
        QTest::newRow("name in the interface language") << "german"
                                                        << "en" << QStringList{"de"};
        QTest::newRow("upper-case cyrillic") << "Ру"
                                             << "en" << QStringList{"ru"};
        // French and Portuguese come in through their English names. Italian, Polish and Russian
        // have no "e" in either name and drop out, which leaves six of the nine.
        QTest::newRow("e: through French and Portuguese too")
            << "e"
            << "en" << QStringList{"de", "en", "es", "fr", "nl", "pt"};
        // The leading space counts as part of the text. Trimmed, the query would have found
        // Deutsch.
        QTest::newRow("not trimmed") << " de"
                                     << "en" << QStringList{};
        // No name contains "nl", so an empty result shows that matching the code nl itself does
        // not count.
        QTest::newRow("the code is not searched") << "nl"
                                                  << "en" << QStringList{};
        QTest::newRow("German names in German") << "deutsch"
                                                << "de" << QStringList{"de"};
    }
    // The second argument, the selected code, stays "en" for each row, because the comparison
    // looks at codes and order and not at which row is marked.
    void languageFilterAndOrder() {
        QFETCH(QString, query);
        QFETCH(QString, interface);
        QFETCH(QStringList, codes);
        const auto catalogue = AppLocalizations::forLanguageCode(interface);
        QCOMPARE(codesOf(filteredLanguageRows(query, QStringLiteral("en"), *catalogue)), codes);
    }

    // The lookup is an exact match on the code and always gives a language: anything unmatched,
    // "EN" included, comes back as Russian. A caller therefore cannot tell an unknown code from a
    // real "ru" by the result alone.
    void byCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("found");
        QTest::newRow("offered") << "pl"
                                 << "pl";
        QTest::newRow("unknown falls back to Russian") << "xx"
                                                       << "ru";
        QTest::newRow("case matters") << "EN"
                                      << "ru";
    }
    void byCode() {
        QFETCH(QString, code);
        QFETCH(QString, found);
        QCOMPARE(AppLanguage::byCode(code).code, found);
    }

    // The secondary text is the language's name in the interface language, left empty when it
    // would only repeat the native name. Deutsch reads "German" under an English interface and has
    // nothing below it under a German one.
    void languageRowTexts_data() {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("secondary");
        QTest::newRow("en: English has none") << "en"
                                              << "en"
                                              << "EN"
                                              << "";
        QTest::newRow("en: Deutsch is German") << "en"
                                               << "de"
                                               << "DE"
                                               << "German";
        QTest::newRow("de: Deutsch has none") << "de"
                                              << "de"
                                              << "DE"
                                              << "";
        QTest::newRow("de: English is Englisch") << "de"
                                                 << "en"
                                                 << "EN"
                                                 << "Englisch";
    }
    void languageRowTexts() {
        QFETCH(QString, interface);
        QFETCH(QString, code);
        QFETCH(QString, badge);
        QFETCH(QString, secondary);
        const auto catalogue = AppLocalizations::forLanguageCode(interface);
        // The row's own code is also passed as the selected code, which is why the row must come
        // out selected below.
        const LanguageRow row = languageRow(AppLanguage::byCode(code), code, *catalogue);
        QCOMPARE(row.badge, badge);
        QCOMPARE(row.title, AppLanguage::byCode(code).nativeName);
        QCOMPARE(row.secondary, secondary);
        QVERIFY(row.selected);
    }

    // The stored code is brought to its current form before it is compared with the rows. "iw"
    // becomes "he", and as no row carries "he" the list ends up with no mark, while selectedCode()
    // still reports "he". With nothing stored the service answers "en".
    void loadMarksTheCanonicalStoredLanguage_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("marked");
        QTest::addColumn<int>("markedRows");
        QTest::newRow("nothing stored") << ""
                                        << "en" << 1;
        QTest::newRow("offered") << "fr"
                                 << "fr" << 1;
        QTest::newRow("deprecated code, not offered") << "iw"
                                                      << "he" << 0;
    }
    void loadMarksTheCanonicalStoredLanguage() {
        QFETCH(QString, stored);
        QFETCH(QString, marked);
        QFETCH(int, markedRows);
        Appearance a;
        // For the "nothing stored" row the key is left out of the store, which is a different case
        // from storing an empty string under it.
        if (!stored.isEmpty())
            a.prefs->values.insert(AppearanceConfigServiceImpl::kLocaleKey, stored);
        LanguageSettingsBloc bloc({a.service, nullptr});
        // Watches the model from before the load and reports a test failure if a later change
        // breaks the item model rules, for example rows replaced without the matching signals.
        QAbstractItemModelTester tester(bloc.rowsModel());
        QCOMPARE(bloc.selectedCode(), QStringLiteral("ru")); // before the load
        bloc.load();
        QCOMPARE(bloc.selectedCode(), marked);
        // Counts marked rows over the whole list, so a second mark would fail the test as surely
        // as a missing one.
        QCOMPARE(column(*bloc.rowsModel(), "selected").count(QStringLiteral("true")), markedRows);
    }

    // The query is kept exactly as typed and applied to the names in the current language.
    // Changing the language therefore has to rebuild the rows although the query itself has not
    // changed.
    void searchKeepsTheTextAsTypedAndRelabelsWithTheLanguage() {
        Appearance a;
        LanguageSettingsBloc bloc({a.service, nullptr});
        QAbstractItemModelTester tester(bloc.rowsModel());
        bloc.load();
        bloc.search(QStringLiteral(" de"));
        QCOMPARE(bloc.query(), QStringLiteral(" de"));
        // With the space kept nothing matches, so the list is empty while query() still returns
        // the text.
        QCOMPARE(bloc.rowsModel()->count(), 0);
        bloc.search(QStringLiteral("e"));
        QCOMPARE(bloc.rowsModel()->count(), 6);
        // Choosing German keeps the query and re-reads it against the German names.
        bloc.select(QStringLiteral("de"));
        QCOMPARE(bloc.query(), QStringLiteral("e"));
        // The expected rows come from the filter function itself, run with the German catalogue
        // and "de" selected, so this checks that the bloc re-filters and not the names as such.
        // The "Englisch" check below then shows that the labels changed language too.
        QCOMPARE(column(*bloc.rowsModel(), "key"),
                 codesOf(filteredLanguageRows(QStringLiteral("e"), QStringLiteral("de"),
                                              *AppLocalizations::forLanguageCode(QStringLiteral("de")))));
        QVERIFY(column(*bloc.rowsModel(), "secondary").contains(QStringLiteral("Englisch")));
    }

    void selectionStoresAnnouncesAndReachesTheServer_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in") << true;
        QTest::newRow("signed out") << false;
    }
    void selectionStoresAnnouncesAndReachesTheServer() {
        QFETCH(bool, signedIn);
        StandinRun run;
        QVERIFY(run.start(signedIn));
        auto appearance = sl().get<IAppearanceConfigService>();
        LanguageSettingsBloc bloc(LanguageSettingsBloc::Dependencies::fromLocator());
        bloc.load();
        // Attached after the load, so the counts below hold announcements caused by select()
        // alone.
        QSignalSpy announced(appearance.get(), &IAppearanceConfigService::changed);
        bloc.select(QStringLiteral("de"));
        // Checked without running the event loop in between: storing, marking and announcing are
        // done when select() returns. The request to the server is waited for separately further
        // down.
        QCOMPARE(appearance->languageCode(), QStringLiteral("de"));
        QCOMPARE(bloc.selectedCode(), QStringLiteral("de"));
        QCOMPARE(announced.count(), 1);
        // The same language again: stored, announced and sent again.
        bloc.select(QStringLiteral("de"));
        QCOMPARE(announced.count(), 2);
        // Both requests go out; signed out the server refuses them and nothing else happens.
        QTRY_COMPARE(run.server.requestsTo(QStringLiteral("/auth/language")).size(), 2);
        QCOMPARE(run.languagesReceived(), (QStringList{"de", "de"}));
        // Checked again after the requests have arrived, since a refusal must not undo the choice
        // made locally.
        QCOMPARE(appearance->languageCode(), QStringLiteral("de"));
        QCOMPARE(bloc.selectedCode(), QStringLiteral("de"));
        // The account exists in the signed-in run alone. There the pushed language must also end
        // up on it, which is polled for because the request is handled asynchronously.
        if (signedIn)
            QTRY_COMPARE(
                run.server.state<StandinAuthStore>().byEmail(QStringLiteral("ada@quillane.test"))->language,
                QStringLiteral("de"));
    }

    // An unknown stored id is kept, not replaced: "sepia" stays the selected id, while the
    // application falls back to showing "system". The two columns differ in that row for this
    // reason.
    void themePicker_data() {
        QTest::addColumn<QString>("stored"); // "" for nothing stored
        QTest::addColumn<QString>("marked"); // "" for no card
        QTest::addColumn<QString>("shown");  // the variant the application shows
        QTest::newRow("nothing stored") << ""
                                        << "system"
                                        << "system";
        QTest::newRow("product theme") << "quillane"
                                       << "quillane"
                                       << "quillane";
        QTest::newRow("unknown id") << "sepia"
                                    << "sepia"
                                    << "system";
    }
    void themePicker() {
        QFETCH(QString, stored);
        QFETCH(QString, marked);
        QFETCH(QString, shown);
        Appearance a;
        if (!stored.isEmpty())
            a.prefs->values.insert(AppearanceConfigServiceImpl::kThemeKey, stored);
        ThemeSettingsBloc bloc({a.service});
        bloc.load();
        QCOMPARE(bloc.selectedId(), marked);
        // The picker can tell from isKnownId whether the selected id belongs to a theme at all. Of
        // the three rows "sepia" alone fails it.
        QCOMPARE(AppThemes::isKnownId(bloc.selectedId()), stored != QLatin1String("sepia"));
        QCOMPARE(AppThemes::byId(a.service->themeId()).id, shown);
        // The marked card chosen again stores and announces again; the state stays as it was.
        QSignalSpy announced(a.service.get(), &IAppearanceConfigService::changed);
        QSignalSpy states(&bloc, &ThemeSettingsBloc::stateChanged);
        // An unknown id cannot be chosen again, so the "sepia" row picks "dark" instead.
        const QString again = AppThemes::isKnownId(marked) ? marked : QStringLiteral("dark");
        bloc.select(again);
        bloc.select(again);
        QCOMPARE(announced.count(), 2);
        QCOMPARE(a.prefs->values.value(AppearanceConfigServiceImpl::kThemeKey).toString(), again);
        // For "system" and "quillane" the id is already selected, so neither call changes the
        // state and the count is 0. For "sepia" the first call moves the state to "dark" and the
        // second changes nothing, which gives 1, although both calls were stored and announced.
        QCOMPARE(states.count(), again == marked ? 0 : 1);
    }

    // Follows the first-run screen through its whole life: rows present before the load, stored
    // choices read by it, both pickers writing through the service, and completion taken once
    // however often it is asked for.
    void onboardingLoadsChoosesAndCompletesOnce() {
        Appearance a;
        auto navigation = std::make_shared<FakeNavigationService>();
        AppearanceOnboardingBloc bloc({a.service, navigation, nullptr});
        QAbstractItemModelTester tester(bloc.languagesModel());
        QCOMPARE(bloc.selectedThemeId(), QString()); // nothing marked before the load
        // The rows exist before load() and stand in declared order, Russian first. The settings
        // picker sorts by native name instead.
        QCOMPARE(column(*bloc.languagesModel(), "key"),
                 (QStringList{"ru", "en", "de", "fr", "es", "it", "pl", "nl", "pt"}));
        bloc.load();
        QCOMPARE(bloc.selectedThemeId(), QStringLiteral("system"));
        QCOMPARE(bloc.selectedLanguageCode(), QStringLiteral("en"));

        QSignalSpy announced(a.service.get(), &IAppearanceConfigService::changed);
        bloc.selectTheme(QStringLiteral("dark"));
        bloc.selectLanguage(QStringLiteral("de"));
        QCOMPARE(announced.count(), 2);
        QCOMPARE(a.service->themeId(), QStringLiteral("dark"));
        QCOMPARE(a.service->languageCode(), QStringLiteral("de"));
        QCOMPARE(bloc.selectedLanguageCode(), QStringLiteral("de"));
        // Declared order kept, German secondary names, only Deutsch marked.
        QCOMPARE(column(*bloc.languagesModel(), "key").first(), QStringLiteral("ru"));
        // Row 1 is English in the declared order, and German is the language just chosen, so its
        // secondary name must already read "Englisch". Row 2 below is German.
        QCOMPARE(column(*bloc.languagesModel(), "secondary").at(1), QStringLiteral("Englisch"));
        QCOMPARE(column(*bloc.languagesModel(), "selected").indexOf(QStringLiteral("true")), 2);

        // Two calls stand for a double press. The second must not navigate again, so a single move
        // to "/" is expected.
        bloc.continueOn();
        bloc.continueOn();
        QVERIFY(a.service->onboardingComplete());
        QVERIFY(bloc.completed());
        QCOMPARE(navigation->moves, QStringList{QStringLiteral("/")});
        QVERIFY(!announced.isEmpty() && announced.count() == 2); // continue announces nothing
    }

    // Failing to store the completion flag must not trap the user on the first-run screen. The
    // move to "/" still happens, the flag stays unset, and the failure leaves exactly one log
    // entry; the logger is passed in here so that it can be counted.
    void onboardingGoesOnWhenTheFlagCannotBeStored() {
        Appearance a;
        a.prefs->failWrites = true;
        auto navigation = std::make_shared<FakeNavigationService>();
        auto logger = std::make_shared<AppLoggerImpl>();
        AppearanceOnboardingBloc bloc({a.service, navigation, logger});
        bloc.load();
        bloc.continueOn();
        QVERIFY(!a.service->onboardingComplete());
        QCOMPARE(navigation->moves, QStringList{QStringLiteral("/")});
        QCOMPARE(logger->entries().size(), 1);
    }

    // The stored id is kept even though this screen has no card for it; it is not turned into
    // "system". Choosing a card afterwards replaces it as usual.
    void onboardingMarksNoCardForTheProductTheme() {
        Appearance a;
        a.prefs->values.insert(AppearanceConfigServiceImpl::kThemeKey, QStringLiteral("quillane"));
        AppearanceOnboardingBloc bloc({a.service, std::make_shared<FakeNavigationService>(), nullptr});
        bloc.load();
        QCOMPARE(bloc.selectedThemeId(), QStringLiteral("quillane")); // none of light, dark, system
        bloc.selectTheme(QStringLiteral("light"));
        QCOMPARE(a.service->themeId(), QStringLiteral("light"));
    }

    // The row names count steps from 1 while the columns hold indexes from 0, so "step 11" is
    // index 10. A target is first clamped to 0..10, and a state is emitted only if the index then
    // differs: 99 from index 0 becomes 10 and emits once, -3 from index 0 becomes 0 and emits
    // nothing.
    void tutorialCubitClamps_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("emitted");
        QTest::newRow("-3 on step 1") << 0 << "goTo:-3" << 0 << 0;
        QTest::newRow("next on step 11") << 10 << "next" << 10 << 0;
        QTest::newRow("back on step 1") << 0 << "back" << 0 << 0;
        QTest::newRow("99 jumps to step 11") << 0 << "goTo:99" << 10 << 1;
        QTest::newRow("next") << 3 << "next" << 4 << 1;
        QTest::newRow("back") << 3 << "back" << 2 << 1;
        QTest::newRow("where it is") << 5 << "goTo:5" << 5 << 0;
    }
    void tutorialCubitClamps() {
        QFETCH(int, from);
        QFETCH(QString, move);
        QFETCH(int, to);
        QFETCH(int, emitted);
        TutorialCubit cubit(11);
        // Brings the cubit to the starting index before the spy exists, so this move is not
        // counted.
        cubit.goTo(from);
        QSignalSpy states(&cubit, &TutorialCubit::stateChanged);
        // The move is coded as text: "next", "back", or "goTo:" with a number, of which the part
        // after the colon is parsed, so "goTo:-3" calls goTo(-3).
        if (move == QLatin1String("next"))
            cubit.next();
        else if (move == QLatin1String("back"))
            cubit.back();
        else
            cubit.goTo(move.section(QLatin1Char(':'), 1).toInt());
        QCOMPARE(cubit.index(), to);
        QCOMPARE(states.count(), emitted);
        QCOMPARE(cubit.isLast(), to == 10);
    }

    // Both catalogues must give the same eleven steps in the same order. Icons are compared for
    // equality and bodies for difference, so a step that is out of place or left untranslated is
    // caught.
    void tutorialStepsFollowTheCatalogue() {
        const auto en = buildTutorialSteps(*AppLocalizations::forLanguageCode(QStringLiteral("en")));
        const auto de = buildTutorialSteps(*AppLocalizations::forLanguageCode(QStringLiteral("de")));
        QCOMPARE(en.size(), 11);
        QCOMPARE(en.first().title, QStringLiteral("Welcome to Quillane"));
        QCOMPARE(en.first().iconAsset, QStringLiteral("assets/vectors/brand/app_icon.svg"));
        QCOMPARE(en.at(4).title, QStringLiteral("Search"));
        QCOMPARE(en.last().iconAsset, QStringLiteral("assets/vectors/icons/info.svg"));
        // Has to hold before the loop, which reads indexes 0 to 10 from both lists.
        QCOMPARE(de.size(), 11);
        for (int i = 0; i < 11; ++i) {
            QCOMPARE(de.at(i).iconAsset, en.at(i).iconAsset);
            QVERIFY(de.at(i).body != en.at(i).body);
        }
    }

    // Several items may hold the same key at once, as when a new screen opens before the old one
    // is gone. The newest living holder answers for the key, and with no holder left the lookup
    // gives null. The registry is a single instance for the process, so the test ends with its key
    // released.
    void coachKeyFollowsItsNewestLiveHolder() {
        auto& keys = CoachMarkKeys::instance();
        QCOMPARE(keys.keys().size(), 23);
        // removeDuplicates() returns how many entries it removed, so 0 means that no name occurs
        // twice.
        QCOMPARE(keys.keys().removeDuplicates(), 0); // the people bar's and header's keys stay apart
        const QString key = QStringLiteral("geoTitleKey");
        auto older = std::make_unique<QQuickItem>();
        auto newer = std::make_unique<QQuickItem>();
        // Made by hand on plain items, doing what CoachMark.key does in QML. The items can then be
        // destroyed in a chosen order without an engine or a window.
        auto* olderMark = new CoachMarkAttached(older.get());
        auto* newerMark = new CoachMarkAttached(newer.get());
        olderMark->setKey(key);
        newerMark->setKey(key);
        QCOMPARE(keys.itemFor(key), newer.get());
        older.reset(); // an earlier screen going away leaves the key to the newer one
        QCOMPARE(keys.itemFor(key), newer.get());
        newer.reset();
        QCOMPARE(keys.itemFor(key), nullptr);
        // A name outside the registry joins nothing.
        QQuickItem stray;
        (new CoachMarkAttached(&stray))->setKey(QStringLiteral("noSuchKey"));
        QCOMPARE(keys.itemFor(QStringLiteral("noSuchKey")), nullptr);
    }

    // In these rows the card goes to the side of the target with more room, 12 away from it, and
    // is then pulled back inside the window. Upper target: 100 + 40 + 12 = 152. Lower target: 600
    // - 12 - 150 = 438.
    void coachCardPlacement_data() {
        QTest::addColumn<QRectF>("target");
        QTest::addColumn<qreal>("cardHeight");
        QTest::addColumn<qreal>("windowHeight");
        QTest::addColumn<qreal>("top");
        QTest::newRow("upper target: 12 below it") << QRectF(20, 100, 200, 40) << 150.0 << 800.0 << 152.0;
        QTest::newRow("lower target: 12 above it") << QRectF(20, 600, 200, 40) << 150.0 << 800.0 << 438.0;
        // Below the target would be 60 + 440 + 12 = 512, and 512 + 150 runs past 640. The card is
        // moved up to 640 - 150 - 12 = 478, where it covers part of the target.
        QTest::newRow("tall upper target in a low window: inside the window, over it")
            << QRectF(20, 60, 200, 440) << 150.0 << 640.0 << 478.0;
        // Above the target would be 150 - 12 - 150 = -12, outside the window, so the top is held
        // at 12.
        QTest::newRow("tall lower target in a low window: inside the window, over it")
            << QRectF(20, 150, 200, 470) << 150.0 << 640.0 << 12.0;
    }
    void coachCardPlacement() {
        QFETCH(QRectF, target);
        QFETCH(qreal, cardHeight);
        QFETCH(qreal, windowHeight);
        QFETCH(qreal, top);
        // A static calculation on plain numbers, so the placement can be tested without a window
        // or an overlay instance.
        const qreal placed = CoachMarkOverlay::cardTop(target, cardHeight, windowHeight);
        QCOMPARE(placed, top);
        // Holds for any row added later too, provided that its card is no taller than its window.
        QVERIFY(placed >= 0 && placed + cardHeight <= windowHeight);
    }
};

// The .moc file is included below because the class with Q_OBJECT is declared in a .cpp file;
// without it the generated meta-object code would not be compiled in.
QTEST_MAIN(TestAppearanceSettings)
#include "tst_appearance_settings.moc"
