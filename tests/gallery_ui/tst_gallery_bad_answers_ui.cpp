// The desktop gallery under a display when the server's answers go wrong once, against the stand-in:
// a timeline that cannot be read shows its failure and Retry (no spinner without end) and totals that
// cannot be read show no figure; a month that cannot be read, asked twice, shows its failure where
// its tiles stand, and its Retry brings the tiles. Leaving the section and coming back asks again and
// ends in the timeline or, answered badly again, in the failure.
#include "gallery_app_harness.h"
#include "gallery_ui_driving.h"

#include "core/di/service_locator.h"
#include "presentation/home/home_menu_bloc.h"
#include "standin_bad_answers.h"
#include "standin_gallery.h"

#include <QtTest>

using namespace GalleryUi;

class TestGalleryBadAnswersUi : public QObject {
    Q_OBJECT
private slots:
    void init() { sl().reset(); }

    void aFailedTimelineAndItsMonths() {
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        server.state<StandinGalleryStore>().generate(0, 600, QDate::currentDate(), 2, 7, true);
        const QDate today = QDate::currentDate();
        standinAnswerBadlyOnce(server, QStringLiteral("/gallery/timeline"), BadAnswer::Html);
        standinAnswerBadlyOnce(server, QStringLiteral("/gallery/statistics"), BadAnswer::HalfBody);
        GalleryAppHarness app;
        QVERIFY(app.start(server, QStringLiteral("faulty"), QStringLiteral("faulty@quillane.test"),
                          QStringLiteral(GALLERY_TEST_DIR "/GalleryViewWindow.qml")));
        QQuickWindow* window = app.window();
        QTRY_VERIFY(window->isExposed());
        GlobalGalleryBloc* bloc = app.bloc();
        QVERIFY(bloc);

        // The failure and Retry, for good: no spinner, no figures.
        QTRY_VERIFY_WITH_TIMEOUT(bloc->loadFailed(), kWait);
        QQuickItem* timeline = findVisible(window, QStringLiteral("desktopTimeline"));
        QVERIFY(timeline);
        QTRY_VERIFY(findVisible(timeline, QStringLiteral("galleryLoadError")));
        QVERIFY(!timeline->property("showsLoading").toBool());
        QVERIFY(!findVisible(timeline, QStringLiteral("timelineList")));
        QVERIFY(!findVisible(window, QStringLiteral("galleryTotals")));
        QQuickItem* allChip = findVisible(window, QStringLiteral("mediaTypeChip0"));
        QVERIFY(allChip);
        QString chipText;
        for (QQuickItem* item : visualItems(allChip))
            if (item->property("text").isValid())
                chipText = item->property("text").toString();
        QCOMPARE(chipText, QStringLiteral("ALL"));
        shoot(window, QStringLiteral("gallery_timeline_failed.png"));

        // Retry: the timeline and the totals. The newest month is then answered badly twice.
        const QByteArray newest = "\"date_from\":\"" + QDate(today.year(), today.month(), 1).toString(Qt::ISODate).toUtf8() + '"';
        standinAnswerBadlyOnce(server, QStringLiteral("/gallery/list"), BadAnswer::Status500, {.bodyContains = newest});
        standinAnswerBadlyOnce(server, QStringLiteral("/gallery/list"), BadAnswer::ClosedMidBody, {.bodyContains = newest});
        click(window, findVisible(timeline, QStringLiteral("loadErrorRetry")));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(timeline, QStringLiteral("timelineList")), kWait);
        QVERIFY(!findVisible(timeline, QStringLiteral("galleryLoadError")));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("galleryTotals")), kWait);
        QVERIFY(!findVisible(window, QStringLiteral("galleryTotals"))->property("text").toString().startsWith(u'0'));
        const QString monthKey = GlobalGalleryBloc::monthKeyText(today.year(), today.month());
        QTRY_VERIFY_WITH_TIMEOUT(bloc->isMonthFailed(monthKey), kWait);
        QQuickItem* note = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((note = findVisible(timeline, QStringLiteral("galleryMonthFailed"))), kWait);
        shoot(window, QStringLiteral("gallery_month_failed.png"));

        click(window, findVisible(note, QStringLiteral("galleryMonthRetry")));
        QTRY_VERIFY_WITH_TIMEOUT(bloc->isMonthLoaded(monthKey), kWait);
        QTRY_VERIFY(!findVisible(timeline, QStringLiteral("galleryMonthFailed")));
        shoot(window, QStringLiteral("gallery_month_retried.png"));
    }

    // The home's gallery section fails its timeline; another section and back make a new gallery that
    // asks again: the timeline when the server answers, the failure and Retry when it does not, never
    // a spinner in an empty gallery.
    void aFailedTimelineAfterLeavingAndComingBack_data() {
        QTest::addColumn<bool>("failsAgain");
        QTest::newRow("a sound answer on return") << false;
        QTest::newRow("a 500 on return") << true;
    }
    void aFailedTimelineAfterLeavingAndComingBack() {
        QFETCH(bool, failsAgain);
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        server.state<StandinGalleryStore>().generate(0, 300, QDate::currentDate(), 2, 7, true);
        const QString timelinePath = QStringLiteral("/gallery/timeline");
        standinAnswerBadlyOnce(server, timelinePath, BadAnswer::UnreadableJson);
        GalleryAppHarness app;
        app.platform.markTutorialSeen();
        QVERIFY(app.start(server, QStringLiteral("returner"), QStringLiteral("returner@quillane.test"),
                          QStringLiteral(GALLERY_TEST_DIR "/GalleryHomeWindow.qml")));
        QQuickWindow* window = app.window();
        QTRY_VERIFY(window->isExposed());
        auto* menu = window->findChild<HomeMenuBloc*>();
        QTRY_VERIFY(menu && menu->initialized());
        const auto failureShown = [&] {
            QQuickItem* timeline = findVisible(window, QStringLiteral("desktopTimeline"));
            return timeline && findVisible(timeline, QStringLiteral("galleryLoadError")) &&
                   !timeline->property("showsLoading").toBool() && !findVisible(timeline, QStringLiteral("timelineList"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(failureShown(), kWait);
        const int asked = int(server.requestsTo(timelinePath).size());

        menu->changeSelectMenu(2); // the families
        QTRY_VERIFY(!findVisible(window, QStringLiteral("homeDesktopGalleryView")));
        if (failsAgain)
            standinAnswerBadlyOnce(server, timelinePath, BadAnswer::Status500);
        menu->changeSelectMenu(0);
        QTRY_VERIFY_WITH_TIMEOUT(server.requestsTo(timelinePath).size() > asked, kWait);
        QQuickItem* timeline = nullptr;
        if (failsAgain) {
            QTRY_VERIFY_WITH_TIMEOUT(failureShown(), kWait);
            shoot(window, QStringLiteral("gallery_timeline_failed_on_return.png"));
            timeline = findVisible(window, QStringLiteral("desktopTimeline"));
            click(window, findVisible(timeline, QStringLiteral("loadErrorRetry")));
        }
        QTRY_VERIFY_WITH_TIMEOUT((timeline = findVisible(window, QStringLiteral("desktopTimeline"))) &&
                                     findVisible(timeline, QStringLiteral("timelineList")),
                                 kWait);
        QVERIFY(!findVisible(timeline, QStringLiteral("galleryLoadError")));
        QVERIFY(!timeline->property("showsLoading").toBool());
    }
};

QTEST_MAIN(TestGalleryBadAnswersUi)
#include "tst_gallery_bad_answers_ui.moc"
