// The search under a display against the stand-in, driven as a user does: the desktop gallery's
// search layer (its pill, the field, results with paging, selection and its bar, archive, the batch
// edit and move sheets, the viewer, back, a space switch), the bar of a role that may only share,
// and the narrow gallery's search page at 420 px. With QUILLANE_SHOTS_DIR set it keeps pictures.
#include "gallery_app_harness.h"
#include "gallery_tiles.h"
#include "gallery_ui_driving.h"

#include "core/design/theme_settings.h"
#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "domain/families/family_roles_cache.h"
#include "presentation/media_viewer/media_viewer_session.h"
#include "presentation/search/search_bloc.h"
#include "presentation/workspace/workspace_cubit.h"
#include "standin_families.h"
#include "standin_media_store.h"
#include "standin_search.h"

#include <QQmlEngine>
#include <QElapsedTimer>
#include <QWheelEvent>
#include <QtTest>

using namespace GalleryUi;

namespace {
constexpr qint64 kFamilyId = 8;

// What the stand-in finds for a text in a space, newest first.
QList<qint64> hitsOf(StandinMediaStore& store, qint64 space, const QString& text) {
    QList<qint64> ids;
    for (const StandinMediaRecord& r : store.space(space))
        if (!r.trashed() && !r.archived && (r.stackId == 0 || r.stackId == r.id) &&
            standinSearchMatches(standinSearchCaption(r.id), text))
            ids.append(r.id);
    return ids;
}

// Turns the wheel over an item, a notch at a time (down for positive notches).
void wheel(QQuickWindow* window, QQuickItem* item, int notches) {
    const QPoint at = centreOf(item);
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent event(QPointF(at), QPointF(window->mapToGlobal(at)), QPoint(), QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // The view reads the speed of the turn from the events' times, as a real wheel gives them.
        static QElapsedTimer clock;
        if (!clock.isValid())
            clock.start();
        event.setTimestamp(ulong(clock.elapsed()));
        QCoreApplication::sendEvent(window, &event);
        QTest::qWait(10);
    }
}

// Types a text into the window's focused item, a key at a time.
void typeText(QQuickWindow* window, const QString& text) {
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

QList<QQuickItem*> tilesIn(QQuickItem* root) {
    QList<QQuickItem*> tiles;
    for (QQuickItem* item : visualItems(root))
        if (item->isVisible() && isLoadedGalleryTile(item))
            tiles.append(item);
    return tiles;
}
qint64 idOf(QQuickItem* tile) {
    return qint64(tile->property("file").toMap().value(QStringLiteral("id")).toDouble());
}
bool isVideoTile(QQuickItem* tile) {
    return tile->property("file").toMap().value(QStringLiteral("isVideo")).toBool();
}
} // namespace

class TestSearchUi : public QObject {
    Q_OBJECT
    std::unique_ptr<StandinServer> m_server;
    std::unique_ptr<GalleryAppHarness> m_app;
    QQuickWindow* m_window = nullptr;

    template <typename Seed> bool open(const QString& windowQml, Seed seed) {
        m_server = std::make_unique<StandinServer>();
        registerAllStandinRoutes(*m_server);
        if (!m_server->start(0))
            return false;
        seed(*m_server);
        m_app = std::make_unique<GalleryAppHarness>();
        m_app->platform.markTutorialSeen();
        if (!m_app->start(*m_server, QStringLiteral("seeker"), QStringLiteral("seeker@quillane.test"), windowQml))
            return false;
        m_window = m_app->window();
        sl().get<SnackbarServiceImpl>()->attachPresenter(m_window->findChild<QQuickItem*>(QStringLiteral("noticeHost")));
        return QTest::qWaitForWindowExposed(m_window);
    }
    StandinMediaStore& media() { return m_server->state<StandinMediaStore>(); }
    ThemeSettings* theme() {
        return m_app->engine.singletonInstance<ThemeSettings*>(qmlTypeId("Quillane", 1, 0, "ThemeSettings"));
    }
    int searches() const { return int(m_server->requestsTo(QStringLiteral("/search")).size()); }

    // The desktop gallery section once it shows the gallery.
    bool galleryShown() {
        QQuickItem* view = findVisible(m_window, QStringLiteral("homeDesktopGalleryView"));
        auto* bloc = view ? view->property("bloc").value<GlobalGalleryBloc*>() : nullptr;
        return bloc && bloc->isLoaded() && bloc->hasSkeleton() && !bloc->isSkeletonLoading();
    }
    SearchBloc* searchBloc() {
        QQuickItem* view = findVisible(m_window, QStringLiteral("desktopSearchView"));
        return view ? view->property("bloc").value<SearchBloc*>() : nullptr;
    }
    // Opens the search layer through the pill; its field has the keyboard.
    SearchBloc* openSearch() {
        SearchBloc* bloc = nullptr;
        [&] {
            click(m_window, findVisible(m_window, QStringLiteral("desktopSearchPill")));
            QTRY_VERIFY_WITH_TIMEOUT((bloc = searchBloc()), kWait);
            QQuickItem* input = findVisible(m_window, QStringLiteral("searchFieldInput"));
            QVERIFY(input);
            QTRY_VERIFY(input->hasActiveFocus());
        }();
        return bloc;
    }
    // Types into the focused field and waits for the first page.
    void typeAndWait(SearchBloc* bloc, const QString& text) {
        typeText(m_window, text);
        QTRY_VERIFY_WITH_TIMEOUT(bloc->kindNumber() == 3 && bloc->shownQuery() == text, kWait);
    }
    // Turns the wheel over the grid by some notches and lets it come to rest, until `done` holds.
    template <typename Done> bool foundAfterScrolling(QQuickItem* grid, int notches, Done done) {
        for (int turn = 0; turn < 30 && !done(); ++turn) {
            wheel(m_window, grid, notches);
            (void)QTest::qWaitFor([&] { return done() || !grid->property("moving").toBool(); }, kWait);
            (void)QTest::qWaitFor(done, 1000);
        }
        return done();
    }
    QQuickItem* tileOf(qint64 id) {
        QQuickItem* grid = findVisible(m_window, QStringLiteral("searchGrid"));
        return grid ? tileAtRest(m_window, grid, id) : nullptr;
    }

private slots:
    void init() { sl().reset(); }
    void cleanup() {
        if (m_app) {
            if (ThemeSettings* t = theme())
                t->choose(QStringLiteral("light"));
            m_app->engine.clearComponentCache();
        }
        m_app.reset();
        m_server.reset();
        m_window = nullptr;
        sl().reset();
    }

    void desktopSearchLayer() {
        QList<qint64> hits;
        QVERIFY(open(QStringLiteral(SEARCH_TEST_DIR "/SearchAppWindow.qml"), [&](StandinServer& s) {
            auto& store = s.state<StandinMediaStore>();
            store.generate(0, 1000, QDate::currentDate(), 2, 11, false);
            hits = hitsOf(store, 0, QStringLiteral("harbour"));
            // A family for the space switch.
            auto& families = s.state<StandinFamiliesStore>();
            families.addFamily(QStringLiteral("Harbour House"), 0, 7);
        }));
        QVERIFY2(hits.size() > 120 && hits.size() <= 180, qPrintable(QString::number(hits.size())));
        QTRY_VERIFY_WITH_TIMEOUT(galleryShown(), kWait);

        // The pill opens the layer with the field focused and the hint.
        SearchBloc* bloc = openSearch();
        QVERIFY(bloc);
        QVERIFY(findVisible(m_window, QStringLiteral("searchInitialHint")));
        QVERIFY(!findVisible(m_window, QStringLiteral("searchFieldClear")));
        QVERIFY(!findVisible(m_window, QStringLiteral("searchSelectionBar")));
        shoot(m_window, QStringLiteral("search_initial_light.png"));

        // "harbour": the first 60 hits, newest first; scrolling to the end asks for the next page, and
        // at the last page scrolling asks for nothing more.
        typeAndWait(bloc, QStringLiteral("harbour"));
        QVERIFY(findVisible(m_window, QStringLiteral("searchFieldClear")));
        QCOMPARE(bloc->fileCount(), 60);
        QCOMPARE(searches(), 1);
        QQuickItem* grid = findVisible(m_window, QStringLiteral("searchGrid"));
        QVERIFY(grid);
        // Square tiles of at most 160 px, as many columns as fit, the last one at the grid's edge.
        const double side = grid->property("tileSide").toDouble();
        const int columns = grid->property("columns").toInt();
        QVERIFY(side <= 160 && side > 150);
        QCOMPARE(columns, int(std::ceil((grid->width() + 2) / 162)));
        QTRY_VERIFY_WITH_TIMEOUT(tileOf(hits.first()), kWait);
        const double top = tileOf(hits.first())->mapToScene(QPointF()).y();
        double right = 0;
        int inRow = 0;
        for (QQuickItem* tile : tilesIn(grid)) {
            const QRectF box = tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()));
            if (qAbs(box.top() - top) < 0.5) {
                ++inRow;
                right = std::max(right, box.right());
            }
        }
        QCOMPARE(inRow, columns);
        QVERIFY(qAbs(right - grid->mapToScene(QPointF(grid->width(), 0)).x()) < 1);
        QTRY_VERIFY_WITH_TIMEOUT(tileOf(hits.first()), kWait);
        shoot(m_window, QStringLiteral("search_results_light.png"), 1500);
        for (int page = 2; page <= 3; ++page) {
            // A turn of the wheel, then a pause: the end of a scroll movement.
            QVERIFY(foundAfterScrolling(grid, 10, [&] { return searches() == page; }));
            QTRY_VERIFY_WITH_TIMEOUT(!bloc->isNextPageLoading(), kWait);
        }
        QTRY_COMPARE(bloc->fileCount(), int(hits.size()));
        QVERIFY(bloc->hasReachedMax());
        // Away from the end and back to it: nothing more is asked.
        wheel(m_window, grid, -5);
        QTRY_VERIFY_WITH_TIMEOUT(!grid->property("moving").toBool(), kWait);
        QVERIFY(!grid->property("atYEnd").toBool());
        QVERIFY(foundAfterScrolling(grid, 10, [&] { return grid->property("atYEnd").toBool(); }));
        QTRY_VERIFY_WITH_TIMEOUT(!grid->property("moving").toBool(), kWait);
        waitFrames(m_window, 10);
        QCOMPARE(searches(), 3);

        // Back to the top: press and hold selects; the bar offers all six in the personal space.
        QVERIFY(foundAfterScrolling(grid, -40, [&] { return grid->property("atYBeginning").toBool(); }));
        QTRY_VERIFY(tileOf(hits.first()));
        QList<QQuickItem*> tiles = tilesIn(grid);
        QList<qint64> photos;
        qint64 video = 0;
        for (QQuickItem* tile : tiles) {
            const QRectF box = tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()));
            if (box.bottom() > m_window->height() - 200 || box.top() < 0)
                continue;
            if (isVideoTile(tile))
                video = video ? video : idOf(tile);
            else if (photos.size() < 3)
                photos.append(idOf(tile));
        }
        QVERIFY(photos.size() == 3 && video != 0);
        pressAndHold(m_window, tileOf(photos.at(0)), [&] { return bloc->isSelectionMode(); });
        QTRY_VERIFY(findVisible(m_window, QStringLiteral("searchSelectionBar")));
        for (const char* key : {"edit", "move", "copy", "stack", "archive", "delete"})
            QVERIFY2(findVisible(m_window, QStringLiteral("searchAction_") + QLatin1String(key)), key);
        QCOMPARE(findVisible(m_window, QStringLiteral("searchSelectionCount"))->property("text").toString(),
                 QStringLiteral("1 selected"));
        const auto stackEnabled = [&] {
            return findVisible(m_window, QStringLiteral("searchAction_stack"))->property("enabled").toBool();
        };
        QVERIFY(!stackEnabled());
        click(m_window, tileOf(photos.at(1)));
        QTRY_VERIFY(stackEnabled());
        QVERIFY(!findVisible(m_window, QStringLiteral("searchSelectionVideoHint")));
        click(m_window, tileOf(video));
        QTRY_VERIFY(!stackEnabled());
        QVERIFY(findVisible(m_window, QStringLiteral("searchSelectionVideoHint")));
        shoot(m_window, QStringLiteral("search_selection_light.png"), 1000);
        click(m_window, tileOf(video));
        QTRY_VERIFY(stackEnabled());

        // Edit opens the batch edit sheet, move the move media sheet; each closes without a change.
        click(m_window, findVisible(m_window, QStringLiteral("searchAction_edit")));
        QTRY_VERIFY(findVisibleWithPopups(m_window, QStringLiteral("batchEditDescriptionRow")));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!findVisibleWithPopups(m_window, QStringLiteral("batchEditDescriptionRow")));
        click(m_window, findVisible(m_window, QStringLiteral("searchAction_move")));
        QTRY_VERIFY_WITH_TIMEOUT(findVisibleWithPopups(m_window, QStringLiteral("moveMediaTitle")), kWait);
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!findVisibleWithPopups(m_window, QStringLiteral("moveMediaTitle")));
        QVERIFY(bloc->isSelectionMode());
        QCOMPARE(bloc->selectedCount(), 2);

        // Archive after its confirmation: the notice, and the two files leave the results.
        click(m_window, findVisible(m_window, QStringLiteral("searchAction_archive")));
        QTRY_VERIFY(findLabelled(m_window, QStringLiteral("Archive")));
        click(m_window, findLabelled(m_window, QStringLiteral("Archive")));
        QTRY_COMPARE_WITH_TIMEOUT(noticeText(m_window), QStringLiteral("Moved to archive"), kWait);
        QTRY_VERIFY(!bloc->isSelectionMode());
        QCOMPARE(bloc->fileCount(), int(hits.size()) - 2);
        QVERIFY(media().find(photos.at(0))->archived && media().find(photos.at(1))->archived);
        QVERIFY(!tileOf(photos.at(0)) && !tileOf(photos.at(1)));
        QVERIFY(!findVisible(m_window, QStringLiteral("searchSelectionBar")));

        // A click opens the viewer over the whole list at that tile.
        QQuickItem* third = tileOf(photos.at(2));
        QVERIFY(third);
        const int index = third->parentItem()->property("index").toInt();
        click(m_window, third);
        QQuickItem* page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = findVisible(m_window, QStringLiteral("mediaViewerPage"))), kWait);
        auto* session = page->property("session").value<MediaViewerSession*>();
        QVERIFY(session);
        QCOMPARE(session->count(), bloc->fileCount());
        QCOMPARE(session->currentIndex(), index);
        QCOMPARE(qint64(session->current().value(QStringLiteral("id")).toDouble()), photos.at(2));
        QTRY_VERIFY(session->isFullscreen());
        // Hidden controls are gone until a click (or a move) brings them up.
        QQuickItem* controls = findVisible(page, QStringLiteral("viewerFullscreenControls"));
        if (!controls || !controls->isEnabled())
            click(m_window, page);
        QTRY_VERIFY((controls = findVisible(page, QStringLiteral("viewerFullscreenControls"))) &&
                    controls->isEnabled());
        click(m_window, findVisible(page, QStringLiteral("viewerFullscreenBack")));
        QTRY_VERIFY_WITH_TIMEOUT(!findVisible(m_window, QStringLiteral("mediaViewerPage")), kWait);
        QVERIFY(searchBloc() == bloc);

        // No results.
        click(m_window, findVisible(m_window, QStringLiteral("searchFieldClear")));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(m_window, QStringLiteral("searchInitialHint")), kWait);
        typeAndWait(bloc, QStringLiteral("xyzzy"));
        QVERIFY(findVisible(m_window, QStringLiteral("searchNoResults")));
        shoot(m_window, QStringLiteral("search_no_results_light.png"));

        // The same screens in the dark theme.
        theme()->choose(QStringLiteral("dark"));
        QTRY_VERIFY(theme()->dark());
        shoot(m_window, QStringLiteral("search_no_results_dark.png"));
        click(m_window, findVisible(m_window, QStringLiteral("searchFieldClear")));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(m_window, QStringLiteral("searchInitialHint")), kWait);
        shoot(m_window, QStringLiteral("search_initial_dark.png"));
        typeAndWait(bloc, QStringLiteral("harbour"));
        QTRY_VERIFY_WITH_TIMEOUT(tileOf(photos.at(2)), kWait);
        shoot(m_window, QStringLiteral("search_results_dark.png"), 1500);
        pressAndHold(m_window, tileOf(photos.at(2)), [&] { return bloc->isSelectionMode(); });
        click(m_window, tileOf(video));
        QTRY_VERIFY(findVisible(m_window, QStringLiteral("searchSelectionVideoHint")));
        shoot(m_window, QStringLiteral("search_selection_dark.png"), 1000);
        click(m_window, findVisible(m_window, QStringLiteral("searchSelectionClose")));
        QTRY_VERIFY(!bloc->isSelectionMode());
        theme()->choose(QStringLiteral("light"));

        // Back closes the layer; opening it again starts empty.
        click(m_window, findVisible(m_window, QStringLiteral("searchBack")));
        QTRY_VERIFY(!findVisible(m_window, QStringLiteral("desktopSearchView")));
        QVERIFY(findVisible(m_window, QStringLiteral("desktopSearchPill")));
        bloc = openSearch();
        QVERIFY(bloc);
        QCOMPARE(bloc->kindNumber(), 0);
        QCOMPARE(findVisible(m_window, QStringLiteral("searchFieldInput"))->property("text").toString(), QString());
        QVERIFY(findVisible(m_window, QStringLiteral("searchInitialHint")));

        // A space switch closes it.
        typeAndWait(bloc, QStringLiteral("harbour"));
        sl().get<WorkspaceCubit>()->selectFamily(7, QStringLiteral("Harbour House"), false, FamilyRole::owner);
        QTRY_VERIFY(!findVisible(m_window, QStringLiteral("desktopSearchView")));
        QVERIFY(findVisible(m_window, QStringLiteral("desktopSearchPill")));
    }

    // A role that may only share: selection starts, the bar shows the close cross and the count and no
    // action; the tiles offer no favourite button; the search asks the family's path.
    void shareOnlyRole() {
        QList<qint64> hits;
        QVERIFY(open(QStringLiteral(SEARCH_TEST_DIR "/SearchAppWindow.qml"), [&](StandinServer& s) {
            auto& families = s.state<StandinFamiliesStore>();
            families.rolesCatalogue = StandinFamiliesStore::shareOnlyViewersCatalogue();
            families.addFamily(QStringLiteral("Harbour Friends"), 0, kFamilyId);
            auto& store = s.state<StandinMediaStore>();
            store.generate(StandinMediaStore::familySpace(kFamilyId), 300, QDate::currentDate(), 1, 3, false);
            hits = hitsOf(store, StandinMediaStore::familySpace(kFamilyId), QStringLiteral("harbour"));
        }));
        StandinFamily* family = m_server->state<StandinFamiliesStore>().byId(kFamilyId);
        m_server->state<StandinFamiliesStore>().addMember(*family, m_app->accountId, QStringLiteral("member_view"));
        await(sl().get<FamilyRolesCache>()->ensureLoaded());
        sl().get<WorkspaceCubit>()->selectFamily(kFamilyId, QStringLiteral("Harbour Friends"), false, FamilyRole::memberView);
        QVERIFY(!sl().get<WorkspaceCubit>()->permissions().isViewerOnly());
        QTRY_VERIFY_WITH_TIMEOUT(galleryShown(), kWait);

        SearchBloc* bloc = openSearch();
        QVERIFY(bloc);
        QCOMPARE(bloc->familyIdValue().toLongLong(), kFamilyId);
        typeAndWait(bloc, QStringLiteral("harbour"));
        QCOMPARE(m_server->requestsTo(QStringLiteral("/families/8/search")).size(), 1);
        QQuickItem* tile = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((tile = tileOf(hits.first())), kWait);
        QVERIFY(!tile->property("hasFavoriteAction").toBool());
        pressAndHold(m_window, tile, [&] { return bloc->isSelectionMode(); });
        QTRY_VERIFY(findVisible(m_window, QStringLiteral("searchSelectionBar")));
        QVERIFY(findVisible(m_window, QStringLiteral("searchSelectionClose")));
        QCOMPARE(findVisible(m_window, QStringLiteral("searchSelectionCount"))->property("text").toString(),
                 QStringLiteral("1 selected"));
        for (const char* key : {"edit", "move", "copy", "stack", "archive", "delete"})
            QVERIFY2(!findVisible(m_window, QStringLiteral("searchAction_") + QLatin1String(key)), key);
        QVERIFY(!findVisible(m_window, QStringLiteral("searchSelectionVideoHint")));
        shoot(m_window, QStringLiteral("search_share_only_bar.png"), 1000);
    }

    // Laid out at 420 px the gallery is the narrow page: its search button opens the search page with
    // the field focused; back closes it.
    void narrowSearchPage() {
        QList<qint64> hits;
        QVERIFY(open(QStringLiteral(SEARCH_TEST_DIR "/SearchNarrowWindow.qml"), [&](StandinServer& s) {
            auto& store = s.state<StandinMediaStore>();
            store.generate(0, 200, QDate::currentDate(), 1, 5, false);
            hits = hitsOf(store, 0, QStringLiteral("harbour"));
        }));
        QCOMPARE(m_window->width(), 420);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(m_window, QStringLiteral("galleryAppBar")), kWait);
        click(m_window, findVisible(m_window, QStringLiteral("galleryAppBarSearch")));
        QQuickItem* page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = findVisible(m_window, QStringLiteral("searchPage"))), kWait);
        QVERIFY(pagesAtRest(m_window));
        // The window's title bar, drawn by the navigator, lies above the page.
        QQuickItem* drag = findVisible(m_window, QStringLiteral("dragArea"));
        QVERIFY(drag && !page->isAncestorOf(drag));
        QVERIFY(drag->mapToScene(QPointF(0, drag->height())).y() <= page->mapToScene(QPointF()).y());
        QQuickItem* input = findVisible(page, QStringLiteral("searchFieldInput"));
        QVERIFY(input);
        QTRY_VERIFY(input->hasActiveFocus());
        auto* bloc = page->property("bloc").value<SearchBloc*>();
        QVERIFY(bloc);
        QVERIFY(!bloc->familyIdValue().isValid());

        // Help: one coach mark, on the field.
        click(m_window, findVisible(page, QStringLiteral("searchHelp")));
        QQuickItem* layer = nullptr;
        QTRY_VERIFY((layer = findVisibleWithPopups(m_window, QStringLiteral("coachMarkLayer"))));
        const QVariantList steps = layer->property("steps").toList();
        QCOMPARE(steps.size(), 1);
        QCOMPARE(steps.first().toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Search"));
        QQuickItem* box = findVisible(page, QStringLiteral("searchFieldBox"));
        QCOMPARE(steps.first().toMap().value(QStringLiteral("rect")).toRectF().center().toPoint(), centreOf(box));
        shoot(m_window, QStringLiteral("search_page_help.png"));
        click(m_window, findVisibleWithPopups(m_window, QStringLiteral("coachMarkSkip")));
        QTRY_VERIFY(!findVisibleWithPopups(m_window, QStringLiteral("coachMarkLayer")));
        QTRY_VERIFY(input->hasActiveFocus());
        typeText(m_window, QStringLiteral("harbour"));
        QTRY_VERIFY_WITH_TIMEOUT(bloc->kindNumber() == 3, kWait);
        QCOMPARE(bloc->fileCount(), int(qMin<qsizetype>(60, hits.size())));
        QQuickItem* grid = findVisible(page, QStringLiteral("searchGrid"));
        QVERIFY(grid);
        QVERIFY(grid->property("columns").toInt() == 3);
        QTRY_VERIFY_WITH_TIMEOUT(tileAtRest(m_window, grid, hits.first()), kWait);
        pressAndHold(m_window, tileAtRest(m_window, grid, hits.first()), [&] { return bloc->isSelectionMode(); });
        QTRY_VERIFY(findVisible(page, QStringLiteral("searchAction_delete")));
        shoot(m_window, QStringLiteral("search_page_light.png"), 1500);
        click(m_window, findVisible(page, QStringLiteral("searchSelectionClose")));
        QTRY_VERIFY(!bloc->isSelectionMode());
        click(m_window, findVisible(page, QStringLiteral("searchBack")));
        QTRY_VERIFY_WITH_TIMEOUT(!findVisible(m_window, QStringLiteral("searchPage")), kWait);
        QVERIFY(findVisible(m_window, QStringLiteral("galleryAppBar")));
    }
};

QTEST_MAIN(TestSearchUi)
#include "tst_search_ui.moc"
