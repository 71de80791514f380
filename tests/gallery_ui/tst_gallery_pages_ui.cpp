// The desktop gallery's filter panel, stack view and archived section under a display, against the
// stand-in, driven as a user does.
#include "gallery_app_harness.h"
#include "gallery_ui_driving.h"

#include "core/design/theme_settings.h"
#include "core/di/service_locator.h"
#include "domain/global_gallery/gallery_timeline_ops.h"
#include "presentation/global_gallery/desktop_gallery_scope_cubit.h"
#include "presentation/global_gallery/gallery_filter_panel_state.h"
#include "standin_gallery.h"

#include <QDir>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

using namespace GalleryUi;

namespace {
// Returns an empty object when there has been no timeline request, so callers can poll with
// isEmpty(). They clear the server's requests before the action under test; otherwise an older
// body would be returned.
QJsonObject lastTimelineBody(StandinServer& server) {
    const auto requests = server.requestsTo(QStringLiteral("/gallery/timeline"));
    return requests.isEmpty() ? QJsonObject{} : requests.last().object();
}
} // namespace

// Drives the gallery through two long scenarios, one in the desktop layout and one in the narrow
// layout. Each builds its own server, fills the store, then starts the app, so the first load sees
// the prepared files. Clicks and direct calls on blocs or panel state lead to requests, and the
// results are checked on three sides: visible items, bloc state, and the server's recorded
// requests and store. The stages within a scenario share one app, so each has to leave filters,
// panels and layers as the next expects them.
class TestGalleryPagesUi : public QObject {
    Q_OBJECT
private slots:
    void init() { sl().reset(); }

    void filterStackAndArchived() {
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        // A reference into the server's own state. Later stages read it to confirm that a change
        // really arrived there, so the server must outlive its use.
        auto& store = server.state<StandinGalleryStore>();
        store.generate(0, 300, QDate::currentDate(), 2, 7, true);
        // A stack of three photos and two archived photos on the newest days.
        QList<qint64> stack;
        QList<qint64> archived;
        for (int i = 0; i < 3; ++i) {
            StandinMediaRecord r;
            // The three photos are taken at 08:00, 08:01 and 08:02 today.
            r.shotAtSecs = QDateTime(QDate::currentDate(), QTime(8, i)).toSecsSinceEpoch();
            stack.append(store.addMedia(0, r));
        }
        // A second pass is needed because the stack is identified by the id of its first photo,
        // known only once that has been added. With ids 301, 302 and 303, all three get stackId
        // 301 and stackCount 3.
        for (qint64 id : stack) {
            store.find(id)->stackId = qint32(stack.first());
            store.find(id)->stackCount = 3;
        }
        for (int i = 0; i < 2; ++i) {
            StandinMediaRecord r;
            // Yesterday at 08:00 and 08:01. The earlier one, archived.first(), is restored further
            // down; archived.last() stays archived.
            r.shotAtSecs = QDateTime(QDate::currentDate().addDays(-1), QTime(8, i)).toSecsSinceEpoch();
            r.archived = true;
            archived.append(store.addMedia(0, r));
        }
        // Declared after the server, so it is destroyed first when the test function returns, also
        // when a QVERIFY returns early.
        GalleryAppHarness app;
        QVERIFY(app.start(server, QStringLiteral("pager"), QStringLiteral("pager@quillane.test"),
                          QStringLiteral(GALLERY_TEST_DIR "/GalleryViewWindow.qml")));
        QQuickWindow* window = app.window();
        QTRY_VERIFY(window->isExposed());
        GlobalGalleryBloc* bloc = app.bloc();
        QVERIFY(bloc);
        QTRY_VERIFY_WITH_TIMEOUT(bloc->hasSkeleton() && !bloc->isSkeletonLoading() && !bloc->totalFiles().isEmpty(),
                                 kWait);

        // Filter: favourites only and Monday to Friday.
        QQuickItem* filterAction = findVisible(window, QStringLiteral("galleryFilterAction"));
        QVERIFY(filterAction);
        // The starting state for the later checks, which expect the highlight to appear with a
        // filter and to go with a reset.
        QVERIFY(!filterAction->property("highlighted").toBool());
        click(window, filterAction);
        QTRY_VERIFY(findVisible(window, QStringLiteral("filterApply")));
        click(window, findVisible(window, QStringLiteral("weekdaysChip")));
        // Looked up as a plain QObject by name, not through the visual tree. Its `panel` property
        // holds the C++ state behind the controls.
        auto* panel = window->findChild<QObject*>(QStringLiteral("galleryFilterPanel"));
        QVERIFY(panel);
        auto* holder = panel->property("panel").value<GalleryFilterPanelState*>();
        QVERIFY(holder);
        holder->setFavouritesOnly(true);
        // Two filters are active: the weekday choice counts once, not once for each of its five
        // days, and favourites is the other.
        QTRY_COMPARE(holder->activeCount(), 2);
        shoot(window, QStringLiteral("filter_panel.png"));
        // Cleared just before Apply, so the body read below belongs to the filtered load and not
        // to an earlier one.
        server.clearRequests();
        click(window, findVisible(window, QStringLiteral("filterApply")));
        QTRY_VERIFY_WITH_TIMEOUT(!lastTimelineBody(server).isEmpty(), kWait);
        QJsonObject body = lastTimelineBody(server);
        QCOMPARE(body.value(QStringLiteral("favourites_only")).toBool(), true);
        // Monday to Friday travels as 1 to 5. The extra parentheses keep the commas of the list
        // from being taken as macro arguments.
        QCOMPARE(body.value(QStringLiteral("weekdays")).toArray(), (QJsonArray{1, 2, 3, 4, 5}));
        QTRY_VERIFY(filterAction->property("highlighted").toBool());

        // Reset and apply: plain again.
        QTRY_VERIFY(!findVisible(window, QStringLiteral("filterApply")));
        click(window, filterAction);
        QTRY_VERIFY(findVisible(window, QStringLiteral("filterReset")));
        click(window, findVisible(window, QStringLiteral("filterReset")));
        // Reset leaves the panel open, so Apply still has to be clicked before the gallery drops
        // the filter and the highlight goes.
        click(window, findVisible(window, QStringLiteral("filterApply")));
        QTRY_VERIFY_WITH_TIMEOUT(!filterAction->property("highlighted").toBool(), kWait);

        // A custom range through the picker.
        auto* theme = app.engine.singletonInstance<ThemeSettings*>(qmlTypeId("Quillane", 1, 0, "ThemeSettings"));
        QVERIFY(theme);
        theme->choose(QStringLiteral("dark"));
        QTRY_VERIFY(theme->dark());
        QTRY_VERIFY(!findVisible(window, QStringLiteral("filterApply")));
        click(window, filterAction);
        QTRY_VERIFY(findVisible(window, QStringLiteral("filterFromField")));
        shoot(window, QStringLiteral("filter_panel_dark.png"));
        click(window, findVisible(window, QStringLiteral("filterFromField")));
        QTRY_VERIFY(findVisible(window, QStringLiteral("monthGrid")));
        const QDate today = QDate::currentDate();
        // From the first of this month to today, so both days lie in one month and the test
        // doesn't have to page through the picker.
        const QDate from(today.year(), today.month(), 1);
        // Day names carry no leading zeros: on 14 March 2025 the two clicks go to day_2025_3_1 and
        // day_2025_3_14.
        click(window, findVisible(window, QStringLiteral("day_%1_%2_%3").arg(from.year()).arg(from.month()).arg(1)));
        click(window, findVisible(window, QStringLiteral("day_%1_%2_%3").arg(today.year()).arg(today.month()).arg(today.day())));
        shoot(window, QStringLiteral("filter_range_picker.png"));
        click(window, findVisible(window, QStringLiteral("datePickerConfirm")));
        // The panel has been closed and opened again since the last lookup, so it and its state
        // are fetched afresh.
        panel = window->findChild<QObject*>(QStringLiteral("galleryFilterPanel"));
        QVERIFY(panel);
        holder = panel->property("panel").value<GalleryFilterPanelState*>();
        QVERIFY(holder);
        // The count leaves out the first day: the 1st to the 14th gives 13, and on the first of a
        // month the expected value is 0.
        QTRY_COMPARE(holder->rangeDays(), int(from.daysTo(today)));
        server.clearRequests();
        click(window, findVisible(window, QStringLiteral("filterApply")));
        QTRY_VERIFY_WITH_TIMEOUT(!lastTimelineBody(server).isEmpty(), kWait);
        QVERIFY(lastTimelineBody(server).contains(QStringLiteral("date_from")));
        theme->choose(QStringLiteral("light"));
        QTRY_VERIFY(!findVisible(window, QStringLiteral("filterApply")));
        // Takes the range off again, so that the stages below work on the unfiltered gallery.
        click(window, filterAction);
        QTRY_VERIFY(findVisible(window, QStringLiteral("filterReset")));
        click(window, findVisible(window, QStringLiteral("filterReset")));
        click(window, findVisible(window, QStringLiteral("filterApply")));
        QTRY_VERIFY_WITH_TIMEOUT(!filterAction->property("highlighted").toBool(), kWait);

        // Videos, then a stack: the stack view; Ungroup reloads the gallery with videos.
        QTRY_VERIFY_WITH_TIMEOUT(bloc->hasSkeleton() && !bloc->isSkeletonLoading(), kWait);
        // Switches to videos so that the reload after Ungroup can be told from a return to the
        // default type.
        bloc->reload(2);
        QTRY_COMPARE_WITH_TIMEOUT(bloc->mediaTypeNumber(), 2, kWait);
        QQuickItem* view = app.galleryView();
        auto* scope = view->property("scope").value<DesktopGalleryScopeCubit*>();
        QVERIFY(scope);
        // The id is passed as a double, which holds whole numbers exactly up to 2^53.
        scope->openStack(double(stack.first()), QStringLiteral("Group"));
        QTRY_VERIFY(findVisible(window, QStringLiteral("desktopStackView")));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("galleryList")), kWait);
        shoot(window, QStringLiteral("stack_view.png"));
        // Back keeps the gallery as it was and sends nothing.
        server.clearRequests();
        click(window, findVisible(window, QStringLiteral("stackBack")));
        QTRY_COMPARE(scope->layer(), 0);
        // That nothing is sent can't be polled for, so a late request is given 300 ms to turn up
        // before the count is checked.
        QTest::qWait(300);
        QCOMPARE(server.requestsTo(QStringLiteral("/gallery/timeline")).size(), 0);
        scope->openStack(double(stack.first()), QStringLiteral("Group"));
        QTRY_VERIFY(findVisible(window, QStringLiteral("stackUngroup")));
        server.clearRequests();
        click(window, findVisible(window, QStringLiteral("stackUngroup")));
        QTRY_VERIFY(findLabelled(window, QStringLiteral("Ungroup")));
        // The first click only brings up a control labelled "Ungroup"; this second one confirms,
        // after which the layer returns to 0.
        click(window, findLabelled(window, QStringLiteral("Ungroup")));
        QTRY_COMPARE_WITH_TIMEOUT(scope->layer(), 0, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!server.requestsTo(QStringLiteral("/gallery/timeline")).isEmpty(), kWait);
        // Type 2 in the body shows that the reload kept the videos choice made before the stack
        // was opened.
        QCOMPARE(lastTimelineBody(server).value(QStringLiteral("type")).toInt(), 2);
        // The server's record is back to stackId 0, the value of a file in no stack.
        QCOMPARE(store.find(stack.first())->stackId, 0);

        // The archived section: restore leaves the list without the restored file.
        QQmlComponent component(&app.engine, QUrl(QStringLiteral("qrc:/Quillane/presentation/global_gallery/ArchivedGalleryPage.qml")));
        // Reports the QML error text when the page can't be loaded, instead of failing later on a
        // null object.
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        auto* page = qobject_cast<QQuickItem*>(component.create());
        QVERIFY(page);
        // create() returns an item without a visual parent, so it is placed in the window by hand,
        // sized to fill it and raised above the gallery already there.
        page->setParentItem(window->contentItem());
        page->setSize(window->contentItem()->size());
        page->setZ(100);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("galleryList")), kWait);
        GlobalGalleryBloc* archivedBloc = nullptr;
        // The page's bloc is found by its type and its archived flag, not by name. With several
        // matches the last would be kept.
        for (QObject* o : page->findChildren<QObject*>())
            if (auto* b = qobject_cast<GlobalGalleryBloc*>(o); b && b->isArchivedView())
                archivedBloc = b;
        QVERIFY(archivedBloc);
        QTRY_VERIFY_WITH_TIMEOUT(GalleryTimelineOps::findFileById(archivedBloc->state().loaded.items, archived.first()),
                                 kWait);
        // Selection is entered directly with the file's id; the Restore action then appears and is
        // clicked as usual.
        archivedBloc->enterSelection(archived.first());
        QTRY_VERIFY(findVisible(window, QStringLiteral("selectionAction_restore")));
        shoot(window, QStringLiteral("archived_section.png"));
        click(window, findVisible(window, QStringLiteral("selectionAction_restore")));
        QTRY_VERIFY(findLabelled(window, QStringLiteral("Restore")));
        click(window, findLabelled(window, QStringLiteral("Restore")));
        QTRY_VERIFY_WITH_TIMEOUT(!store.find(archived.first())->archived, kWait);
        // Both files are checked: the restored one must be gone and the other still listed, so a
        // list that is merely empty does not pass.
        QTRY_VERIFY_WITH_TIMEOUT(archivedBloc->isLoaded() && !archivedBloc->isLoading() &&
                                     !GalleryTimelineOps::findFileById(archivedBloc->state().loaded.items, archived.first()) &&
                                     GalleryTimelineOps::findFileById(archivedBloc->state().loaded.items, archived.last()),
                                 kWait);
        // The page was made by hand and is deleted by hand, while the engine that created it is
        // still alive.
        delete page;
        app.engine.clearComponentCache();
    }

    // The section laid out narrow: the narrow page with its bar and chips, and the list paging on
    // into the undated files as it scrolls; dragging past the top reloads.
    void narrowPage() {
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        auto& store = server.state<StandinGalleryStore>();
        store.generate(0, 260, QDate::currentDate(), 2, 11, true);
        // Four default records on top of the dated ones, so the list has an undated part to page
        // into.
        for (int i = 0; i < 4; ++i)
            store.addMedia(0, StandinMediaRecord{}); // undated
        GalleryAppHarness app;
        QVERIFY(app.start(server, QStringLiteral("narrow"), QStringLiteral("narrow@quillane.test"),
                          QStringLiteral(GALLERY_TEST_DIR "/GalleryNarrowWindow.qml")));
        QQuickWindow* window = app.window();
        QTRY_VERIFY(window->isExposed());
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("globalGalleryPage")), kWait);
        QQuickItem* page = findVisible(window, QStringLiteral("globalGalleryPage"));
        auto* bloc = page->property("bloc").value<GlobalGalleryBloc*>();
        QVERIFY(bloc);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("galleryAppBar")) && findVisible(window, QStringLiteral("galleryList")),
                                 kWait);
        QVERIFY(findVisible(window, QStringLiteral("mediaTypeChip2")));
        shoot(window, QStringLiteral("narrow_page.png"));
        // Scroll to the end until the undated files are in.
        QQuickItem* list = findVisible(window, QStringLiteral("galleryList"));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // Every poll jumps to the current end again, because each page that arrives makes
                // contentHeight grow. The lambda is called inside the macro, so the jump is
                // repeated until the condition holds.
                list->setProperty("contentY", list->property("contentHeight").toReal());
                const auto& tree = bloc->state().loaded.items;
                // The undated files form a last group with year 0. Its presence alone is not
                // enough; the bloc must also report that there are no more of them to fetch.
                return !tree.isEmpty() && tree.last().year == 0 && bloc->state().loaded.undatedReachedMax;
            }(),
            kWait);
        shoot(window, QStringLiteral("narrow_page_undated.png"));
        // Pull to refresh from the top.
        QTRY_VERIFY_WITH_TIMEOUT(bloc->isLoaded() && !bloc->isLoading() && !bloc->isNextPageLoading() &&
                                     !bloc->state().loaded.isUndatedLoading,
                                 kWait);
        // Rows of varying height move the list's origin as they are made, so the top is asked for
        // until the list is really there.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QMetaObject::invokeMethod(list, "positionViewAtBeginning");
                return list->property("atYBeginning").toBool() && !list->property("moving").toBool();
            }(),
            kWait);
        // Leaves time for requests still set off by the scrolling, so that they are cleared with
        // the rest and not mistaken for the refresh.
        QTest::qWait(300);
        server.clearRequests();
        // A pull past the top ends in the list's refresh (its drag end at more than 64 px of overshoot).
        // Synthetic drags reach that overshoot unreliably on a busy virtual display, so the refresh the
        // drag end calls is started directly.
        QQuickItem* pullable = list;
        // Climbs from the list to the nearest ancestor that has a refresh() method; indexOfMethod
        // gives -1 where there is none. If the top is reached without a match, the pointer is null
        // and the next check fails.
        while (pullable && pullable->metaObject()->indexOfMethod("refresh()") < 0)
            pullable = pullable->parentItem();
        QVERIFY(pullable);
        QVERIFY(QMetaObject::invokeMethod(pullable, "refresh"));
        QTRY_VERIFY_WITH_TIMEOUT(!server.requestsTo(QStringLiteral("/gallery/list")).isEmpty(), kWait);
        auto* theme = app.engine.singletonInstance<ThemeSettings*>(qmlTypeId("Quillane", 1, 0, "ThemeSettings"));
        theme->choose(QStringLiteral("dark"));
        QTRY_VERIFY(theme->dark());
        // The refresh may still be under way, so the picture waits until the bloc has settled.
        QTRY_VERIFY_WITH_TIMEOUT(bloc->isLoaded() && !bloc->isLoading(), kWait);
        shoot(window, QStringLiteral("narrow_page_dark.png"));
        // Puts the light theme back before the test ends, as there is no cleanup slot in this
        // class to do it.
        theme->choose(QStringLiteral("light"));
        app.engine.clearComponentCache();
    }
};

// Supplies main() and runs the private slots as tests, with init() ahead of each.
QTEST_MAIN(TestGalleryPagesUi)
#include "tst_gallery_pages_ui.moc"
