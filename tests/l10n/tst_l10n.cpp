/*
 * Checks localisation from the bottom up: the plural category of a number, the formatter that
 * picks a form by it, the texts of the language catalogues, and last the registry and the state
 * that hold the current catalogue. Many tests are tables: a slot ending in _data fills the rows,
 * and the slot of the same name runs once per row. Catalogues come from lookup(), which throws for
 * an unsupported language, or from forLanguageCode(), which falls back to German. The registry and
 * state tests use a locator of their own, so nothing they register reaches another test.
 */
#include "core/di/service_locator.h"
#include "core/services/appearance_config_service.h"
#include "fakes.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n_state.h"
#include "l10n/localizations_registry.h"
#include "l10n/message_format.h"

#include <QSignalSpy>
#include <QTest>

using l10n::PluralCategory;

// Test tables carry their values through Qt's metatype system, which this makes the enum known to.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(l10n::PluralCategory)

class TstL10n : public QObject {
    Q_OBJECT

private slots:
    void pluralCategories_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<PluralCategory>("category");
        // The row's name is built from its values, such as "ru 21", so a failure names the
        // language and the number at once.
        const auto row = [](const char* lang, int n, PluralCategory c) {
            QTest::addRow("%s %d", lang, n) << QString::fromLatin1(lang) << n << c;
        };
        // Russian goes by the last digit: a final 1 gives One, so 21 and 101 belong here, while 11
        // does not.
        for (int n : {1, 21, 31, 101})
            row("ru", n, PluralCategory::One);
        // A final 2, 3 or 4 gives Few, unless the last two digits are 12 to 14.
        for (int n : {2, 3, 4, 22, 24})
            row("ru", n, PluralCategory::Few);
        // The last two digits win over the last one: 111 ends in 1 and 112 in 2, yet both are Many
        // because they end in 11 and 12.
        for (int n : {0, 5, 11, 12, 14, 20, 25, 111, 112, 114})
            row("ru", n, PluralCategory::Many);
        // Polish differs from Russian here: One is the number 1 alone, so 21 stands among the Many
        // rows below.
        row("pl", 1, PluralCategory::One);
        for (int n : {2, 3, 4, 22, 102})
            row("pl", n, PluralCategory::Few);
        for (int n : {0, 5, 12, 13, 14, 21, 112})
            row("pl", n, PluralCategory::Many);
        // French counts 0 as One, as Portuguese does below, while Italian and English put 0 under
        // Other.
        row("fr", 0, PluralCategory::One);
        row("fr", 1, PluralCategory::One);
        row("fr", 2, PluralCategory::Other);
        // A full million is a category of its own in French and Spanish; German, further down,
        // keeps it under Other.
        row("fr", 1000000, PluralCategory::Many);
        row("pt", 0, PluralCategory::One);
        row("es", 1000000, PluralCategory::Many);
        row("it", 0, PluralCategory::Other);
        row("en", 0, PluralCategory::Other);
        row("en", 1, PluralCategory::One);
        row("de", 1000000, PluralCategory::Other);
        row("nl", 2, PluralCategory::Other);
    }
    void pluralCategories() {
        QFETCH(QString, language);
        QFETCH(int, count);
        QFETCH(PluralCategory, category);
        QCOMPARE(l10n::pluralCategory(language, count), category);
    }

    void pluralFormChosen_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        // Each form puts its own letter before the number, so one result shows both which form was
        // chosen and that the count was filled in: "F4" is the few form with 4.
        const QString full = QStringLiteral("{n, plural, one{O{n}} few{F{n}} many{M{n}} other{X{n}}}");
        // An exact =0 form goes before the category of the number: Russian 0 is Many and gives
        // "M0" with the pattern above, but "Z" with this one.
        const QString withZero =
            QStringLiteral("{n, plural, =0{Z} one{O{n}} few{F{n}} many{M{n}} other{X{n}}}");
        const QString twoForms = QStringLiteral("{n, plural, one{O{n}} other{X{n}}}");
        // Without a one form, =1 matches the number 1 only. Russian 21 has the category One, finds
        // no form for it and ends at other as "X21".
        const QString exact = QStringLiteral("{n, plural, =0{Z} =1{E} other{X{n}}}");
        QTest::newRow("ru 21 one") << "ru" << full << 21 << "O21";
        QTest::newRow("ru 0 many") << "ru" << full << 0 << "M0";
        QTest::newRow("ru 0 zero form") << "ru" << withZero << 0 << "Z";
        QTest::newRow("pl 5 many") << "pl" << full << 5 << "M5";
        QTest::newRow("pl 4 few") << "pl" << full << 4 << "F4";
        // 3 is Few in Russian, but the pattern has no few form, so other is used. The Spanish
        // million below lacks its many form and ends the same way.
        QTest::newRow("ru few without few form") << "ru" << twoForms << 3 << "X3";
        QTest::newRow("fr 0 one") << "fr" << twoForms << 0 << "O0";
        QTest::newRow("fr 0 zero form") << "fr" << withZero << 0 << "Z";
        QTest::newRow("en 0 other") << "en" << twoForms << 0 << "X0";
        QTest::newRow("en 0 zero form") << "en" << withZero << 0 << "Z";
        QTest::newRow("es million falls back to other") << "es" << twoForms << 1000000 << "X1000000";
        QTest::newRow("exact ru 21 other") << "ru" << exact << 21 << "X21";
        QTest::newRow("exact ru 1") << "ru" << exact << 1 << "E";
        QTest::newRow("exact fr 0") << "fr" << exact << 0 << "Z";
    }
    void pluralFormChosen() {
        QFETCH(QString, language);
        QFETCH(QString, pattern);
        QFETCH(int, count);
        QFETCH(QString, expected);
        // The argument's name has to be the variable of the pattern, here n; it serves both the
        // choice of the form and the number inside it.
        QCOMPARE(l10n::format(pattern, language, {l10n::Arg(u"n", count)}), expected);
    }

    void catalogueCounts_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("views");
        QTest::addColumn<QString>("frames");
        // The two texts treat zero differently: the views have no form of their own for it and
        // show "0 views", while the frames have one and show "No frames".
        QTest::newRow("en 0") << "en" << 0 << "0 views"
                              << "No frames";
        QTest::newRow("en 1") << "en" << 1 << "1 view"
                              << "1 frame";
        QTest::newRow("en 2") << "en" << 2 << "2 views"
                              << "2 frames";
        QTest::newRow("ru 1") << "ru" << 1 << "1 просмотр"
                              << "1 кадр";
        // 21 takes the singular noun in Russian. The Polish row for 21 takes the same noun form as
        // 12, since only 1 is singular there.
        QTest::newRow("ru 21") << "ru" << 21 << "21 просмотр"
                               << "21 кадр";
        QTest::newRow("ru 3") << "ru" << 3 << "3 просмотра"
                              << "3 кадра";
        QTest::newRow("ru 22") << "ru" << 22 << "22 просмотра"
                               << "22 кадра";
        QTest::newRow("ru 11") << "ru" << 11 << "11 просмотров"
                               << "11 кадров";
        QTest::newRow("ru 0") << "ru" << 0 << "0 просмотров"
                              << "Нет кадров";
        QTest::newRow("pl 2") << "pl" << 2 << "2 wyświetlenia"
                              << "2 zdjęcia";
        QTest::newRow("pl 22") << "pl" << 22 << "22 wyświetlenia"
                               << "22 zdjęcia";
        QTest::newRow("pl 12") << "pl" << 12 << "12 wyświetleń"
                               << "12 zdjęć";
        QTest::newRow("pl 21") << "pl" << 21 << "21 wyświetleń"
                               << "21 zdjęć";
        QTest::newRow("pl 0") << "pl" << 0 << "0 wyświetleń"
                              << "Brak zdjęć";
    }
    void catalogueCounts() {
        QFETCH(QString, language);
        QFETCH(int, count);
        QFETCH(QString, views);
        QFETCH(QString, frames);
        // Both texts come from the same catalogue and count, so a row that fails on the second
        // only points at that text and not at the plural rule.
        auto catalogue = AppLocalizations::lookup(language);
        QCOMPARE(catalogue->shareViewsCount(count), views);
        QCOMPARE(catalogue->memoryEditorFramesCount(count), frames);
    }

    void oneFormShowsCountWhereOneCoversMore() {
        // French "one" also serves 0, so the form must carry the count.
        QCOMPARE(AppLocalizations::lookup(QStringLiteral("fr"))->peoplePhotosCount(0),
                 QStringLiteral("0 photo"));
        QCOMPARE(AppLocalizations::lookup(QStringLiteral("en"))->peoplePhotosCount(1),
                 QStringLiteral("1 photo"));
    }

    void exactCountPlural_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        struct Texts {
            // The member other keeps %1 where the count belongs; the loop below fills it in for
            // each number, while zero and one are complete sentences.
            const char* lang;
            QString zero, one, other;
        };
        const Texts texts[] = {
            {"en",
             QStringLiteral("This album is already in the target archive — every file is already there, "
                            "nothing to add."),
             QStringLiteral("This album is already in the target archive — only 1 new file will be added."),
             QStringLiteral(
                 "This album is already in the target archive — only new files will be added: %1.")},
            // Russian too: 21 takes the text for any other count, not the one form.
            {"ru",
             QStringLiteral("Этот альбом уже есть в целевом архиве — все файлы уже там, добавлять нечего."),
             QStringLiteral("Этот альбом уже есть в целевом архиве — будет добавлен только 1 новый файл."),
             QStringLiteral(
                 "Этот альбом уже есть в целевом архиве — будут добавлены только новые файлы: %1.")},
        };
        for (const Texts& t : texts) {
            QTest::addRow("%s 0", t.lang) << t.lang << 0 << t.zero;
            QTest::addRow("%s 1", t.lang) << t.lang << 1 << t.one;
            // 21 is the telling number here: a choice by category would give the Russian text for
            // one, a choice by exact number gives the text for other.
            for (int n : {2, 3, 21, 100})
                QTest::addRow("%s %d", t.lang, n) << t.lang << n << t.other.arg(n);
        }
    }
    void exactCountPlural() {
        QFETCH(QString, language);
        QFETCH(int, count);
        QFETCH(QString, expected);
        QCOMPARE(AppLocalizations::lookup(language)->albumsCopyExistsBody(count), expected);
    }

    // The first column names the lookup that selects() calls, the second is the choice handed to
    // it. An unknown or empty month gives January, and an empty day gives Sunday.
    void selects_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("expected");
        QTest::newRow("month 13") << "month"
                                  << "13"
                                  << "january";
        QTest::newRow("month 0") << "month"
                                 << "0"
                                 << "january";
        QTest::newRow("month empty") << "month"
                                     << ""
                                     << "january";
        QTest::newRow("month 5") << "month"
                                 << "5"
                                 << "may";
        QTest::newRow("short 12") << "short"
                                  << "12"
                                  << "dec";
        QTest::newRow("short x") << "short"
                                 << "x"
                                 << "jan";
        // Sunday is day 7 and also the answer to an empty choice; the row for 1 shows that the
        // days are counted from Monday.
        QTest::newRow("day 7") << "day"
                               << "7"
                               << "Sunday";
        QTest::newRow("day 1") << "day"
                               << "1"
                               << "Monday";
        QTest::newRow("day empty") << "day"
                                   << ""
                                   << "Sunday";
        // An unknown language gives an empty text, unlike months and days, which fall back to one
        // of their names.
        QTest::newRow("language uk") << "language"
                                     << "uk"
                                     << "";
        QTest::newRow("language pl") << "language"
                                     << "pl"
                                     << "Polish";
        // What stands before the dot is ignored, so "Language.pl" and "pl" give the same name.
        QTest::newRow("language after dot") << "language"
                                            << "Language.pl"
                                            << "Polish";
    }
    void selects() {
        QFETCH(QString, method);
        QFETCH(QString, choice);
        QFETCH(QString, expected);
        AppLocalizationsEn en;
        QString actual;
        // A name that matches none of the first three goes to languageName(), so a new value in
        // the method column needs a branch of its own.
        if (method == u"month")
            actual = en.getMonthName(choice);
        else if (method == u"short")
            actual = en.getShortMonthName(choice);
        else if (method == u"day")
            actual = en.getDayOfWeekName(choice);
        else
            actual = en.languageName(choice);
        QCOMPARE(actual, expected);
    }

    void selectOfOtherLanguages() {
        QCOMPARE(AppLocalizations::lookup(QStringLiteral("de"))->getMonthName(QStringLiteral("3")),
                 QStringLiteral("März"));
        // The fallback is the language's own first month: 99 gives "Januar" here, where English
        // gives "january".
        QCOMPARE(AppLocalizations::lookup(QStringLiteral("de"))->getMonthName(QStringLiteral("99")),
                 QStringLiteral("Januar"));
        QCOMPARE(AppLocalizations::lookup(QStringLiteral("fr"))->getShortMonthName(QStringLiteral("2")),
                 QStringLiteral("févr."));
        QCOMPARE(AppLocalizations::lookup(QStringLiteral("ru"))->getDayOfWeekName(QString()),
                 QStringLiteral("Воскресенье"));
        QCOMPARE(AppLocalizations::lookup(QStringLiteral("de"))->languageName(QStringLiteral("nl")),
                 QStringLiteral("Niederländisch"));
    }

    void languageChoice_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("localeName");
        QTest::newRow("ru") << "ru"
                            << "ru";
        QTest::newRow("uk falls back to German") << "uk"
                                                 << "de";
        QTest::newRow("empty falls back to German") << ""
                                                    << "de";
        // The region is cut off whether it follows an underscore or a hyphen: pt_BR becomes pt and
        // de-AT below becomes de.
        QTest::newRow("pt_BR") << "pt_BR"
                               << "pt";
        QTest::newRow("de-AT") << "de-AT"
                               << "de";
        QTest::newRow("en_US") << "en_US"
                               << "en";
        QTest::newRow("upper case") << "FR"
                                    << "fr";
        // iw is the old code for Hebrew and is first turned into he. There is no catalogue for he,
        // so German is the result.
        QTest::newRow("iw is Hebrew") << "iw"
                                      << "de";
    }
    void languageChoice() {
        QFETCH(QString, code);
        QFETCH(QString, localeName);
        // The name is that of the catalogue actually chosen, so asking for uk gives "de" here.
        QCOMPARE(AppLocalizations::forLanguageCode(code)->localeName(), localeName);
    }

    void supportedLanguages() {
        // The list is compared with its order, so a new language has to be added here at its
        // alphabetical place.
        QCOMPARE(AppLocalizations::supportedLanguages(),
                 QStringList({"de", "en", "es", "fr", "it", "nl", "pl", "pt", "ru"}));
        QVERIFY(AppLocalizations::isSupported(QStringLiteral("de_AT")));
        QVERIFY(AppLocalizations::isSupported(QStringLiteral("en_GB")));
        QVERIFY(!AppLocalizations::isSupported(QStringLiteral("uk")));
        // languageOf() only normalises: it replaces the old codes iw and in and drops the region,
        // even where the language has no catalogue.
        QCOMPARE(AppLocalizations::languageOf(QStringLiteral("iw")), QStringLiteral("he"));
        QCOMPARE(AppLocalizations::languageOf(QStringLiteral("in_ID")), QStringLiteral("id"));
    }

    void lookupOfUnsupportedLanguageRaises() {
        try {
            AppLocalizations::lookup(QStringLiteral("iw"));
            // Reached only when lookup() did not throw, which has to count as a failure.
            QFAIL("no error");
        } catch (const UnsupportedLocaleError& e) {
            const QString message = QString::fromStdString(e.what());
            // The message names the code after its translation, he and not the iw asked for. Only
            // the beginning is compared, so the text after it may vary.
            QVERIFY2(
                message.startsWith(u"AppLocalizations.delegate failed to load unsupported locale \"he\"."),
                qPrintable(message));
        }
        try {
            AppLocalizations::lookup(QStringLiteral("uk_UA"));
            QFAIL("no error");
        } catch (const UnsupportedLocaleError& e) {
            // The region stays in the message, although it plays no part in finding a catalogue.
            QVERIFY(QString::fromStdString(e.what()).contains(u"\"uk_UA\""));
        }
    }

    void placeholdersFilledInOrder() {
        AppLocalizationsEn en;
        // Two different numbers show the order of the arguments: swapped, the text would read
        // "10/3 members".
        QCOMPARE(en.familiesListMembers(3, 10), QStringLiteral("3/10 members"));
        QCOMPARE(en.archiveExportDownloadsLeft(2, 5), QStringLiteral("2 of 5 downloads left"));
        QCOMPARE(en.partnerShareRemoveAlbumBody(QStringLiteral("Trip"), QStringLiteral("Anna")),
                 QStringLiteral(
                     "Album “Trip” will no longer appear in Anna's feed. Individually shared photos stay."));
        QCOMPARE(en.peopleMergeConfirmBody(QStringLiteral("A, B"), QStringLiteral("C")),
                 QStringLiteral("All faces of «A, B» move to «C». «A, B» disappears afterwards."));
        // A count passed as a number is written without grouping. A grouped one, like "1,234"
        // below, has to be formatted by the caller and passed as text.
        QCOMPARE(en.localSelectedCount(1200), QStringLiteral("1200 selected"));
        QCOMPARE(en.appVersion(QStringLiteral("2.1.0")), QStringLiteral("v 2.1.0"));
        QCOMPARE(en.profileDeleteWarning(QStringLiteral("1,234")),
                 QStringLiteral("Permanent · 1,234 items will be erased"));
        // The count 1 takes the singular "day"; the pair with 30 below covers both forms of the
        // sentence.
        QCOMPARE(en.trashRetentionNotice(1),
                 QStringLiteral("After removal from the trash, files are deleted in 1 day."));
        QCOMPARE(en.trashRetentionNotice(30),
                 QStringLiteral("After removal from the trash, files are deleted in 30 days."));
        // Braces in an argument are text, not a placeholder.
        QCOMPARE(en.uploadButton(QStringLiteral("{count}")), QStringLiteral("Upload · {count}"));
    }

    void ignoredArgument() {
        AppLocalizationsEn en;
        // The text does not use its argument, so an empty one and a filled one give the same
        // result, leading space included.
        QCOMPARE(en.profileItemsAdded(QString()), QStringLiteral(" items added"));
        QCOMPARE(en.profileItemsAdded(QStringLiteral("anything")), QStringLiteral(" items added"));
        // The 0 belongs to the text itself; the 7 passed in does not appear.
        QCOMPARE(en.filterFavouritesOnlySubtitle(7), QStringLiteral("0 starred files"));
        QCOMPARE(en.filterIncludeHiddenSubtitle(3), QStringLiteral("Password Stowen · 0 files"));
    }

    void aliasGivesTargetText() {
        AppLocalizationsEn en;
        // The two texts are compared with each other and not with a literal, so the wording may
        // change as long as both change together.
        QCOMPARE(en.settingsSignOut(), en.profileSignOut());
        QCOMPARE(en.tutorialBack(), en.photoEditorBack());
        QCOMPARE(en.homeFamiliesLabel(), en.moveMediaContextFamily());
        // The pairing holds for texts with a count too: the argument has to reach the target text.
        QCOMPARE(en.sharePhotosCount(3), en.peoplePhotosCount(3));
        auto de = AppLocalizations::lookup(QStringLiteral("de"));
        QCOMPARE(de->commonCancel(), QStringLiteral("Abbrechen"));
        QCOMPARE(de->createFamilyTitle(), de->familiesListNewFamily());
        // A language may take another key's text for itself only.
        QCOMPARE(de->commonRetry(), de->familiesRetry());
        QCOMPARE(AppLocalizations::lookup(QStringLiteral("ru"))->memoryRetry(),
                 AppLocalizations::lookup(QStringLiteral("ru"))->photoEditorRedo());
        // The same key is paired differently per language: commonRetry equals familiesRetry in
        // German and appUpdateRetry in English.
        QCOMPARE(en.commonRetry(), en.appUpdateRetry());
    }

    void fixedAcrossLanguages() {
        // The loop runs over the supported list itself, so a language added there has to meet
        // these checks as well.
        for (const QString& lang : AppLocalizations::supportedLanguages()) {
            auto c = AppLocalizations::lookup(lang);
            QCOMPARE(c->localeName(), lang);
            QCOMPARE(c->appTitle(), QStringLiteral("Quillane"));
            QCOMPARE(c->publicShareBrand(), QStringLiteral("QUILLANE"));
            QCOMPARE(c->albumDateRange(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a — b"));
        }
        // Units, unlike the names above, are translated: French writes gigabytes as "Go".
        QCOMPARE(AppLocalizations::lookup(QStringLiteral("fr"))->profileGigabytes(), QStringLiteral("Go"));
    }

    void textByKey() {
        AppLocalizationsEn en;
        QCOMPARE(en.text(QStringLiteral("appTitle")), QStringLiteral("Quillane"));
        QCOMPARE(en.text(QStringLiteral("errorSessionExpired")), en.errorSessionExpired());
        QCOMPARE(en.text(QStringLiteral("delete")), QStringLiteral("Delete"));
        QVERIFY(en.hasText(QStringLiteral("commonCancel")));
        // appVersion takes an argument and so is not available by key: hasText() denies it and
        // text() gives an empty string, just as for an unknown key.
        QVERIFY(!en.hasText(QStringLiteral("appVersion")));
        QVERIFY(en.text(QStringLiteral("appVersion")).isEmpty());
        QVERIFY(en.text(QStringLiteral("noSuchKey")).isEmpty());
        QCOMPARE(AppLocalizations::lookup(QStringLiteral("ru"))->text(QStringLiteral("commonDelete")),
                 QStringLiteral("Удалить"));
    }

    void registryFallsBackToEnglish() {
        ServiceLocator locator;
        // An empty locator gives null here, so callers of this function have to check; the variant
        // on the next line gives English instead.
        QVERIFY(!currentLocalizations(locator));
        QCOMPARE(currentLocalizationsOrEnglish(locator)->localeName(), QStringLiteral("en"));
        auto ru = AppLocalizations::lookup(QStringLiteral("ru"));
        registerCurrentLocalizations(locator, ru);
        QCOMPARE(currentLocalizations(locator), ru);
        auto de = AppLocalizations::lookup(QStringLiteral("de"));
        // A second registration replaces the first, which is how a change of language reaches
        // those who ask the locator.
        registerCurrentLocalizations(locator, de);
        QCOMPARE(currentLocalizationsOrEnglish(locator), de);
        // Registering null changes nothing: the German catalogue from before stays current, so the
        // entry cannot be emptied this way.
        registerCurrentLocalizations(locator, nullptr);
        QCOMPARE(currentLocalizations(locator), de);
    }

    void stateFollowsStoredLanguage() {
        ServiceLocator locator;
        auto prefs = std::make_shared<MemoryPreferencesStore>();
        auto appearance = std::make_shared<AppearanceConfigServiceImpl>(prefs);
        // The constructor already registers its catalogue in the locator; the pointers compared
        // below are the same object. With nothing stored yet, the language is English.
        L10nState state(appearance, locator);
        QCOMPARE(state.current()->localeName(), QStringLiteral("en"));
        QCOMPARE(currentLocalizations(locator).get(), state.current());
        // The spy starts after construction, so it counts later changes only.
        QSignalSpy spy(&state, &L10nState::currentChanged);

        QVERIFY(appearance->setLanguageCode(QStringLiteral("ru")).ok());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(state.current()->localeName(), QStringLiteral("ru"));
        QCOMPARE(currentLocalizations(locator)->localeName(), QStringLiteral("ru"));

        // A theme change keeps the catalogue.
        auto* before = state.current();
        QVERIFY(appearance->setThemeId(QStringLiteral("dark")).ok());
        QCOMPARE(state.current(), before);
        QCOMPARE(spy.count(), 1);

        // An unsupported language can be stored all the same. The state then keeps two answers
        // apart: languageCode() gives the stored uk, while the catalogue in use is German.
        QVERIFY(appearance->setLanguageCode(QStringLiteral("uk")).ok());
        QCOMPARE(state.current()->localeName(), QStringLiteral("de"));
        QCOMPARE(state.languageCode(), QStringLiteral("uk"));
        QCOMPARE(currentLocalizations(locator)->localeName(), QStringLiteral("de"));
    }
};

// Runs with a core application only, so these tests need no display.
QTEST_GUILESS_MAIN(TstL10n)
#include "tst_l10n.moc"
