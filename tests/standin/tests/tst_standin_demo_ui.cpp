// The application against the demo library of `scripts/run` (the stand-in's --seed), under a display:
// the timeline shows real pictures, and the albums hold their media.
#include "async_test.h"
#include "window_shot.h"
#include "test_platform.h"

#include "app_entry.h"
#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/widgets/cache_widget_loader.h"
#include "presentation/workspace/workspace_cubit.h"
#include "standin_albums.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_media_store.h"
#include "standin_server.h"
#include "standin_shares.h"

#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
// The thumbnails on screen that have loaded their picture.
int loadedPictures(QQuickItem* item) {
    int n = 0;
    const QVariant id = item->property("mediaId");
    if (id.isValid() && item->property("status").toInt() == int(CacheWidgetLoader::Status::Loaded))
        ++n;
    for (QQuickItem* child : item->childItems())
        n += loadedPictures(child);
    return n;
}

QQuickItem* findItem(QQuickItem* item, const QString& name) {
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

} // namespace

class TestStandinDemoUi : public QObject {
    Q_OBJECT
private slots:
    void timelineShowsTheDemoLibrary() {
        qputenv("QUILLANE_STANDIN_PASSWORD", "demo-password-1");
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        server.seed();
        auto& auth = server.state<StandinAuthStore>();
        StandinAccount* demo = auth.byEmail(QStringLiteral("demo@quillane.test"));
        QVERIFY(demo);

        // Each personal album holds the media the seed chose, and answers them as a page.
        auto& media = server.state<StandinMediaStore>();
        int filled = 0;
        for (const StandinAlbum* album : server.state<StandinAlbumsStore>().personalOf(demo->id))
            filled += album->visibleMedia(media).isEmpty() ? 0 : 1;
        QVERIFY(filled >= 4);

        // The demo's public links: an album behind a password, a file with an expiry and a memory in
        // the personal space, an album in a family.
        QStringList personalLinks;
        int familyLinks = 0;
        for (const StandinShare& link : server.state<StandinSharesStore>().shares) {
            if (link.familyId) {
                ++familyLinks;
                continue;
            }
            personalLinks << link.targetType + (link.hasPassword() ? QStringLiteral("+password") : QString()) +
                                 (link.expiresAt ? QStringLiteral("+expiry") : QString());
        }
        QCOMPARE(personalLinks, (QStringList{"album+password", "file+expiry", "memory", "album+expiry"}));
        QCOMPARE(familyLinks, 1);

        TestPlatform platform;
        platform.completeOnboarding();
        platform.storeToken(auth.issueToken(demo->id));
        ApiSettings::overrideBaseUrlForTesting(server.baseUrl());
        const PlatformRegistry registry = platform.registry();
        QQmlApplicationEngine engine;
        await(Quillane::startup(engine, registry));
        QVERIFY(!engine.rootObjects().isEmpty());
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        QVERIFY(window);
        window->resize(1440, 900);
        window->show();
        QTRY_VERIFY(window->isExposed());
        QTRY_VERIFY_WITH_TIMEOUT(findItem(window->contentItem(), QStringLiteral("desktopTimeline")), 30000);
        // Real pictures, not placeholders: a screenful of thumbnails decoded from the stand-in's JPEGs.
        QTRY_VERIFY_WITH_TIMEOUT(loadedPictures(window->contentItem()) >= 12, 60000);
        QTest::qWait(500);
        shoot(window, QStringLiteral("demo_timeline.png"), 0);
        int thumbs = 0;
        for (const StandinRequest& r : server.requests())
            thumbs += r.path.startsWith(QLatin1String("/gallery/thumb/")) ? 1 : 0;
        QVERIFY(thumbs >= 12);

        // The owner's family: its own library, pictures again.
        const StandinFamily* family = server.state<StandinFamiliesStore>().familiesOf(demo->id).first();
        QVERIFY(sl().isRegistered<WorkspaceCubit>());
        sl().get<WorkspaceCubit>()->selectFamily(family->id, family->name, true, FamilyRole::owner);
        const QString familyList = QStringLiteral("/families/%1/gallery/list").arg(family->id);
        QTRY_VERIFY_WITH_TIMEOUT(!server.requestsTo(familyList).isEmpty(), 30000);
        const auto familyThumbs = [&] {
            int n = 0;
            for (const StandinRequest& r : server.requests())
                if (r.path.startsWith(QLatin1String("/gallery/thumb/")))
                    n += media.spaceOf(r.path.section(QLatin1Char('/'), -1).toLongLong()) ==
                                 std::optional<qint64>(StandinMediaStore::familySpace(family->id))
                             ? 1
                             : 0;
            return n;
        };
        // A family's days are sparser: a few pictures fill the first screen.
        QTRY_VERIFY_WITH_TIMEOUT(familyThumbs() >= 4, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(loadedPictures(window->contentItem()) >= 4, 60000);
        QTest::qWait(500);
        shoot(window, QStringLiteral("demo_family_timeline.png"), 0);
    }
};

QTEST_MAIN(TestStandinDemoUi)
#include "tst_standin_demo_ui.moc"
