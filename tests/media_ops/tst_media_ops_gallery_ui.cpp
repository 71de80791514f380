// The signed-in App's gallery timeline while media of its newest day go to the trash.
#include "gallery_app_harness.h"
#include "window_shot.h"

#include "core/di/service_locator.h"
#include "domain/media/media_usecases.h"
#include "standin_media_store.h"

#include <QDir>
#include <QtTest>

namespace {
// Milliseconds. The QTRY macros poll and go on as soon as their condition holds, so this high
// limit costs time only when a wait fails.
constexpr int kWait = 20000;

// The newest day of the timeline and its count.
std::pair<int, qint64> newestDay(const GlobalGalleryBloc* bloc) {
    // Relies on years, months and days being sorted newest first. A missing or empty skeleton
    // gives {0, 0}, which the caller's check for at least four media then rejects.
    const auto& skeleton = bloc->state().loaded.skeleton;
    if (!skeleton || skeleton->years.isEmpty() || skeleton->years.first().months.isEmpty() ||
        skeleton->years.first().months.first().days.isEmpty())
        return {0, 0};
    const auto& day = skeleton->years.first().months.first().days.first();
    return {day.day, day.totalFiles};
}
} // namespace

// The delete goes through the use case and not through the gallery's own controls, so the test
// starts the bloc again to make it read the new state from the server.
class TestMediaOpsGalleryUi : public QObject {
    Q_OBJECT
private slots:
    void deletingThreeOfTheNewestDay() {
        sl().reset();
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        auto& store = server.state<StandinMediaStore>();
        store.generate(0, 3000, QDate::currentDate(), 2, 3);
        // The newest day holds at least four media.
        const qint64 newest = store.space(0).first().shotAtSecs;
        // The added shots lie 60, 120, 180 and 240 seconds before the first record's time, so that
        // record stays the newest of them.
        for (int i = 0; i < 4; ++i) {
            StandinMediaRecord r;
            r.shotAtSecs = newest - 60 * (i + 1);
            store.addMedia(0, r);
        }
        GalleryAppHarness app;
        QVERIFY(app.start(server, QStringLiteral("trasher"), QStringLiteral("trasher@quillane.test"),
                          QStringLiteral(GALLERY_TEST_DIR "/GalleryViewWindow.qml")));
        QQuickWindow* window = app.window();
        QTRY_VERIFY(window->isExposed());
        GlobalGalleryBloc* bloc = app.bloc();
        QVERIFY(bloc);
        QTRY_VERIFY_WITH_TIMEOUT(bloc->hasSkeleton(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!bloc->totalFiles().isEmpty(), kWait);
        // The counts and the first picture are taken only after the last month load has ended,
        // otherwise they could show a half-filled timeline.
        QTRY_VERIFY_WITH_TIMEOUT(bloc->runningMonthLoads() == 0, kWait);
        const auto [day, dayCount] = newestDay(bloc);
        const qint64 total = bloc->totalFiles().toLongLong();
        // Four are needed because three are deleted: with one left the day stays in the skeleton,
        // and the same day number can be compared afterwards.
        QVERIFY(dayCount >= 4);
        shoot(window, QStringLiteral("media_ops_before_delete.png"), 500);

        const qint64 space = store.personalSpace(app.accountId);
        QList<qint64> ids;
        // The check below takes three off the newest day, so the first three records of the space
        // must belong to it.
        for (int i = 0; i < 3; ++i)
            ids.append(store.space(space).at(i).id);
        auto usecase = sl().get<DeleteMediaUsecase>();
        auto task = (*usecase)(DeleteMediaParams{ids, std::nullopt, true});
        const auto result = await(std::move(task));
        QVERIFY(result.ok());
        QCOMPARE(result.value().files, 3);

        // Reloaded as the gallery starts: statistics, skeleton and the shown months anew.
        bloc->startDesktop(QVariant());
        QTRY_COMPARE_WITH_TIMEOUT(bloc->totalFiles().toLongLong(), total - 3, kWait);
        // Day and count are compared as a pair: a newest day of 5 must end as the same day with 2.
        QTRY_COMPARE_WITH_TIMEOUT(newestDay(bloc), std::make_pair(day, dayCount - 3), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(bloc->runningMonthLoads() == 0, kWait);
        shoot(window, QStringLiteral("media_ops_after_delete.png"), 500);
        app.engine.clearComponentCache();
    }
};

QTEST_MAIN(TestMediaOpsGalleryUi)
#include "tst_media_ops_gallery_ui.moc"
