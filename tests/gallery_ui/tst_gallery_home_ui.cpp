// The gallery in the signed-in home at 1440 x 900 under a display, against the stand-in, driven as a
// user does: the filter panel, the Videos chip, a stack tile with its stack view and Ungroup, the
// stack view's back, and the sidebar's Archived section with a restore.
#include "gallery_app_harness.h"
#include "gallery_tiles.h"
#include "gallery_ui_driving.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "domain/global_gallery/gallery_timeline_ops.h"
#include "presentation/global_gallery/desktop_gallery_scope_cubit.h"
#include "presentation/memories/memories_cubit.h"
#include "standin_gallery.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QtTest>

using namespace GalleryUi;

namespace {
QJsonObject lastBody(StandinServer& server, const QString& path) {
    const auto requests = server.requestsTo(path);
    return requests.isEmpty() ? QJsonObject{} : requests.last().object();
}

// The switch of a switch row.
QQuickItem* switchOf(QQuickItem* row) {
    if (row)
        for (QQuickItem* item : visualItems(row))
            if (QByteArray(item->metaObject()->className()).contains("HgSwitch"))
                return item;
    return nullptr;
}

// Three media of one day stacked, the primary (whose id is the stack's) first.
QList<qint64> addStack(StandinGalleryStore& store, const QDate& day, bool videos) {
    QList<qint64> ids;
    for (int i = 0; i < 3; ++i) {
        StandinMediaRecord r;
        r.shotAtSecs = QDateTime(day, QTime(8, i)).toSecsSinceEpoch();
        r.video = videos;
        r.durationSec = videos ? 4 : 0;
        ids.append(store.addMedia(0, r));
    }
    for (qint64 id : ids) {
        store.find(id)->stackId = qint32(ids.first());
        store.find(id)->stackCount = 3;
    }
    return ids;
}
} // namespace

class TestGalleryHomeUi : public QObject {
    Q_OBJECT
    StandinServer* m_server = nullptr;
    GalleryAppHarness* m_app = nullptr;

    // The home signed in with the media seed put in first; the tour seen, notices on screen.
    template <typename Seed>
    QQuickWindow* open(Seed seed) {
        m_server = new StandinServer;
        registerAllStandinRoutes(*m_server);
        if (!m_server->start(0))
            return nullptr;
        seed(m_server->state<StandinGalleryStore>());
        m_app = new GalleryAppHarness;
        m_app->platform.markTutorialSeen();
        if (!m_app->start(*m_server, QStringLiteral("homer"), QStringLiteral("homer@quillane.test"),
                          QStringLiteral(GALLERY_TEST_DIR "/GalleryHomeWindow.qml")))
            return nullptr;
        QQuickWindow* window = m_app->window();
        sl().get<SnackbarServiceImpl>()->attachPresenter(window->findChild<QQuickItem*>(QStringLiteral("noticeHost")));
        return window;
    }
    StandinGalleryStore& store() { return m_server->state<StandinGalleryStore>(); }

    // The desktop gallery section once its newest month is in; null when it never is.
    QQuickItem* loadedGallery(QQuickWindow* window) {
        QQuickItem* view = nullptr;
        bool loaded = false;
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT((view = findVisible(window, QStringLiteral("homeDesktopGalleryView"))), kWait);
            auto* bloc = view->property("bloc").value<GlobalGalleryBloc*>();
            QVERIFY(bloc);
            const QDate today = QDate::currentDate();
            QTRY_VERIFY_WITH_TIMEOUT(bloc->hasSkeleton() && !bloc->isSkeletonLoading() &&
                                         bloc->isMonthLoaded(GlobalGalleryBloc::monthKeyText(today.year(), today.month())) &&
                                         bloc->runningMonthLoads() == 0,
                                     kWait);
            loaded = true;
        }();
        return loaded ? view : nullptr;
    }

private slots:
    void init() {
        sl().reset();
        // A section page must take what the home hands it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("non-existent property")));
    }
    void cleanup() {
        if (m_app)
            m_app->engine.clearComponentCache();
        delete m_app;
        m_app = nullptr;
        delete m_server;
        m_server = nullptr;
        sl().reset();
    }

    void filterVideosStackAndArchived() {
        QList<qint64> stack;
        QList<qint64> archived;
        QQuickWindow* window = open([&](StandinGalleryStore& media) {
            media.generate(0, 300, QDate::currentDate().addDays(-1), 2, 7, true);
            stack = addStack(media, QDate::currentDate(), true);
            for (int i = 0; i < 2; ++i) {
                StandinMediaRecord r;
                r.shotAtSecs = QDateTime(QDate::currentDate().addDays(-1), QTime(7, i)).toSecsSinceEpoch();
                r.archived = true;
                archived.append(media.addMedia(0, r));
            }
        });
        QVERIFY(window);
        QQuickItem* view = loadedGallery(window);
        QVERIFY(view);
        auto* bloc = view->property("bloc").value<GlobalGalleryBloc*>();
        auto* scope = view->property("scope").value<DesktopGalleryScopeCubit*>();
        QVERIFY(scope);

        // Filter: favourites only and Monday to Friday, applied.
        QQuickItem* filterAction = findVisible(window, QStringLiteral("galleryFilterAction"));
        QVERIFY(filterAction);
        QVERIFY(!filterAction->property("highlighted").toBool());
        click(window, filterAction);
        QTRY_VERIFY(findVisible(window, QStringLiteral("favouritesRow")));
        click(window, switchOf(findVisible(window, QStringLiteral("favouritesRow"))));
        click(window, findVisible(window, QStringLiteral("weekdaysChip")));
        const auto badge = [window] {
            QQuickItem* b = findVisible(window, QStringLiteral("filterActiveBadge"));
            return b ? b->property("text").toString() : QString();
        };
        QTRY_COMPARE(badge(), QStringLiteral("2 ACTIVE"));
        m_server->clearRequests();
        click(window, findVisible(window, QStringLiteral("filterApply")));
        QTRY_VERIFY_WITH_TIMEOUT(!lastBody(*m_server, QStringLiteral("/gallery/timeline")).isEmpty(), kWait);
        QJsonObject body = lastBody(*m_server, QStringLiteral("/gallery/timeline"));
        QCOMPARE(body.value(QStringLiteral("favourites_only")).toBool(), true);
        QCOMPARE(body.value(QStringLiteral("weekdays")).toArray(), (QJsonArray{1, 2, 3, 4, 5}));
        QTRY_VERIFY(filterAction->property("highlighted").toBool());
        QTRY_VERIFY(!findVisible(window, QStringLiteral("filterApply")));
        shoot(window, QStringLiteral("home_filtered.png"));

        // Reset and apply: the plain timeline again.
        click(window, filterAction);
        QTRY_VERIFY(findVisible(window, QStringLiteral("filterReset")));
        click(window, findVisible(window, QStringLiteral("filterReset")));
        m_server->clearRequests();
        click(window, findVisible(window, QStringLiteral("filterApply")));
        QTRY_VERIFY_WITH_TIMEOUT(!lastBody(*m_server, QStringLiteral("/gallery/timeline")).isEmpty(), kWait);
        body = lastBody(*m_server, QStringLiteral("/gallery/timeline"));
        QVERIFY2(!body.value(QStringLiteral("favourites_only")).toBool(), qPrintable(QJsonDocument(body).toJson()));
        QVERIFY2(body.value(QStringLiteral("weekdays")).toArray().isEmpty(), qPrintable(QJsonDocument(body).toJson()));
        QTRY_VERIFY(!filterAction->property("highlighted").toBool());
        QTRY_VERIFY(!findVisible(window, QStringLiteral("filterApply")));

        // Videos, the stack's tile, its view; Ungroup reloads the gallery with videos.
        QVERIFY(loadedGallery(window));
        click(window, findVisible(window, QStringLiteral("mediaTypeChip2")));
        QTRY_VERIFY_WITH_TIMEOUT(bloc->mediaTypeNumber() == 2 && loadedGallery(window), kWait);
        QQuickItem* timeline = findVisible(window, QStringLiteral("desktopTimeline"));
        click(window, tileAtRest(window, timeline, stack.first()));
        QTRY_VERIFY(findVisible(window, QStringLiteral("desktopStackView")));
        QCOMPARE(scope->stackIdValue(), double(stack.first()));
        QQuickItem* stackView = findVisible(window, QStringLiteral("desktopStackView"));
        QTRY_VERIFY_WITH_TIMEOUT(findTile(window, stackView, stack.last()), kWait);
        shoot(window, QStringLiteral("home_stack_view.png"));
        m_server->clearRequests();
        click(window, findVisible(window, QStringLiteral("stackUngroup")));
        QTRY_VERIFY(findLabelled(window, QStringLiteral("Ungroup")));
        click(window, findLabelled(window, QStringLiteral("Ungroup")));
        QTRY_COMPARE_WITH_TIMEOUT(scope->layer(), 0, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!lastBody(*m_server, QStringLiteral("/gallery/timeline")).isEmpty(), kWait);
        QCOMPARE(lastBody(*m_server, QStringLiteral("/gallery/timeline")).value(QStringLiteral("type")).toInt(), 2);
        QCOMPARE(store().find(stack.first())->stackCount, 1);
        QTRY_VERIFY_WITH_TIMEOUT(loadedGallery(window) &&
                                     GalleryTimelineOps::findFileById(bloc->state().loaded.items, stack.at(1)),
                                 kWait);
        QCOMPARE(bloc->mediaTypeNumber(), 2);
        shoot(window, QStringLiteral("home_after_ungroup.png"));

        // The sidebar's Archived: the embedded archived list; a restore leaves it without the file.
        click(window, findVisible(window, QStringLiteral("navItem_7")));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("archivedGalleryPage")), kWait);
        QQuickItem* archivedPage = findVisible(window, QStringLiteral("archivedGalleryPage"));
        QCOMPARE(findVisible(archivedPage, QStringLiteral("scopedBack")), nullptr); // embedded
        QTRY_VERIFY_WITH_TIMEOUT(findTile(window, archivedPage, archived.first()), kWait);
        GlobalGalleryBloc* archivedBloc = nullptr;
        for (QObject* o : archivedPage->findChildren<QObject*>())
            if (auto* b = qobject_cast<GlobalGalleryBloc*>(o); b && b->isArchivedView())
                archivedBloc = b;
        QVERIFY(archivedBloc);
        pressAndHold(window, findTile(window, archivedPage, archived.first()),
                     [&] { return archivedBloc->isSelectionMode(); });
        QCOMPARE(archivedBloc->selectedCount(), 1);
        QTRY_VERIFY(findVisible(window, QStringLiteral("selectionAction_restore")));
        shoot(window, QStringLiteral("home_archived_section.png"));
        m_server->clearRequests();
        click(window, findVisible(window, QStringLiteral("selectionAction_restore")));
        QTRY_VERIFY(findLabelled(window, QStringLiteral("Restore")));
        click(window, findLabelled(window, QStringLiteral("Restore")));
        QTRY_VERIFY_WITH_TIMEOUT(!store().find(archived.first())->archived, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!m_server->requestsTo(QStringLiteral("/gallery/list")).isEmpty(), kWait);
        QVERIFY(lastBody(*m_server, QStringLiteral("/gallery/list")).value(QStringLiteral("archived_only")).toBool());
        QTRY_VERIFY_WITH_TIMEOUT(archivedBloc->isLoaded() && !archivedBloc->isLoading() &&
                                     !GalleryTimelineOps::findFileById(archivedBloc->state().loaded.items, archived.first()) &&
                                     GalleryTimelineOps::findFileById(archivedBloc->state().loaded.items, archived.last()),
                                 kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!findTile(window, archivedPage, archived.first()), kWait);
        QVERIFY(findTile(window, archivedPage, archived.last()));
        shoot(window, QStringLiteral("home_archived_after_restore.png"));
    }

    // A refused Ungroup keeps the stack's view open with the notice and reloads nothing.
    void stackViewUngroupRefused() {
        QList<qint64> stack;
        QQuickWindow* window = open([&](StandinGalleryStore& media) {
            media.generate(0, 100, QDate::currentDate().addDays(-1), 1, 10, true);
            stack = addStack(media, QDate::currentDate(), false);
        });
        QVERIFY(window);
        QQuickItem* view = loadedGallery(window);
        QVERIFY(view);
        auto* scope = view->property("scope").value<DesktopGalleryScopeCubit*>();
        QQuickItem* timeline = findVisible(window, QStringLiteral("desktopTimeline"));
        click(window, tileAtRest(window, timeline, stack.first()));
        QTRY_VERIFY(findVisible(window, QStringLiteral("desktopStackView")));
        QQuickItem* stackView = findVisible(window, QStringLiteral("desktopStackView"));
        QTRY_VERIFY_WITH_TIMEOUT(findTile(window, stackView, stack.last()), kWait);
        m_server->setFault(QStringLiteral("/media/unstack"), StandinFault{.status = 500});
        m_server->clearRequests();
        click(window, findVisible(window, QStringLiteral("stackUngroup")));
        QTRY_VERIFY(findLabelled(window, QStringLiteral("Ungroup")));
        click(window, findLabelled(window, QStringLiteral("Ungroup")));
        QTRY_COMPARE_WITH_TIMEOUT(noticeText(window), QStringLiteral("Couldn't ungroup"), kWait);
        QCOMPARE(scope->layer(), 1);
        QCOMPARE(findVisible(window, QStringLiteral("desktopStackView")), stackView);
        QCOMPARE(m_server->requestsTo(QStringLiteral("/gallery/timeline")).size(), 0);
        QCOMPARE(store().find(stack.first())->stackCount, 3);
        shoot(window, QStringLiteral("home_stack_ungroup_refused.png"));
    }

    // Back from a stack's view: the timeline where it was, the selection as it was, nothing asked.
    void stackViewBackKeepsThePlace() {
        QList<qint64> stack;
        QQuickWindow* window = open([&](StandinGalleryStore& media) {
            media.generate(0, 400, QDate::currentDate(), 2, 9, true);
            stack = addStack(media, QDate::currentDate(), false);
        });
        QVERIFY(window);
        QQuickItem* view = loadedGallery(window);
        QVERIFY(view);
        auto* bloc = view->property("bloc").value<GlobalGalleryBloc*>();
        auto* scope = view->property("scope").value<DesktopGalleryScopeCubit*>();
        QQuickItem* timeline = findVisible(window, QStringLiteral("desktopTimeline"));
        auto* list = timeline->findChild<QQuickItem*>(QStringLiteral("timelineList"));
        QVERIFY(list);
        // Scrolled a little way down past the memories strip (its create tile, once the feed is in),
        // the stack's tile still in view.
        QTRY_VERIFY_WITH_TIMEOUT(findTile(window, timeline, stack.first()), kWait);
        auto* memories = view->property("memories").value<MemoriesCubit*>();
        QTRY_VERIFY_WITH_TIMEOUT(memories && memories->isLoaded(), kWait);
        waitFrames(window);
        auto* strip = list->property("headerItem").value<QQuickItem*>();
        list->setProperty("contentY", list->property("originY").toReal() + (strip ? strip->height() : 0) + 70);
        QTRY_VERIFY_WITH_TIMEOUT(findTile(window, timeline, stack.first()) && bloc->runningMonthLoads() == 0, kWait);
        waitFrames(window);
        const qreal contentY = list->property("contentY").toReal();

        const auto openAndComeBack = [&](bool byTile) {
            if (byTile)
                click(window, findTile(window, timeline, stack.first()));
            else
                scope->openStack(double(stack.first()), QStringLiteral("Group"));
            QTRY_VERIFY(findVisible(window, QStringLiteral("desktopStackView")));
            QTRY_VERIFY_WITH_TIMEOUT(findTile(window, findVisible(window, QStringLiteral("desktopStackView")), stack.last()),
                                     kWait);
            m_server->clearRequests();
            QSignalSpy changes(bloc, &GlobalGalleryBloc::stateChanged);
            click(window, findVisible(window, QStringLiteral("stackBack")));
            QTRY_COMPARE(scope->layer(), 0);
            QTRY_VERIFY(findVisible(window, QStringLiteral("desktopTimeline")));
            waitFrames(window);
            QCOMPARE(list->property("contentY").toReal(), contentY);
            QCOMPARE(changes.count(), 0);
            QCOMPARE(m_server->requestsTo(QStringLiteral("/gallery/timeline")).size(), 0);
            QCOMPARE(m_server->requestsTo(QStringLiteral("/gallery/list")).size(), 0);
        };
        openAndComeBack(true);
        QVERIFY(!bloc->isSelectionMode());

        // With a selection made as a user does (press and hold, then a tap); a tap then selects, so
        // the stack is opened from its layer's holder.
        QList<qint64> loose;
        for (QQuickItem* item : visualItems(timeline)) {
            const QVariantMap file = item->property("file").toMap();
            if (isLoadedGalleryTile(item) &&
                file.value(QStringLiteral("stackCount")).toInt() < 2 && findTile(window, timeline, file.value(QStringLiteral("id")).toLongLong()))
                loose.append(file.value(QStringLiteral("id")).toLongLong());
        }
        QVERIFY(loose.size() >= 2);
        loose = loose.mid(0, 2);
        pressAndHold(window, findTile(window, timeline, loose.first()), [&] { return bloc->isSelectionMode(); });
        click(window, findTile(window, timeline, loose.last()));
        QTRY_COMPARE(bloc->selectedCount(), 2);
        const QList<qint64> selected = bloc->state().loaded.selectedIds.inOrder();
        QTRY_VERIFY(findTile(window, timeline, loose.last())->property("isSelected").toBool());
        openAndComeBack(false);
        QVERIFY(bloc->isSelectionMode());
        QCOMPARE(bloc->state().loaded.selectedIds.inOrder(), selected);
        for (qint64 id : loose)
            QVERIFY(findTile(window, timeline, id) && findTile(window, timeline, id)->property("isSelected").toBool());
        shoot(window, QStringLiteral("home_back_from_stack.png"));
    }
};

QTEST_MAIN(TestGalleryHomeUi)
#include "tst_gallery_home_ui.moc"
