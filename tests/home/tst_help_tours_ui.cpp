// The help tours of the home's sections under a display, signed in against the stand-in: each "?"
// walks its targets in order with the spotlight on each, and a target not on screen is skipped.
// With QUILLANE_SHOTS_DIR set it saves a picture of each tour's first step there.
#include "../families/family_ui_suite.h"

#include "presentation/home/home_menu_bloc.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

class TestHelpToursUi : public FamilyUiSuite {
    Q_OBJECT

    HomeMenuBloc* menu() { return m_window->findChild<HomeMenuBloc*>(); }
    void openHome(int width) {
        startStandin(qEnvironmentVariable("QUILLANE_SHOTS_THEME"));
        loadWindow(kNavigatedHomeWindow, width);
        QVERIFY(m_window);
        QTRY_VERIFY(menu() && menu()->initialized());
    }

private slots:
    void cleanup() { closeWindow(); }

    // screen: "albums" (the albums list, the gallery's albums face laid out narrow), "device" (the
    // device gallery), "families" (the families list), "family" (a family's narrow page).
    void helpTours_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("albums header") << "albums" << 700 << "albumsHelpButton" << QStringList{"albumsGridButton"}
                                       << QStringList{"Layout | 1 / 1"};
        QTest::newRow("device gallery header") << "device" << 1440 << "localGalleryHelpButton"
                                               << QStringList{"localHeaderTitleBlock"} << QStringList{"Backup | 1 / 1"};
        QTest::newRow("families list") << "families" << 1440 << "familiesListHelpButton"
                                       << QStringList{"familiesListCreate"} << QStringList{"Families | 1 / 1"};
        QTest::newRow("narrow families list") << "families" << 700 << "familiesListPageHelpButton"
                                              << QStringList{"familiesListPageLogo"} << QStringList{"Families | 1 / 1"};
        QTest::newRow("narrow family page") << "family" << 700 << "familyDetailHelpButton"
                                            << QStringList{"familyDetailPageTitleBlock"} << QStringList{"Family | 1 / 1"};
    }
    void helpTours() {
        QFETCH(QString, screen);
        QFETCH(int, width);
        QFETCH(QString, help);
        QFETCH(QStringList, targets);
        QFETCH(QStringList, steps);
        openHome(width);
        if (screen == QLatin1String("albums")) {
            tap(visible(QStringLiteral("viewChip1")));
            QTRY_COMPARE(menu()->galleryViewModeNumber(), 1);
            QTRY_VERIFY(visible(QStringLiteral("albumsHeader")));
        } else if (screen == QLatin1String("device")) {
            menu()->changeSelectMenu(1);
            QTRY_VERIFY(visible(QStringLiteral("localGalleryBody")));
        } else {
            menu()->changeSelectMenu(2);
            QTRY_COMPARE(visibleCountStartingWith(QStringLiteral("familyCard_")), 4);
            if (screen == QLatin1String("family")) {
                tap(visible(QStringLiteral("familyCard_1")));
                QVERIFY(pushed(QStringLiteral("familyDetailPage")));
                QTRY_VERIFY(!textOf(QStringLiteral("familyDetailPageTitle")).isEmpty());
            }
        }
        QQuickItem* button = nullptr;
        QTRY_VERIFY2((button = visible(help)) != nullptr, qPrintable(help));
        QVERIFY(itemAtRest(button));
        if (qEnvironmentVariableIsSet("QUILLANE_SHOTS_DIR")) {
            tap(button);
            QTRY_VERIFY(visible(QStringLiteral("coachMarkLayer")));
            shoot(QStringLiteral("help_") + help);
            tap(visible(QStringLiteral("coachMarkSkip")));
            QTRY_VERIFY(!visible(QStringLiteral("coachMarkLayer")));
        }
        QCOMPARE(walkTour(button, targets), steps);
    }

    // A target that is not on screen is skipped: before the family's record arrives the narrow
    // page's title block is empty and not laid out, so its help shows nothing; once the record is
    // there, the tour shows.
    void helpSkipsATargetNotOnScreen() {
        openHome(700);
        menu()->changeSelectMenu(2);
        QTRY_COMPARE(visibleCountStartingWith(QStringLiteral("familyCard_")), 4);
        m_standin->server.setFault(QStringLiteral("/families/1"),
                                   StandinFault{.delayMs = 8000, .times = 1, .method = "GET"});
        tap(visible(QStringLiteral("familyCard_1")));
        QVERIFY(pushed(QStringLiteral("familyDetailPage")));
        QCOMPARE(textOf(QStringLiteral("familyDetailPageTitle")), QString());
        QCOMPARE(visible(QStringLiteral("familyDetailPageTitleBlock"))->width(), 0.0);
        tap(visible(QStringLiteral("familyDetailHelpButton")));
        QVERIFY(!visible(QStringLiteral("coachMarkLayer"))); // a tour starts within the tap, or not at all
        QTRY_VERIFY_WITH_TIMEOUT(!textOf(QStringLiteral("familyDetailPageTitle")).isEmpty(), 20000);
        QCOMPARE(walkTour(visible(QStringLiteral("familyDetailHelpButton")),
                          {QStringLiteral("familyDetailPageTitleBlock")}),
                 QStringList{QStringLiteral("Family | 1 / 1")});
    }
};

QTEST_MAIN(TestHelpToursUi)
#include "tst_help_tours_ui.moc"
