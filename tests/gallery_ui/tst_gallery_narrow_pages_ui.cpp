// The narrow gallery page and the pages it opens under a display, against the stand-in, driven as a
// user does: a change of space, the archived page without the archive right, and the stack page's
// Ungroup with its failure.
#include "gallery_app_harness.h"
#include "gallery_ui_driving.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "presentation/navigation/navigation_service.h"
#include "domain/global_gallery/gallery_timeline_ops.h"
#include "presentation/workspace/workspace_cubit.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_gallery.h"

#include <QJsonObject>
#include <QQmlComponent>
#include <QtTest>

using namespace GalleryUi;

namespace {
constexpr qint64 kFamilyId = 41;

// A stack of three videos (or archived photos) of today in a space; its primary (whose id is the
// stack's) first.
QList<qint64> addVideoStack(StandinGalleryStore& store, qint64 space, bool archivedPhotos = false) {
    QList<qint64> ids;
    for (int i = 0; i < 3; ++i) {
        StandinMediaRecord r;
        // Shot at 8:00, 8:01 and 8:02, so the three have distinct times in a known order.
        r.shotAtSecs = QDateTime(QDate::currentDate(), QTime(8, i)).toSecsSinceEpoch();
        r.video = !archivedPhotos;
        r.durationSec = archivedPhotos ? 0 : 4;
        r.archived = archivedPhotos;
        ids.append(store.addMedia(space, r));
    }
    // A second pass is needed because the stack's id is the id of its first member, known only
    // once that one has been added. The count of 3 must follow the loop above if that changes.
    for (qint64 id : ids) {
        store.find(id)->stackId = qint32(ids.first());
        store.find(id)->stackCount = 3;
    }
    return ids;
}

// Searches all QObject descendants and returns the first match. Null means that no gallery bloc
// hangs under the item at all, not just that none is visible, and the test without the archive
// right relies on this.
GlobalGalleryBloc* blocUnder(QQuickItem* root) {
    for (QObject* o : root->findChildren<QObject*>())
        if (auto* bloc = qobject_cast<GlobalGalleryBloc*>(o))
            return bloc;
    return nullptr;
}

// A request without archived_only reads as false and isn't counted.
int archivedRequests(StandinServer& server, const QString& path) {
    int n = 0;
    for (const StandinRequest& r : server.requestsTo(path))
        n += r.object().value(QStringLiteral("archived_only")).toBool() ? 1 : 0;
    return n;
}

// A request without a type reads as 0, so asking for type 0 also counts the requests that left the
// field out.
int listRequestsOfType(StandinServer& server, const QString& path, int type) {
    int n = 0;
    for (const StandinRequest& r : server.requestsTo(path))
        n += r.object().value(QStringLiteral("type")).toInt() == type ? 1 : 0;
    return n;
}
} // namespace

class TestGalleryNarrowPagesUi : public QObject {
    Q_OBJECT
    StandinServer* m_server = nullptr;
    // Both pointers are owned here and freed in cleanup(), which also handles a test that stopped
    // before open() had made the app.
    GalleryAppHarness* m_app = nullptr;

    // The narrow window signed in as a member of the family with this role, its notices on screen;
    // seed fills the stand-in's media first.
    template <typename Seed>
    QQuickWindow* open(const QString& role, Seed seed) {
        m_server = new StandinServer;
        registerAllStandinRoutes(*m_server);
        if (!m_server->start(0))
            return nullptr;
        // The media must be in the store before the app starts, or the first page could be
        // answered from an empty gallery.
        seed(store());
        m_app = new GalleryAppHarness;
        auto& auth = m_server->state<StandinAuthStore>();
        StandinAccount& account = auth.addAccount(QStringLiteral("narrow"), QStringLiteral("narrow@quillane.test"),
                                                  QStringLiteral("correct horse battery"));
        m_app->accountId = account.id;
        auto& families = m_server->state<StandinFamiliesStore>();
        // The role given here is the membership held by the server. Tests that enter the family
        // pass the same role to the workspace again, and the two should agree.
        families.addMember(families.addFamily(QStringLiteral("Clan"), 0, kFamilyId), account.id, role);
        // The app starts with a token already issued to the account, so no test has to go through
        // a sign-in.
        if (!m_app->start(m_server->baseUrl(), auth.issueToken(account.id),
                          QStringLiteral(GALLERY_TEST_DIR "/GalleryNarrowNavigatorWindow.qml")))
            return nullptr;
        QQuickWindow* window = m_app->window();
        // Notices are drawn in the window's own host item, which is where the refused Ungroup is
        // read from.
        sl().get<SnackbarServiceImpl>()->attachPresenter(window->findChild<QQuickItem*>(QStringLiteral("noticeHost")));
        return window;
    }
    // The store belongs to m_server, so this works only after open() has created the server and
    // not after cleanup().
    StandinGalleryStore& store() { return m_server->state<StandinGalleryStore>(); }

    // The narrow page, once its first page is in; null when it never is.
    QQuickItem* loadedPage(QQuickWindow* window) {
        // The QTRY and QVERIFY macros leave the enclosing function with a plain return, which
        // doesn't fit one that returns a pointer. They run in a void lambda instead, and loaded
        // tells whether it got to its end.
        QQuickItem* page = nullptr;
        bool loaded = false;
        [&] {
            // The page is looked up again on each try, since it may not exist at the first one.
            QTRY_VERIFY_WITH_TIMEOUT((page = findVisible(window, QStringLiteral("globalGalleryPage"))), kWait);
            auto* bloc = page->property("bloc").value<GlobalGalleryBloc*>();
            QVERIFY(bloc);
            QTRY_VERIFY_WITH_TIMEOUT(bloc->isLoaded() && !bloc->isLoading() && findVisible(page, QStringLiteral("galleryList")),
                                     kWait);
            loaded = true;
        }();
        return loaded ? page : nullptr;
    }

private slots:
    void init() { sl().reset(); }
    // The app goes before the server it talks to, and the service locator is emptied last, when
    // neither uses it any more.
    void cleanup() {
        if (m_app)
            m_app->engine.clearComponentCache();
        delete m_app;
        m_app = nullptr;
        delete m_server;
        m_server = nullptr;
        sl().reset();
    }

    // The page keeps its gallery when the space changes; the next list comes from the family.
    void workspaceSwitchKeepsTheGallery() {
        QQuickWindow* window = open(QStringLiteral("editor"), [](StandinGalleryStore& media) {
            // Space 0 is the personal one. Both spaces get media, so a list from the wrong space
            // would still be filled and has to be told apart by its files.
            media.generate(0, 120, QDate::currentDate(), 1, 3, true);
            media.generate(StandinMediaStore::familySpace(kFamilyId), 40, QDate::currentDate(), 1, 4, true);
        });
        QVERIFY(window);
        QQuickItem* page = loadedPage(window);
        QVERIFY(page);
        auto* bloc = page->property("bloc").value<GlobalGalleryBloc*>();
        QVERIFY(!bloc->state().loaded.items.isEmpty());

        // From here the recorded requests belong to the switch alone, which lets the personal path
        // be checked for exactly none.
        m_server->clearRequests();
        sl().get<WorkspaceCubit>()->selectFamilyByCode(kFamilyId, QStringLiteral("Clan"), false, QStringLiteral("editor"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_server->requestsTo(QStringLiteral("/families/%1/gallery/list").arg(kFamilyId)).isEmpty(),
                                 kWait);
        QCOMPARE(m_server->requestsTo(QStringLiteral("/gallery/list")).size(), 0);
        // Comparing pointers shows that page and bloc are the same objects, not equal ones built
        // anew for the family.
        QCOMPARE(findVisible(window, QStringLiteral("globalGalleryPage")), page);
        QCOMPARE(page->property("bloc").value<GlobalGalleryBloc*>(), bloc);
        // The request seen above is only the start; the answer still has to arrive and fill the
        // list.
        QTRY_VERIFY_WITH_TIMEOUT(bloc->isLoaded() && !bloc->isLoading() && !bloc->state().loaded.items.isEmpty(), kWait);
        QCOMPARE(bloc->familyIdValue().toLongLong(), kFamilyId);
        const auto& days = bloc->state().loaded.items.first().months.first().days;
        QVERIFY(!days.isEmpty() && !days.first().files.isEmpty());
        // The store is asked which space the first shown file is in. This catches personal items
        // left on screen under the family's id.
        QCOMPARE(store().spaceOf(days.first().files.first()->id), StandinMediaStore::familySpace(kFamilyId));
        shoot(window, QStringLiteral("narrow_page_family.png"));

        // And back: the personal list again, still the same gallery.
        m_server->clearRequests();
        sl().get<WorkspaceCubit>()->selectPersonal();
        QTRY_VERIFY_WITH_TIMEOUT(!m_server->requestsTo(QStringLiteral("/gallery/list")).isEmpty(), kWait);
        QCOMPARE(page->property("bloc").value<GlobalGalleryBloc*>(), bloc);
    }

    // The list asks for the next page only when its last rows are on screen: rows just inserted and
    // not laid out yet are not, so a list made over a loaded first page asks for nothing until it is
    // scrolled to its end.
    void nextPageOnlyFromRowsOnScreen() {
        QQuickWindow* window = open(QStringLiteral("editor"), [](StandinGalleryStore& media) {
            media.generate(0, 160, QDate::currentDate(), 1, 3, true);
        });
        QVERIFY(window);
        QQuickItem* page = loadedPage(window);
        QVERIFY(page);
        auto* bloc = page->property("bloc").value<GlobalGalleryBloc*>();
        QTRY_VERIFY_WITH_TIMEOUT(!bloc->isNextPageLoading(), kWait);
        // If the first page already held everything, no next page could be asked for and the rest
        // of the test would prove nothing.
        QVERIFY(!bloc->state().loaded.hasReachedMax);
        // Counted only once no page is loading, so that a late request of the page behind isn't
        // taken for one by the second list.
        const int pagesBefore = m_server->requestsTo(QStringLiteral("/gallery/list")).size();

        QQmlComponent component(&m_app->engine);
        // The second list is written inline and given a URL of its own, which QML needs as the
        // base for imports and in error messages.
        component.setData("import QtQuick\nimport Quillane\nGlobalGalleryListView { width: 640; height: 700 }",
                          QUrl(QStringLiteral("qrc:/Quillane/second_list.qml")));
        // The bloc is passed as an initial property, so it is set before the component completes
        // and the list starts with the loaded items.
        std::unique_ptr<QObject> made(component.createWithInitialProperties({{QStringLiteral("bloc"), QVariant::fromValue(bloc)}}));
        QVERIFY2(made, qPrintable(component.errorString()));
        auto* second = qobject_cast<QQuickItem*>(made.get());
        // This sets only the visual parent; made still owns the item and removes it when the test
        // ends.
        second->setParentItem(window->contentItem());
        second->setZ(100);
        // Its rows are there, none of them laid out yet.
        QVERIFY(QMetaObject::invokeMethod(second, "reportVisible"));
        // Checked at once, before the event loop can lay out a row, and again after some frames,
        // when the first rows are on screen but the last ones still aren't.
        QVERIFY(!bloc->isNextPageLoading());
        waitFrames(window);
        QVERIFY(!bloc->isNextPageLoading());
        QCOMPARE(m_server->requestsTo(QStringLiteral("/gallery/list")).size(), pagesBefore);

        // At its end it asks.
        auto* list = findVisible(second, QStringLiteral("galleryList"));
        QVERIFY(list);
        // Each try scrolls to the end again, because the end moves while rows are being laid out
        // and a single jump could stop short of it.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QMetaObject::invokeMethod(list, "positionViewAtEnd");
                return m_server->requestsTo(QStringLiteral("/gallery/list")).size() > pagesBefore;
            }(),
            kWait);
        // The loaded page was number 1, so the request must be for 2: none skipped and the first
        // not fetched again.
        QCOMPARE(m_server->requestsTo(QStringLiteral("/gallery/list")).last().object().value(QStringLiteral("page")).toInt(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!bloc->isNextPageLoading(), kWait);
    }

    // In a family whose role may not archive, the archived page is its bar and the space selector,
    // with no gallery behind, whether it opens there or the space changes under it; back in the
    // personal space the archived list returns.
    void archivedPageWithoutTheArchiveRight_data() {
        QTest::addColumn<bool>("opensInFamily");
        QTest::newRow("opened in the family") << true;
        QTest::newRow("space changed while open") << false;
    }
    void archivedPageWithoutTheArchiveRight() {
        QFETCH(bool, opensInFamily);
        // Filled while the media is seeded and read later, when the first id tells whether the
        // personal archive is the list on screen.
        QList<qint64> archived;
        QQuickWindow* window = open(QStringLiteral("member_view"), [&archived](StandinGalleryStore& media) {
            media.generate(0, 60, QDate::currentDate(), 1, 5, true);
            for (int i = 0; i < 2; ++i) {
                StandinMediaRecord r;
                r.shotAtSecs = QDateTime(QDate::currentDate().addDays(-1), QTime(8, i)).toSecsSinceEpoch();
                r.archived = true;
                archived.append(media.addMedia(0, r));
            }
            // The family does have an archived photo, so a page without a gallery there comes from
            // the missing right and not from a lack of media.
            StandinMediaRecord familyArchived;
            familyArchived.shotAtSecs = QDateTime(QDate::currentDate(), QTime(9, 0)).toSecsSinceEpoch();
            familyArchived.archived = true;
            media.addMedia(StandinMediaStore::familySpace(kFamilyId), familyArchived);
        });
        QVERIFY(window);
        QVERIFY(loadedPage(window));
        auto workspace = sl().get<WorkspaceCubit>();
        // Waits until the permissions have followed the change of space. A failure inside this
        // lambda leaves only the lambda; it is recorded, but the test goes on to its next step.
        const auto enterFamily = [&] {
            workspace->selectFamilyByCode(kFamilyId, QStringLiteral("Clan"), false, QStringLiteral("member_view"));
            QTRY_VERIFY(!workspace->permissions().canArchive());
        };
        const auto showsPersonalArchive = [&](QQuickItem* page) {
            QTRY_VERIFY_WITH_TIMEOUT(findVisible(page, QStringLiteral("galleryList")), kWait);
            GlobalGalleryBloc* bloc = blocUnder(page);
            QVERIFY(bloc && bloc->isArchivedView());
            // A loaded list alone could be the wrong one, so the wait also asks for a file that is
            // archived in the personal space.
            QTRY_VERIFY_WITH_TIMEOUT(bloc->isLoaded() &&
                                         GalleryTimelineOps::findFileById(bloc->state().loaded.items, archived.first()),
                                     kWait);
            QVERIFY(findVisible(page, QStringLiteral("archiveScopeSelector")));
        };
        // The family is entered either here, before the page exists, or further down with the page
        // open. Both ways must end in the same state.
        if (opensInFamily)
            enterFamily();
        m_server->clearRequests();

        QQmlComponent component(&m_app->engine, QUrl(QStringLiteral("qrc:/Quillane/presentation/global_gallery/ArchivedGalleryPage.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // The page is created directly, not through the navigator, and laid over the window. The
        // pointer is local, so the page is gone before cleanup() deletes the app and its engine.
        std::unique_ptr<QQuickItem> archivedPage(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY(archivedPage);
        archivedPage->setParentItem(window->contentItem());
        archivedPage->setSize(window->contentItem()->size());
        archivedPage->setZ(100);
        // The archive is shown to be there first, so its absence after the change is a real
        // removal.
        if (!opensInFamily) {
            showsPersonalArchive(archivedPage.get());
            enterFamily();
        }
        QTRY_VERIFY(findVisible(archivedPage.get(), QStringLiteral("archiveScopeSelector")));
        QVERIFY(findVisible(archivedPage.get(), QStringLiteral("galleryScopedPage")));
        // Gives the page time to drop what it had before the checks for absence, which don't
        // retry.
        waitFrames(window);
        QCOMPARE(blocUnder(archivedPage.get()), nullptr);
        QCOMPARE(findVisible(archivedPage.get(), QStringLiteral("galleryList")), nullptr);
        QCOMPARE(findVisible(archivedPage.get(), QStringLiteral("gallerySelectionBar")), nullptr);
        if (opensInFamily)
            shoot(window, QStringLiteral("archived_without_right.png"));

        // The same page object has to bring the list back once the right returns, without being
        // opened again.
        workspace->selectPersonal();
        showsPersonalArchive(archivedPage.get());
        // Nothing was ever asked of the family's archive (the narrow page below follows the space).
        QCOMPARE(archivedRequests(*m_server, QStringLiteral("/families/%1/gallery/list").arg(kFamilyId)), 0);
        if (opensInFamily)
            shoot(window, QStringLiteral("archived_personal_narrow.png"));
    }

    // A stack tile of the archived page pushes the stack's page with its members, as the gallery's
    // does; back on the archived page nothing reloads.
    void archivedStackTileOpensTheStackPage() {
        QList<qint64> stack;
        QQuickWindow* window = open(QStringLiteral("editor"), [&](StandinGalleryStore& media) {
            media.generate(0, 40, QDate::currentDate().addDays(-3), 1, 9, true);
            stack = addVideoStack(media, 0, true);
        });
        QVERIFY(window);
        QVERIFY(loadedPage(window));
        // Opened through the navigation service this time, as the stack page must be pushed above
        // it and Back must lead to it again.
        sl().get<INavigationService>()->openOnTop(
            QStringLiteral("qrc:/Quillane/presentation/global_gallery/ArchivedGalleryPage.qml"));
        QQuickItem* archivedPage = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((archivedPage = findVisible(window, QStringLiteral("archivedGalleryPage"))), kWait);
        // The bloc is looked up on each try because it may be made later than the page.
        QTRY_VERIFY_WITH_TIMEOUT(blocUnder(archivedPage) && blocUnder(archivedPage)->isLoaded() &&
                                     !blocUnder(archivedPage)->isLoading(),
                                 kWait);
        QVERIFY(blocUnder(archivedPage)->isArchivedView());
        // The first member's id is also the stack's, so it finds the tile that stands for all
        // three.
        click(window, tileAtRest(window, archivedPage, stack.first()));
        QQuickItem* stackPage = nullptr;
        // A page of the archive can carry the name galleryScopedPage as well, so the name isn't
        // enough and the stack's id has to match too. The pointer is cleared at each try so that
        // an earlier result isn't kept.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                stackPage = nullptr;
                for (QQuickItem* item : visualItems(window->contentItem()))
                    if (item->objectName() == u"galleryScopedPage" && item->isVisible() &&
                        item->property("stackId").toLongLong() == stack.first())
                        stackPage = item;
                return stackPage != nullptr;
            }(),
            kWait);
        auto* stackBloc = stackPage->property("bloc").value<GlobalGalleryBloc*>();
        QVERIFY(stackBloc && stackBloc->isStackScope());
        // Its members, archived as they are.
        QTRY_VERIFY_WITH_TIMEOUT(stackBloc->isLoaded() && !stackBloc->isLoading() &&
                                     findTile(window, stackPage, stack.last()),
                                 kWait);
        shoot(window, QStringLiteral("archived_stack_page.png"));
        QQuickItem* navigator = window->findChild<QQuickItem*>(QStringLiteral("appNavigator"));
        // The navigator is busy while a page slides in, and a click on Back would miss a button
        // that is still moving.
        QTRY_VERIFY_WITH_TIMEOUT(!navigator->property("busy").toBool(), kWait);
        m_server->clearRequests();
        click(window, findVisible(stackPage, QStringLiteral("scopedBack")));
        // The pointer must be the one found before the push: the archived page stayed alive below
        // and wasn't built again.
        QTRY_VERIFY_WITH_TIMEOUT(!navigator->property("busy").toBool() &&
                                     findVisible(window, QStringLiteral("archivedGalleryPage")) == archivedPage,
                                 kWait);
        // A reload could start a moment after the return, so some frames pass before the requests
        // are counted.
        waitFrames(window);
        QCOMPARE(archivedRequests(*m_server, QStringLiteral("/gallery/list")), 0);
    }

    // A stack tile of the narrow list pushes the stack page. Ungroup, confirmed, closes it and the
    // gallery behind reloads with its media type; a refused one keeps it open with the notice; Back
    // leaves the gallery as it was. In a family, the page lists and ungroups in the family.
    void stackPageUngroup_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("inFamily");
        QTest::newRow("ungrouped") << "ungrouped" << false;
        QTest::newRow("refused") << "refused" << false;
        QTest::newRow("back") << "back" << false;
        // Only the successful ending is repeated in a family; what differs there is the list path
        // and the family_id sent with the request.
        QTest::newRow("ungrouped in a family") << "ungrouped" << true;
    }
    void stackPageUngroup() {
        QFETCH(QString, ending);
        QFETCH(bool, inFamily);
        const bool refused = ending == QLatin1String("refused");
        const qint64 space = inFamily ? StandinMediaStore::familySpace(kFamilyId) : 0;
        // Every later check on reloads uses this path, so it must name the space that the stack
        // was added to.
        const QString listPath = inFamily ? QStringLiteral("/families/%1/gallery/list").arg(kFamilyId)
                                          : QStringLiteral("/gallery/list");
        QList<qint64> stack;
        QQuickWindow* window = open(QStringLiteral("editor"), [&](StandinGalleryStore& media) {
            media.generate(0, 80, QDate::currentDate().addDays(-2), 1, 6, true);
            media.generate(StandinMediaStore::familySpace(kFamilyId), 30, QDate::currentDate().addDays(-2), 1, 8, true);
            stack = addVideoStack(media, space);
        });
        QVERIFY(window);
        const qint64 stackId = stack.first();
        QQuickItem* page = loadedPage(window);
        QVERIFY(page);
        auto* bloc = page->property("bloc").value<GlobalGalleryBloc*>();
        if (inFamily) {
            m_server->clearRequests();
            sl().get<WorkspaceCubit>()->selectFamilyByCode(kFamilyId, QStringLiteral("Clan"), false, QStringLiteral("editor"));
            // The request comes first in this condition: right after the change the bloc may still
            // be loaded with the personal list, and its state alone would pass too early.
            QTRY_VERIFY_WITH_TIMEOUT(!m_server->requestsTo(listPath).isEmpty() && bloc->isLoaded() && !bloc->isLoading(), kWait);
        }

        // Videos only, then the stack's tile.
        click(window, findVisible(window, QStringLiteral("mediaTypeChip2")));
        QTRY_VERIFY_WITH_TIMEOUT(bloc->mediaTypeNumber() == 2 && bloc->isLoaded() && !bloc->isLoading(), kWait);
        // A page arriving during the next click could move the tiles or add a request to those
        // counted later.
        QTRY_VERIFY_WITH_TIMEOUT(!bloc->isNextPageLoading(), kWait);
        click(window, tileAtRest(window, page, stackId));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("galleryScopedPage")), kWait);
        QQuickItem* stackPage = findVisible(window, QStringLiteral("galleryScopedPage"));
        // Its push has ended: the page stands where a click lands.
        QQuickItem* navigator = window->findChild<QQuickItem*>(QStringLiteral("appNavigator"));
        QTRY_VERIFY_WITH_TIMEOUT(!navigator->property("busy").toBool(), kWait);
        auto* stackBloc = stackPage->property("bloc").value<GlobalGalleryBloc*>();
        QVERIFY(stackBloc && stackBloc->isStackScope());
        // The last member isn't the primary, so its tile shows that the page lists the members one
        // by one.
        QTRY_VERIFY_WITH_TIMEOUT(stackBloc->isLoaded() && !stackBloc->isLoading() &&
                                     findTile(window, stackPage, stack.last()),
                                 kWait);
        QCOMPARE(stackPage->property("stackId").toLongLong(), stackId);
        if (ending == QLatin1String("ungrouped") && !inFamily)
            shoot(window, QStringLiteral("stack_page.png"));

        if (ending == QLatin1String("back")) {
            m_server->clearRequests();
            // The spy is on the gallery's bloc, not the stack page's, and starts before the click,
            // so even a brief change on the way back is counted.
            QSignalSpy changes(bloc, &GlobalGalleryBloc::stateChanged);
            click(window, findVisible(window, QStringLiteral("scopedBack")));
            QTRY_VERIFY_WITH_TIMEOUT(!findVisible(window, QStringLiteral("galleryScopedPage")), kWait);
            QCOMPARE(findVisible(window, QStringLiteral("globalGalleryPage")), page);
            waitFrames(window);
            QCOMPARE(changes.count(), 0);
            QCOMPARE(m_server->requestsTo(listPath).size(), 0);
            QCOMPARE(store().find(stackId)->stackCount, 3);
            // Going back sends nothing to ungroup, so this case ends here and the confirmation
            // below serves the other two endings.
            return;
        }

        // The fault is set only now, so the lists loaded so far were answered normally and just
        // the ungrouping fails with a 500.
        if (refused)
            m_server->setFault(QStringLiteral("/media/unstack"), StandinFault{.status = 500});
        m_server->clearRequests();
        click(window, findVisible(window, QStringLiteral("scopedUngroup")));
        // The first click only opens the question; nothing is sent until the labelled button in it
        // is clicked.
        QTRY_VERIFY(findLabelled(window, QStringLiteral("Ungroup")));
        if (!refused && !inFamily)
            shoot(window, QStringLiteral("stack_page_confirm.png"));
        click(window, findLabelled(window, QStringLiteral("Ungroup")));

        if (refused) {
            QTRY_COMPARE_WITH_TIMEOUT(noticeText(window), QStringLiteral("Couldn't ungroup"), kWait);
            QCOMPARE(findVisible(window, QStringLiteral("galleryScopedPage")), stackPage);
            // The running mark must be taken back after a failure. Together with the button still
            // being there, the page is ready for another try.
            QVERIFY(!stackBloc->isBulkActionInProgress());
            QVERIFY(findVisible(window, QStringLiteral("scopedUngroup")));
            QCOMPARE(store().find(stackId)->stackCount, 3);
            // A failed ungrouping changed nothing, so the gallery behind has no reason to reload.
            QCOMPARE(m_server->requestsTo(listPath).size(), 0);
            shoot(window, QStringLiteral("stack_page_ungroup_failed.png"));
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!findVisible(window, QStringLiteral("galleryScopedPage")), kWait);
        // The reload must keep the video filter. The check for type 0 that follows also catches a
        // request that dropped the type, as a missing one reads as 0.
        QTRY_VERIFY_WITH_TIMEOUT(listRequestsOfType(*m_server, listPath, 2) > 0, kWait);
        QCOMPARE(listRequestsOfType(*m_server, listPath, 0), 0);
        const auto unstacks = m_server->requestsTo(QStringLiteral("/media/unstack"));
        QCOMPARE(unstacks.size(), 1);
        // The personal space sends no family at all (a null or 0 would name one).
        const QJsonObject unstackBody = unstacks.first().object();
        // The field is tested for absence and not for a value, as reading a missing field would
        // give the same 0 as one that was sent.
        if (inFamily)
            QCOMPARE(unstackBody.value(QStringLiteral("family_id")).toInteger(), kFamilyId);
        else
            QVERIFY(!unstackBody.contains(QStringLiteral("family_id")));
        // The former primary is back to a count of 1, which stands for a single file outside a
        // stack.
        QCOMPARE(store().find(stackId)->stackCount, 1);
        QTRY_VERIFY_WITH_TIMEOUT(bloc->isLoaded() && !bloc->isLoading() && bloc->mediaTypeNumber() == 2, kWait);
        // The former members are tiles of their own now.
        QTRY_VERIFY_WITH_TIMEOUT(GalleryTimelineOps::findFileById(bloc->state().loaded.items, stack.at(1)), kWait);
        QCOMPARE(findVisible(window, QStringLiteral("globalGalleryPage")), page);
        if (!inFamily)
            shoot(window, QStringLiteral("narrow_page_after_ungroup.png"));
    }
};

// This main creates an application with a GUI, which the windows, clicks and pictures here need.
QTEST_MAIN(TestGalleryNarrowPagesUi)
#include "tst_gallery_narrow_pages_ui.moc"
