// The desktop gallery section under a display, against the stand-in with 100,000 media over 20 years.
#include "async_test.h"
#include "test_platform.h"

#include "app_entry.h"
#include "core/di/service_locator.h"
#include "presentation/global_gallery/gallery_timeline_model.h"
#include "presentation/global_gallery/global_gallery_bloc.h"
#include "standin_auth.h"
#include "standin_gallery.h"
#include "standin_server.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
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
        auto& auth = server.state<StandinAuthStore>();
        StandinAccount& account =
            auth.addAccount(QStringLiteral("viewer"), QStringLiteral("viewer@quillane.test"),
                            QStringLiteral("correct horse battery"));
        qputenv("QUILLANE_BASE_URL", server.baseUrl().toString().toUtf8());

        TestPlatform platform;
        platform.completeOnboarding();
        platform.storeToken(auth.issueToken(account.id));
        const PlatformRegistry registry = platform.registry();
        QQmlApplicationEngine engine;
        Quillane::StartupOptions options;
        options.rootView = QUrl::fromLocalFile(QStringLiteral(GALLERY_TEST_DIR "/GalleryViewWindow.qml"));
        await(Quillane::startup(engine, registry, options));
        QVERIFY(!engine.rootObjects().isEmpty());
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        QVERIFY(window);
        QTRY_VERIFY(window->isExposed());

        auto* view = window->findChild<QQuickItem*>(QStringLiteral("galleryView"));
        QVERIFY(view);
        auto* bloc = view->property("bloc").value<GlobalGalleryBloc*>();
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
        engine.clearComponentCache();
    }
};

QTEST_MAIN(TestGalleryView)
#include "tst_gallery_view.moc"
