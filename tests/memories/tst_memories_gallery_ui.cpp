// The memories strip in the signed-in home under a display, against the seeded stand-in, driven as a
// user does: the strip above the newest month, its cards, the player's and the editor's pages and
// Back, the viewer family, an emptied feed, a change of space, the years rail, and the narrow page.
#include "../gallery_ui/gallery_app_harness.h"
#include "memories_strip_driving.h"

#include "core/design/theme_settings.h"
#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "domain/timeline/memory_feed_refresh_bus.h"
#include "presentation/memories/memories_cubit.h"
#include "presentation/navigation/navigation_registrations.h"
#include "presentation/workspace/workspace_cubit.h"
#include "standin_families.h"
#include "standin_media_store.h"
#include "standin_memories.h"

#include <QtTest>

using namespace GalleryUi;
using namespace MemoriesUi;

namespace {
// Scene coordinates make items with different parents comparable and take in how far a list has
// scrolled.
qreal sceneY(QQuickItem* item) {
    return item->mapToScene(QPointF()).y();
}
void wheel(QQuickWindow* window, QQuickItem* over, QPoint angleDelta) {
    const QPointF at = over->mapToScene(QPointF(over->width() / 2, over->height() / 2));
    // The pixel delta stays empty, as with a plain mouse wheel. Angle deltas count eighths of a
    // degree, so 240 is 30 degrees, two notches of a common wheel.
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(window, &event);
}
} // namespace

class TestMemoriesGalleryUi : public QObject {
    Q_OBJECT
    std::unique_ptr<StandinServer> m_server;
    // Declared after the server, so the App is destroyed before the server it talks to.
    std::unique_ptr<GalleryAppHarness> m_app;
    qint64 m_accountId = 0;

    StandinMemoriesStore& memories() { return m_server->state<StandinMemoriesStore>(); }
    // Gives the right space only once open() has set the account id.
    qint64 personal() { return m_server->state<StandinMediaStore>().personalSpace(m_accountId); }
    // The first of the account's families with this role, or null; the pointer leads into the
    // server's store.
    const StandinFamily* familyWithRole(const QString& role) {
        for (const StandinFamily* f : m_server->state<StandinFamiliesStore>().familiesOf(m_accountId))
            if (f->roles.value(m_accountId) == role)
                return f;
        return nullptr;
    }
    // The store's order is the order the cards must have. An unknown space gives an empty list.
    QList<qint64> feedIds(qint64 space) {
        QList<qint64> ids;
        for (const StandinMemory& m : memories().spaces.value(space).memories)
            ids << m.id;
        return ids;
    }
    int feedRequests(const QString& path) { return int(m_server->requestsTo(path).size()); }

    // The seeded account signed in: media over three years in its space and its families', their
    // memories; `seed` may add to them before the App starts.
    template <typename Seed>
    QQuickWindow* open(const QString& windowQml, Seed seed) {
        // QVERIFY cannot be used in a function that returns a value, so a failed start is reported
        // as null and each test checks the window first.
        m_server = std::make_unique<StandinServer>();
        registerAllStandinRoutes(*m_server);
        if (!m_server->start(0))
            return nullptr;
        auto& auth = m_server->state<StandinAuthStore>();
        StandinAccount& account = auth.addAccount(QStringLiteral("mem"), QStringLiteral("mem@quillane.test"),
                                                  QStringLiteral("correct horse battery"));
        // Must be set before personal() is used for the media below.
        m_accountId = account.id;
        auto& families = m_server->state<StandinFamiliesStore>();
        families.seedFor(account.id);
        auto& media = m_server->state<StandinMediaStore>();
        // Three years back from today are sure to reach the calendar year two before this one,
        // which the years rail test looks for.
        media.generate(personal(), 600, QDate::currentDate(), 3, 11, true);
        for (const StandinFamily* family : families.familiesOf(account.id))
            media.generate(StandinMediaStore::familySpace(family->id), 80, QDate::currentDate(), 2,
                           quint32(family->id), true);
        standinSeedMemories(*m_server, account.id);
        // Runs after the seeded memories, so one added here comes last in the feed, and before the
        // App starts, so its first read already includes it.
        seed();
        m_app = std::make_unique<GalleryAppHarness>();
        m_app->accountId = account.id;
        m_app->platform.markTutorialSeen();
        // The token is handed over directly, so no test goes through a sign-in page.
        if (!m_app->start(m_server->baseUrl(), auth.issueToken(account.id), windowQml))
            return nullptr;
        QQuickWindow* window = m_app->window();
        // The notice host is an item of the window's QML, so it can be attached only once that
        // window is loaded.
        sl().get<SnackbarServiceImpl>()->attachPresenter(window->findChild<QQuickItem*>(QStringLiteral("noticeHost")));
        return window;
    }
    QQuickWindow* openWide() {
        return open(QStringLiteral(MEMORIES_TEST_DIR "/MemoriesHomeWindow.qml"), [] {});
    }

    QQuickItem* timelineList(QQuickWindow* window) { return findVisible(window, QStringLiteral("timelineList")); }

private slots:
    // The service locator is global, so it is emptied on both sides of a test to keep services
    // from leaking into the next one.
    void init() { sl().reset(); }
    void cleanup() {
        // There is no App when open() gave up early. Otherwise the order matters: the App goes
        // first, then the server, then the registered services.
        if (m_app)
            m_app->engine.clearComponentCache();
        m_app.reset();
        m_server.reset();
        sl().reset();
    }

    // The strip heads the timeline: the create tile, then the personal memories in feed order, above
    // the newest month; in the light and the dark theme, and at 1000 px.
    void stripAboveTheNewestMonth() {
        QQuickWindow* window = openWide();
        QVERIFY(window);
        // The expected number comes from the store, so the test holds however many memories the
        // seeding makes.
        QQuickItem* strip = stripWith(window, int(feedIds(personal()).size()));
        QVERIFY(strip);
        QCOMPARE(idsOf(cardsIn(strip)), feedIds(personal()));
        QQuickItem* create = findVisible(strip, QStringLiteral("memoriesCreateTile"));
        QVERIFY(create);
        // Cards are sorted by their scene x, so the first one is the leftmost and the tile must
        // stand before it.
        QVERIFY(create->mapToScene(QPointF()).x() < cardsIn(strip).first()->mapToScene(QPointF()).x());
        QQuickItem* list = timelineList(window);
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(list, QStringLiteral("monthHeaderTitle")), kWait);
        // Equal tops show that the strip sits at the very start of the list, with the list not
        // scrolled.
        QCOMPARE(sceneY(strip), sceneY(list));
        // The strip's lower edge may touch the month title but not overlap it.
        QVERIFY(sceneY(strip) + strip->height() <= sceneY(findVisible(list, QStringLiteral("monthHeaderTitle"))));
        // The first memory is on this day a year ago.
        QQuickItem* first = cardsIn(strip).first();
        QCOMPARE(findVisible(first, QStringLiteral("memoryCaptionFirst"))->property("text").toString(),
                 QStringLiteral("ON THIS DAY"));
        QCOMPARE(findVisible(first, QStringLiteral("memoryCaptionSecond"))->property("text").toString(),
                 QStringLiteral("a year ago"));
        shoot(window, QStringLiteral("memories_section_1440_light.png"), 1500);

        // Fetched from the App's engine, so the choice acts on the same instance the window's QML
        // uses.
        auto* theme = m_app->engine.singletonInstance<ThemeSettings*>(qmlTypeId("Quillane", 1, 0, "ThemeSettings"));
        QVERIFY(theme);
        theme->choose(QStringLiteral("dark"));
        QTRY_VERIFY(theme->dark());
        shoot(window, QStringLiteral("memories_section_1440_dark.png"), 800);
        // Back to light, so that the 1000 px picture is taken in that theme.
        theme->choose(QStringLiteral("light"));

        window->resize(1000, 800);
        // The layout follows the resize with a delay, so the widths are polled until they agree to
        // within a pixel.
        QTRY_VERIFY(qAbs(strip->width() - timelineList(window)->width()) < 1);
        QVERIFY(findVisible(window, QStringLiteral("memoriesStrip")));
        shoot(window, QStringLiteral("memories_section_1000.png"), 800);
    }

    // A card without files does nothing; one with files opens the player's page, the create tile the
    // editor's, and Back returns to the gallery without reloading the feed.
    void cardsOpenTheirPages() {
        // Filled in by the seed callback, because the personal space is known only once open() has
        // made the account.
        qint64 empty = 0;
        QQuickWindow* window = open(QStringLiteral(MEMORIES_TEST_DIR "/MemoriesHomeWindow.qml"), [&] {
            // Its file list stays empty, which is what makes its card do nothing.
            StandinMemory none;
            none.type = QStringLiteral("trip");
            none.title = QStringLiteral("Nothing left");
            empty = memories().add(personal(), none);
        });
        QVERIFY(window);
        QQuickItem* strip = stripWith(window, int(feedIds(personal()).size()));
        QVERIFY(strip);
        const QList<QQuickItem*> cards = cardsIn(strip);
        QCOMPARE(idsOf(cards).last(), empty);
        // The first feed read is over, so the counts below cover only what the clicks cause.
        m_server->clearRequests();

        click(window, cards.last());
        // A page would need a few frames to open; a check right after the click would pass in
        // either case.
        waitFrames(window, 6);
        QCOMPARE(window->property("depth").toInt(), 1);

        click(window, cards.first());
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("memoriesPlayerPage")), kWait);
        // The depth counts the gallery too, so 2 means one page on top of it.
        QCOMPARE(window->property("depth").toInt(), 2);
        // The close button moves with the page's transition, so the click waits until the pages
        // stand still.
        QVERIFY(pagesAtRest(window));
        click(window, findVisible(window, QStringLiteral("memoriesCloseButton")));
        QTRY_COMPARE_WITH_TIMEOUT(window->property("depth").toInt(), 1, kWait);
        QVERIFY(pagesAtRest(window));
        QTRY_VERIFY(findVisible(window, QStringLiteral("memoriesStrip")));

        click(window, findVisible(strip, QStringLiteral("memoriesCreateTile")));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("memoryEditorPage")), kWait);
        QCOMPARE(window->property("depth").toInt(), 2);
        QVERIFY(pagesAtRest(window));
        click(window, findVisible(window, QStringLiteral("memoryEditorClose")));
        QTRY_COMPARE_WITH_TIMEOUT(window->property("depth").toInt(), 1, kWait);
        QVERIFY(pagesAtRest(window));
        // Leaves time for an unwanted reload to be sent before the requests are counted.
        waitFrames(window, 6);
        // Closed without a save: nothing was changed, nothing is read again.
        QCOMPARE(feedRequests(QStringLiteral("/memories")), 0);

        // A page that closes with true (a memory was saved) reloads the feed of the current space.
        registerRoute(sl(), {QStringLiteral("/memory-editor"), QUrl::fromLocalFile(QStringLiteral(MEMORIES_TEST_DIR "/ClosesWithTruePage.qml")),
                             AppRoute::Argument::Required});
        // Added to the server's store directly, so the card can appear only through a reload.
        StandinMemory made;
        made.type = QStringLiteral("custom");
        made.title = QStringLiteral("Made just now");
        made.userCreated = true;
        // Borrows a file from the first memory of the feed, so the new card has something to show.
        made.fileIds = {feedIds(personal()).isEmpty() ? 0 : memories().spaces[personal()].memories.first().fileIds.first()};
        memories().add(personal(), made);
        click(window, findVisible(strip, QStringLiteral("memoriesCreateTile")));
        // The tile goes by the route name, so the page registered above opens in place of the
        // editor.
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("closeWithTrue")), kWait);
        click(window, findVisible(window, QStringLiteral("closeWithTrue")));
        QTRY_COMPARE_WITH_TIMEOUT(window->property("depth").toInt(), 1, kWait);
        // Waits for one card more than before, the memory just added.
        QVERIFY(stripWith(window, int(feedIds(personal()).size())));
        // Exactly one request since the clearing: the two pages closed earlier without a save
        // added none.
        QCOMPARE(feedRequests(QStringLiteral("/memories")), 1);
    }

    // Sideways wheel moves and drags move the strip; an upright wheel move over it scrolls the gallery.
    void stripScrollsSideways() {
        QQuickWindow* window = openWide();
        QVERIFY(window);
        // A narrower window makes the cards wider than the row. Without that overflow, checked
        // below, there would be nothing to scroll.
        window->resize(1000, 800);
        QQuickItem* strip = stripWith(window, int(feedIds(personal()).size()));
        QVERIFY(strip);
        auto* row = strip->property("listView").value<QQuickItem*>();
        QQuickItem* list = timelineList(window);
        QTRY_VERIFY_WITH_TIMEOUT(row->property("contentWidth").toReal() > row->width(), kWait);
        // A list with a header can start at a negative contentY, so movement is measured from
        // positions read here, not from 0.
        const qreal x0 = row->property("contentX").toReal();
        const qreal y0 = list->property("contentY").toReal();

        // A negative y turns the wheel downwards: the gallery must move by more than 20 px and the
        // row not at all.
        wheel(window, row, QPoint(0, -240));
        QTRY_VERIFY_WITH_TIMEOUT(list->property("contentY").toReal() > y0 + 20, kWait);
        QCOMPARE(row->property("contentX").toReal(), x0);
        // Puts the gallery back to its start, so the sideways move begins with the strip in place.
        list->setProperty("contentY", y0);
        QTRY_VERIFY(itemAtRest(strip));

        wheel(window, row, QPoint(-240, 0));
        QTRY_VERIFY_WITH_TIMEOUT(row->property("contentX").toReal() > x0 + 20, kWait);
        // The row must come to rest before the gallery is checked for not having moved and the row
        // is set back.
        QTRY_VERIFY(!row->property("moving").toBool());
        QCOMPARE(list->property("contentY").toReal(), y0);

        row->setProperty("contentX", x0);
        // Pressing on a card rather than beside it lets the drag compete with the card's own tap.
        const QPoint from = centreOf(cardsIn(strip).at(3));
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        // Ten moves of 20 px, 16 ms apart, make a drag of 200 px to the left; one big jump would
        // be less like a hand.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window, from - QPoint(step * 20, 0), 16);
        QTest::mouseRelease(window, Qt::LeftButton, {}, from - QPoint(200, 0));
        // Only 40 of the 200 px are demanded, since the drag threshold may take up part of the
        // way.
        QTRY_VERIFY_WITH_TIMEOUT(row->property("contentX").toReal() > x0 + 40, kWait);
        // A drag is no tap: no page opened.
        waitFrames(window, 6);
        QCOMPARE(window->property("depth").toInt(), 1);
    }

    // In the viewer family the strip has no create tile; a change of space asks for the new space's
    // feed once; with that feed emptied there is no strip and the timeline starts at the top.
    void viewerFamilyAndAnEmptiedFeed() {
        QQuickWindow* window = openWide();
        QVERIFY(window);
        QVERIFY(stripWith(window, int(feedIds(personal()).size())));
        const StandinFamily* viewer = familyWithRole(QStringLiteral("member_view"));
        QVERIFY(viewer);
        const qint64 space = StandinMediaStore::familySpace(viewer->id);
        const QString path = QStringLiteral("/families/%1/memories").arg(viewer->id);
        // Drops the personal feed's first read, so the counts below belong to the change of space
        // alone.
        m_server->clearRequests();
        // The space is changed through the state holder itself, with the same role the server has
        // stored for the account.
        sl().get<WorkspaceCubit>()->selectFamilyByCode(viewer->id, viewer->name, false, QStringLiteral("member_view"));
        QQuickItem* strip = stripWith(window, int(feedIds(space).size()));
        QVERIFY(strip);
        QCOMPARE(idsOf(cardsIn(strip)), feedIds(space));
        QVERIFY(!findVisible(strip, QStringLiteral("memoriesCreateTile")));
        QCOMPARE(feedRequests(path), 1);
        // Leaving the personal space must not read its feed once more.
        QCOMPARE(feedRequests(QStringLiteral("/memories")), 0);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(timelineList(window), QStringLiteral("yearHeaderTitle")), kWait);
        shoot(window, QStringLiteral("memories_viewer_family.png"), 1500);

        // The server's set is emptied; the next re-read (a stale memory reported) hides the strip.
        memories().clear(space);
        // The store was changed behind the App's back, so the strip would stay without this
        // request to read again.
        sl().get<MemoryFeedRefreshBus>()->requestRefresh();
        QTRY_VERIFY_WITH_TIMEOUT(!findVisible(window, QStringLiteral("memoriesStrip")), kWait);
        // One read from the change of space and one from the bus.
        QCOMPARE(feedRequests(path), 2);
        QQuickItem* list = timelineList(window);
        // Removing the header can shift the list's origin, so the start is where contentY equals
        // originY, not where it is 0.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(list->property("contentY").toReal() - list->property("originY").toReal()) < 1,
                                 kWait);
        // Looked up again through the lambda, since the list may replace its row items while it
        // settles.
        QQuickItem* year = foundAtRest([&] { return findVisible(list, QStringLiteral("yearHeaderTitle")); });
        QVERIFY(year);
        // The title may sit up to 64 px below the list's top to leave room for the row's own
        // spacing; a failure prints the actual gap.
        QVERIFY2(sceneY(year) - sceneY(list) < 64, qPrintable(QString::number(sceneY(year) - sceneY(list))));
        shoot(window, QStringLiteral("memories_viewer_family_emptied.png"), 800);
    }

    // The years rail still jumps to a year with the strip at the top.
    void yearsRailJumpsWithTheStrip() {
        QQuickWindow* window = openWide();
        QVERIFY(window);
        QVERIFY(stripWith(window, int(feedIds(personal()).size())));
        // In a run during 2030, for example, this is 2028, far enough down that the list has to
        // jump.
        const int year = QDate::currentDate().year() - 2;
        QQuickItem* tile = nullptr;
        // The lambda is polled because the rail's tiles may not exist yet; on a match it stores
        // the tile and returns true.
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            for (QQuickItem* item : visualItems(window->contentItem()))
                if (item->isVisible() && QByteArray(item->metaObject()->className()).contains("RailTile") &&
                    item->property("title").toString() == QString::number(year))
                    return (tile = item) != nullptr;
            return false;
        }(), kWait);
        click(window, tile);
        QQuickItem* list = timelineList(window);
        // The list may also be at rest because the jump has not begun, so the header's position is
        // polled as well below.
        QTRY_VERIFY_WITH_TIMEOUT(!list->property("moving").toBool(), kWait);
        // Other years can be on screen too, so the text picks the header. The title's parent is
        // measured, as the title itself may be inset in its row.
        const auto yearHeaderAtTop = [&] {
            for (QQuickItem* item : visualItems(list))
                if (item->isVisible() && item->objectName() == QLatin1String("yearHeaderTitle") &&
                    item->property("text").toString() == QString::number(year))
                    return qAbs(sceneY(item->parentItem()) - sceneY(list)) < 2;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(yearHeaderAtTop(), kWait);
        // A header item can stay alive after scrolling out, so the strip may still be found; then
        // its top must lie above the list's.
        QVERIFY(!findVisible(window, QStringLiteral("memoriesStrip")) ||
                sceneY(findVisible(window, QStringLiteral("memoriesStrip"))) < sceneY(list));
        shoot(window, QStringLiteral("memories_rail_jump.png"));
    }

    // Laid out at 640 px the narrow page shows the strip as the first row of its list.
    void narrowPageLeadsWithTheStrip() {
        // A different window file, so the narrow page with its own list is tested instead of the
        // wide timeline.
        QQuickWindow* window = open(QStringLiteral(GALLERY_UI_DIR "/GalleryNarrowNavigatorWindow.qml"), [] {});
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("globalGalleryPage")), kWait);
        QQuickItem* strip = stripWith(window, int(feedIds(personal()).size()));
        QVERIFY(strip);
        QQuickItem* list = findVisible(window, QStringLiteral("galleryList"));
        QVERIFY(list);
        // Compares the items themselves: the strip has to be the list's header, not merely an item
        // drawn at the same place.
        QCOMPARE(list->property("headerItem").value<QQuickItem*>(), strip);
        QCOMPARE(sceneY(strip), sceneY(list));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(list, QStringLiteral("yearHeaderTitle")), kWait);
        // The first year title starts at or below the strip's lower edge, so the header takes up
        // its own space in the list.
        QVERIFY(sceneY(strip) + strip->height() <= sceneY(findVisible(list, QStringLiteral("yearHeaderTitle"))));
        shoot(window, QStringLiteral("memories_narrow_page.png"), 1500);
    }
};

// Windows, wheel events and pictures need a GUI application, which this main sets up.
QTEST_MAIN(TestMemoriesGalleryUi)
#include "tst_memories_gallery_ui.moc"
