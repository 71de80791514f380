// The desktop gallery section under a display, against the stand-in with 100,000 media over 20 years.
#include "gallery_app_harness.h"

#include "core/di/service_locator.h"
#include "presentation/global_gallery/gallery_timeline_model.h"
#include "standin_gallery.h"

#include <QDir>
#include <QtTest>

namespace {
constexpr int kWait = 20000;

void shoot(QQuickWindow* window, const QString& name) {
    const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QTest::qWait(300); // let the thumbnails of the shown rows arrive
    window->grabWindow().save(dir + QLatin1Char('/') + name);
}

bool anyMonthLoaded(const GlobalGalleryBloc* bloc, int year) {
    for (int m = 1; m <= 12; ++m)
        if (bloc->isMonthLoaded(GlobalGalleryBloc::monthKeyText(year, m)))
            return true;
    return false;
}

int thumbRequests(StandinServer& server) {
    int n = 0;
    for (const StandinRequest& r : server.requests())
        n += r.path.startsWith(QStringLiteral("/gallery/thumb/")) ? 1 : 0;
    return n;
}

int datedListRequests(StandinServer& server) {
    int n = 0;
    for (const StandinRequest& r : server.requestsTo(QStringLiteral("/gallery/list")))
        n += r.object().contains(QStringLiteral("date_from")) ? 1 : 0;
    return n;
}
} // namespace

class TestGalleryView : public QObject {
    Q_OBJECT
private slots:
    void init() { sl().reset(); }

    void timelineOpensOnTheNewestMonthAndTheRailJumps() {
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        server.state<StandinGalleryStore>().generate(0, 100000, QDate::currentDate(), 20, 1);
        GalleryAppHarness app;
        QVERIFY(app.start(server, QStringLiteral("viewer"), QStringLiteral("viewer@quillane.test"),
                          QStringLiteral(GALLERY_TEST_DIR "/GalleryViewWindow.qml")));
        QQuickWindow* window = app.window();
        QTRY_VERIFY(window->isExposed());

        QQuickItem* view = app.galleryView();
        QVERIFY(view);
        GlobalGalleryBloc* bloc = app.bloc();
        QVERIFY(bloc);
        auto* timeline = view->findChild<QQuickItem*>(QStringLiteral("desktopTimeline"));
        QVERIFY(timeline);
        auto* model = timeline->property("model").value<GalleryTimelineModel*>();
        QVERIFY(model);

        const QDate today = QDate::currentDate();
        QTRY_VERIFY_WITH_TIMEOUT(bloc->hasSkeleton(), kWait);
        QCOMPARE(bloc->state().loaded.skeleton->years.constFirst().year, today.year());
        QTRY_VERIFY_WITH_TIMEOUT(
            bloc->isMonthLoaded(GlobalGalleryBloc::monthKeyText(today.year(), today.month())), kWait);
        QCOMPARE(model->activeYear(), today.year());
        QCOMPARE(model->columns(), GalleryTimelineModel::resolveColumnCount(timeline->width() - 92));
        QVERIFY(bloc->totalFiles().toLongLong() > 95000);
        QTest::qWait(1500);
        qInfo() << "thumbnail requests" << thumbRequests(server);
        shoot(window, QStringLiteral("timeline_1440.png"));

        const int target = today.year() - 10;
        QMetaObject::invokeMethod(timeline, "scrollToYear", Q_ARG(QVariant, target));
        QTRY_COMPARE_WITH_TIMEOUT(model->activeYear(), target, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(anyMonthLoaded(bloc, target), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(bloc->runningMonthLoads() == 0, kWait);
        shoot(window, QStringLiteral("year_jump_1440.png"));
        // Only what was in view was loaded.
        QVERIFY2(datedListRequests(server) < 12, qPrintable(QString::number(datedListRequests(server))));

        window->resize(1000, 760);
        QTRY_COMPARE_WITH_TIMEOUT(model->columns(), 5, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(bloc->runningMonthLoads() == 0, kWait);
        QMetaObject::invokeMethod(timeline, "scrollToYear", Q_ARG(QVariant, today.year()));
        QTRY_COMPARE_WITH_TIMEOUT(model->activeYear(), today.year(), kWait);
        shoot(window, QStringLiteral("timeline_1000.png"));
        app.engine.clearComponentCache();
    }
};

QTEST_MAIN(TestGalleryView)
#include "tst_gallery_view.moc"
