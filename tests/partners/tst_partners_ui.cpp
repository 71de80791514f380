// Partner sharing on the main road under a display, with two accounts of a seeded stand-in: Ada opens
// the partners page from the profile's partners row (the section laid out narrow), adds Ben (blanks
// around the address), meets "Partner already added", opens the share editor, selects an album and
// photos of two pages and saves (the album first, then the photos), sees "1 ALBUM", is asked before
// an album shared at load is deselected, and closes Ben's access. The demo account then opens the
// feed a partner of the seed shares with it, pages it by scrolling and opens a tile in the viewer,
// read-only. With QUILLANE_SHOTS_DIR set it saves a picture of each state there.
#include "core/config/app_environment.h"
#include "async_test.h"
#include "pages_at_rest.h"
#include "quick_items.h"
#include "test_platform.h"
#include "window_shot.h"

#include "app_entry.h"
#include "core/design/theme_settings.h"
#include "core/di/service_locator.h"
#include "presentation/media_viewer/media_viewer_bloc.h"
#include "presentation/media_viewer/media_viewer_session.h"
#include "presentation/partner_gallery/partner_gallery_bloc.h"
#include "standin_albums.h"
#include "standin_auth.h"
#include "standin_media_store.h"
#include "standin_partners.h"
#include "standin_server.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSet>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
// Ada and Ben are created by initTestCase; the demo account is looked up in the store by feedRoad,
// so it has to come from the seed.
const QString kAda = QStringLiteral("ada@quillane.test");
const QString kBen = QStringLiteral("ben@quillane.test");
const QString kDemo = QStringLiteral("demo@quillane.test");
} // namespace

// One server and its stores live through the whole run, while startApp replaces the app for each
// test. What a test leaves in the stores is therefore seen by the next one. Qt Test runs the slots
// in the order they are declared, and that order matters: sharingRoad expects Ada to have no
// partner, and returnTwiceSendsOneRequest leaves her with one.
class TestPartnersUi : public QObject {
    Q_OBJECT
    StandinServer m_server;
    // These ids are filled by initTestCase and then stay fixed, so tests can build request paths
    // and look into the stores without asking the interface.
    qint64 m_adaId = 0;
    qint64 m_benId = 0;
    qint64 m_tripId = 0;
    // The engine is declared after the platform, so it is destroyed first and no QML object
    // outlives the platform it was started with.
    std::unique_ptr<TestPlatform> m_platform;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QElapsedTimer m_clock;

    // Null until an engine has loaded a root object. The lookups below go through it, so they
    // follow the app that startApp put up last.
    QQuickWindow* window() const {
        return m_engine && !m_engine->rootObjects().isEmpty()
                   ? qobject_cast<QQuickWindow*>(m_engine->rootObjects().first())
                   : nullptr;
    }
    QQuickItem* find(const QString& name) { return QuickItems::named(window(), name); }
    // Keeps the order in which QuickItems::visibleIn gives the items; feedRoad relies on that
    // order when it takes the card at index 1.
    QList<QQuickItem*> all(const QString& name) {
        QList<QQuickItem*> out;
        for (QQuickItem* item : QuickItems::visibleIn(window()))
            if (item->objectName() == name)
                out.append(item);
        return out;
    }
    QString textOf(QQuickItem* item) const { return item ? item->property("text").toString() : QString(); }
    QString textIn(QQuickItem* root, const QString& name) { return root ? textOf(QuickItems::named(root, name)) : QString(); }
    // A label alone could match something that is no dialog button, so the item must also have a
    // `primary` property. Whether that property is true or false does not matter, only that it
    // exists.
    QQuickItem* dialogButton(const QString& label) {
        for (QQuickItem* item : QuickItems::visibleIn(window()))
            if (item->property("label").toString() == label && item->property("primary").isValid())
                return item;
        return nullptr;
    }
    // The point is computed once and then clicked, so both the pages and the item must have
    // stopped moving first; otherwise the press could land beside the item. A failed QVERIFY
    // leaves only this helper: the calling test goes on, already marked as failed.
    void click(QQuickItem* item) {
        QVERIFY(item);
        QVERIFY(pagesAtRest(window()));
        QVERIFY(itemAtRest(item));
        const QPointF p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, p.toPoint());
    }
    void clickNamed(const QString& name) {
        QQuickItem* item = nullptr;
        // The lookup is handed over as a lambda, not as an item found once, so each retry searches
        // the current scene again. The name is the failure message, since the macro alone would
        // not tell which item was awaited.
        QTRY_VERIFY2((item = foundAtRest([&] { return find(name); })) != nullptr, qPrintable(name));
        click(item);
    }
    // Empty while no navigator is visible or it has no current page, so callers can poll it with
    // QTRY_COMPARE during a page change.
    QString route() {
        QQuickItem* navigator = find(QStringLiteral("appNavigator"));
        QQuickItem* page = navigator ? navigator->property("currentItem").value<QQuickItem*>() : nullptr;
        return page ? page->property("routeName").toString() : QString();
    }
    // The text counts only while the host is showing, so the words of a notice that has already
    // gone are not taken for a new one.
    QString notice() {
        QObject* host = m_engine->rootObjects().first()->findChild<QQuickItem*>(QStringLiteral("noticeHost"));
        return host && host->property("showing").toBool() ? host->property("currentText").toString() : QString();
    }
    void shoot(const QString& name) { ::shoot(window(), name + QStringLiteral(".png"), 700); }
    void shootBothThemes(const QString& name) { ::shootBothThemes(m_engine.get(), window(), name, 700); }
    // Wheel turns over an item until `done` holds (or the list cannot move on).
    bool wheelUntil(QQuickItem* over, const std::function<bool()>& done, int turns = 200) {
        // The condition is tested before each turn, so nothing is scrolled when it holds already.
        // The 200 turns of 150 ms bound the loop at about 30 seconds.
        for (int i = 0; i < turns && !done(); ++i) {
            const QPointF at = over->mapToScene(QPointF(over->width() / 2, over->height() / 2));
            // An angle of 120 is one notch of a common wheel, so -360 turns three notches towards
            // the end of the list. There is no pixel delta and no scroll phase, as with a plain
            // mouse wheel.
            QWheelEvent wheel(at, window()->mapToGlobal(at), QPoint(), QPoint(0, -360), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            // An event built by hand gets no time from the system. The running clock gives
            // successive turns rising times, so they do not all seem to happen at one instant.
            wheel.setTimestamp(ulong(m_clock.elapsed()));
            QCoreApplication::sendEvent(window(), &wheel);
            QTest::qWait(150);
        }
        // The last turn may have started a request or a movement that is still under way, so the
        // condition gets five more seconds. The result is false if it does not come true even
        // then.
        return QTest::qWaitFor(done, 5000);
    }
    // Gives lines such as "GET /partners" in order of arrival. Thumbnails and originals are left
    // out because pictures load whenever tiles appear, which would disturb the order that
    // sharingRoad compares.
    QStringList partnerRequests() {
        QStringList out;
        for (const StandinRequest& r : m_server.requests())
            if (r.path.startsWith(QLatin1String("/partners")) && !r.path.contains(QLatin1String("/thumb/")) &&
                !r.path.contains(QLatin1String("/original/")))
                out.append(QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path);
        return out;
    }
    int galleryPages(const QString& path) {
        int pages = 0;
        // The comparison adds 1 for a POST and 0 for another method, so the sum is the number of
        // pages asked for.
        for (const StandinRequest& r : m_server.requestsTo(path))
            pages += r.method == "POST";
        return pages;
    }
    // The POSTs to `path` asked for pages 1, 2, 3 … of `perPage`, each once.
    bool pagesAskedInOrder(const QString& path, int perPage) {
        // `expected` is the page the next POST must ask for. Pages 1 and 2 leave it at 3 and pass;
        // pages 1, 2, 2 fail at the third request, because 3 was due.
        int expected = 1;
        for (const StandinRequest& r : m_server.requestsTo(path)) {
            if (r.method != "POST")
                continue;
            const QJsonObject body = QJsonDocument::fromJson(r.body).object();
            if (body.value("page").toInt() != expected || body.value("per_page").toInt() != perPage) {
                qWarning().noquote() << "page request" << expected << "was" << QString::fromUtf8(r.body);
                return false;
            }
            ++expected;
        }
        // With no POST at all `expected` is still 1, so an empty log fails instead of passing
        // unnoticed.
        return expected > 1;
    }
    // `k` counts from 0 in the order the store keeps the personal space, and must be below its
    // size. sharingRoad takes 0 to 59 as the first page of the photo list.
    qint64 mediaOf(qint64 accountId, int k) {
        auto& media = m_server.state<StandinMediaStore>();
        return media.space(media.personalSpace(accountId)).at(k).id;
    }
    // The id comes out of a QML map as a number, hence the way through double, which is exact for
    // whole numbers up to 2^53. Null when no visible tile shows the file, for example after it was
    // scrolled away.
    QQuickItem* tileOf(qint64 mediaId) {
        for (QQuickItem* tile : all(QStringLiteral("partnerTile")))
            if (qint64(tile->property("file").toMap().value("id").toDouble()) == mediaId)
                return tile;
        return nullptr;
    }
    // A tile whose middle the list shows, of a file that `wanted` accepts.
    QQuickItem* tileInView(QQuickItem* list, const std::function<bool(qint64)>& wanted) {
        for (QQuickItem* tile : all(QStringLiteral("partnerTile"))) {
            // click() presses the middle of a tile, so the middle must lie inside the list. In a
            // list 800 high, a tile with its middle at -10 still shows its lower part but is
            // passed over, as the press would land above the list.
            const QPointF middle = tile->mapToItem(list, QPointF(tile->width() / 2, tile->height() / 2));
            if (middle.y() > 0 && middle.y() < list->height() &&
                wanted(qint64(tile->property("file").toMap().value("id").toDouble())))
                return tile;
        }
        return nullptr;
    }

    // Takes down the running app and starts a new one signed in as the given account. The engine
    // goes first, then the services its objects may use, and only then is the platform replaced.
    void startApp(qint64 accountId, const QString& email) {
        m_engine.reset();
        sl().reset();
        m_platform = std::make_unique<TestPlatform>();
        // The token is put in place before startup, so the app finds a session and opens on the
        // main page without a login form.
        m_platform->signIn(m_server.state<StandinAuthStore>().issueToken(accountId), email);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        const PlatformRegistry registry = m_platform->registry();
        await(Quillane::startup(*m_engine, registry));
        QVERIFY(window());
        // With the minimum size lowered, later resizes such as the 700 px of feedRoad are not held
        // back by the window's own limit.
        window()->setMinimumSize(QSize(1, 1));
        window()->resize(1440, 900);
        QTRY_VERIFY(window()->isExposed());
        QTRY_COMPARE(window()->contentItem()->width(), 1440.0);
        // The footer of the sidebar shows that the signed-in main page is up;
        // openPartnersFromProfile invokes a method on it straight away.
        QTRY_VERIFY(find(QStringLiteral("sidebarFooter")));
        QVERIFY(pagesAtRest(window()));
    }
    // The profile section laid out 640 wide (its narrow page), then its partners row.
    void openPartnersFromProfile() {
        QVERIFY(QMetaObject::invokeMethod(find(QStringLiteral("sidebarFooter")), "openProfile"));
        QQuickItem* section = nullptr;
        QTRY_VERIFY((section = find(QStringLiteral("profileSection"))) != nullptr);
        // The sidebar folds to icons on the way down, so the width is mended until it holds.
        for (int i = 0; i < 4 && section->width() != 640; ++i) {
            // Whatever the window has beyond the section is kept and 640 is added. If a 1440
            // window gives a section of 1200, it becomes 880; if the sidebar then folds and leaves
            // the section 808, the next round gives 712.
            window()->resize(window()->width() - int(section->width()) + 640, 900);
            QTRY_COMPARE(window()->contentItem()->width(), qreal(window()->width()));
            QTest::qWait(100);
        }
        QTRY_COMPARE(section->width(), 640.0);
        QTRY_VERIFY(find(QStringLiteral("profilePage")));
        clickNamed(QStringLiteral("profilePartnersRow"));
        QTRY_COMPARE(route(), QStringLiteral("/partners"));
        QVERIFY(pagesAtRest(window()));
        // The route changes before the list has its answer. Waiting for the loader to go lets the
        // callers check the loaded page at once.
        QTRY_VERIFY(find(QStringLiteral("partnersLoader")) == nullptr);
    }
    void typeInto(const QString& fieldName, const QString& text) {
        QQuickItem* field = nullptr;
        QTRY_VERIFY((field = find(fieldName)) != nullptr);
        // The named item is a wrapper; its `field` property holds the input that takes focus and
        // keys.
        QQuickItem* input = field->property("field").value<QQuickItem*>();
        QVERIFY(input);
        click(input);
        QTRY_VERIFY(input->hasActiveFocus());
        // Keys go in one at a time, as from a user, after whatever the field already holds. The
        // conversion limits the text to Latin-1 characters.
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }
    QQuickItem* sharingCard() { return find(QStringLiteral("partnerSharingCard")); }

private slots:
    void initTestCase() {
        m_clock.start();
        // A small demo library: the partners of the seed are what counts here.
        qputenv("QUILLANE_STANDIN_MEDIA", "3000");
        // Both variables are set before seed() runs, since they are meant to shape the library it
        // creates.
        qputenv("QUILLANE_STANDIN_YEARS", "3");
        registerAllStandinRoutes(m_server);
        // The server is started before its base URL is read, and the URL is overridden before any
        // startApp, so the app talks to this server from its first request.
        QVERIFY(m_server.start(0));
        ApiSettings::overrideBaseUrlForTesting(m_server.baseUrl());
        m_server.seed();
        auto& auth = m_server.state<StandinAuthStore>();
        StandinAccount& ada = auth.addAccount(QStringLiteral("Ada"), kAda, QStringLiteral("Secret#12"));
        ada.language = QStringLiteral("en");
        // The id is copied out before the next account is added, so nothing later depends on the
        // reference into the store.
        m_adaId = ada.id;
        StandinAccount& ben = auth.addAccount(QStringLiteral("Ben"), kBen, QStringLiteral("Secret#34"));
        ben.language = QStringLiteral("en");
        m_benId = ben.id;
        auto& media = m_server.state<StandinMediaStore>();
        const qint64 space = media.personalSpace(m_adaId);
        // Six photos a day over the last weeks, each with a picture of the pool.
        for (int i = 0; i < 150; ++i) {
            StandinMediaRecord r;
            // Whole division puts photos 0 to 5 on today, 6 to 11 on yesterday, and 149 on 24 days
            // ago. The time goes back five minutes per photo, from 20:00 to 07:35 for the last, so
            // it does not wrap past midnight and a higher index is always an older shot. At 60 a
            // page the 150 photos make three pages.
            r.shotAtSecs = QDateTime(QDate::currentDate().addDays(-(i / 6)), QTime(20, 0).addSecs(-i * 300), Qt::UTC)
                               .toSecsSinceEpoch();
            r.pool = quint8(i % 24);
            media.addMedia(space, r);
        }
        auto& albums = m_server.state<StandinAlbumsStore>();
        albums.addPersonal(m_adaId, QStringLiteral("My Archive"), true);
        StandinAlbum& trip = albums.addPersonal(m_adaId, QStringLiteral("Trip"));
        m_tripId = trip.id;
        // Trip gets the first six files of Ada's space, added from index 5 down, so file 0 goes in
        // last.
        for (int k = 5; k >= 0; --k)
            media.addToAlbum(trip.id, mediaOf(m_adaId, k));
        albums.addPersonal(m_adaId, QStringLiteral("Garden"));
    }
    void cleanupTestCase() {
        // The app is taken down in the same order as in startApp, before the address override it
        // was using is removed.
        m_engine.reset();
        sl().reset();
        ApiSettings::overrideBaseUrlForTesting(std::nullopt);
    }

    // Starts from an empty partner list and ends with the access closed again, so the relation
    // with Ben exists only within this test. Each block builds on the state the one before it
    // left.
    void sharingRoad() {
        startApp(m_adaId, kAda);
        openPartnersFromProfile();
        QTRY_VERIFY(find(QStringLiteral("partnersEmpty")));
        QCOMPARE(textOf(find(QStringLiteral("partnersEmptyTitle"))), QStringLiteral("No partners yet"));
        shoot(QStringLiteral("partners_empty"));

        // Added with blanks around the address: sent trimmed; the sheet closes and the list reloads.
        m_server.clearRequests();
        clickNamed(QStringLiteral("partnersEmptyAdd"));
        QTRY_VERIFY(find(QStringLiteral("addPartnerSheetBody")));
        typeInto(QStringLiteral("addPartnerEmail"), QStringLiteral("  ") + kBen + QStringLiteral("  "));
        clickNamed(QStringLiteral("addPartnerSubmit"));
        QTRY_VERIFY(!find(QStringLiteral("addPartnerSheetBody")));
        // The log was cleared before the sheet opened, so entry 0 is the POST that adds Ben; the
        // GET that reloads the list uses the same path but comes after it.
        QCOMPARE(QJsonDocument::fromJson(m_server.requestsTo(QStringLiteral("/partners")).at(0).body).object(),
                 (QJsonObject{{"email", kBen}}));
        QTRY_VERIFY(sharingCard());
        QCOMPARE(textIn(sharingCard(), QStringLiteral("partnerName")), QStringLiteral("Ben"));
        QCOMPARE(textIn(sharingCard(), QStringLiteral("partnerShared")), QStringLiteral("NOTHING SHARED"));
        QCOMPARE(textOf(find(QStringLiteral("partnersSharingHeader"))), QStringLiteral("SHARING"));
        // Nobody shares with Ada, and a section without cards must not show its header either.
        QVERIFY(!find(QStringLiteral("partnersReceivingHeader")));

        // Again: the line under the field, gone as soon as the user types.
        clickNamed(QStringLiteral("partnersAddButton"));
        QTRY_VERIFY(find(QStringLiteral("addPartnerSheetBody")));
        typeInto(QStringLiteral("addPartnerEmail"), kBen);
        clickNamed(QStringLiteral("addPartnerSubmit"));
        QQuickItem* field = nullptr;
        QTRY_VERIFY((field = find(QStringLiteral("addPartnerEmail"))) &&
                    field->property("errorText").toString() == QStringLiteral("Partner already added"));
        shoot(QStringLiteral("partners_add_error"));
        QTest::keyClick(window(), Qt::Key_Backspace);
        QTRY_COMPARE(field->property("errorText").toString(), QString());
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!find(QStringLiteral("addPartnerSheetBody")));

        // The editor: the album Trip, then photos on the first page and on the second.
        clickNamed(QStringLiteral("partnerSharingCard"));
        QTRY_COMPARE(route(), QStringLiteral("/partner-share-editor"));
        QTRY_VERIFY(find(QStringLiteral("partnerShareAlbums")));
        QCOMPARE(textOf(find(QStringLiteral("partnerShareTitle"))), QStringLiteral("Ben"));
        QVERIFY(find(QStringLiteral("partnerShareEmptyHint")));
        QCOMPARE(textOf(find(QStringLiteral("partnerShareEmptyTitle"))), QStringLiteral("Ben can't see anything yet"));
        QVERIFY(!find(QStringLiteral("partnerShareUnsaved")));
        QQuickItem* tripRow = nullptr;
        for (QQuickItem* row : all(QStringLiteral("partnerShareAlbumRow")))
            if (textIn(row, QStringLiteral("partnerShareAlbumName")) == QStringLiteral("Trip"))
                tripRow = row;
        QVERIFY(tripRow);
        click(tripRow);
        QTRY_VERIFY(tripRow->property("selected").toBool());
        QVERIFY(find(QStringLiteral("partnerShareUnsaved")));
        // The hint goes with the selection itself, before anything is saved, so it follows the
        // draft and not what the server holds.
        QVERIFY(!find(QStringLiteral("partnerShareEmptyHint")));

        // Cleared before the tab opens, so that the first page of photos is the first request
        // counted below.
        m_server.clearRequests();
        clickNamed(QStringLiteral("partnerSharePhotosTab"));
        QTRY_VERIFY(tileOf(mediaOf(m_adaId, 0)));
        click(tileOf(mediaOf(m_adaId, 0)));
        QTRY_VERIFY(tileOf(mediaOf(m_adaId, 0))->property("isSelected").toBool());
        QCOMPARE(galleryPages(QStringLiteral("/gallery/list")), 1);
        QQuickItem* photos = find(QStringLiteral("partnerMediaList"));
        QVERIFY(photos);
        // Scrolling on asks for the next page (a fast scroll under load may reach the third as well).
        QVERIFY(wheelUntil(photos, [&] { return galleryPages(QStringLiteral("/gallery/list")) >= 2; }));
        QVERIFY(pagesAskedInOrder(QStringLiteral("/gallery/list"), 60));
        // A photo that a later page brought, where the list shows it.
        QSet<qint64> secondPage;
        // Indexes 60 to 149 lie beyond the first page of 60, so these ids fit whether the scroll
        // stopped on page two or ran on to page three.
        for (int k = 60; k < 150; ++k)
            secondPage.insert(mediaOf(m_adaId, k));
        const auto onSecondPage = [&](qint64 id) { return secondPage.contains(id); };
        QVERIFY(wheelUntil(photos, [&] { return tileInView(photos, onSecondPage) != nullptr; }));
        // The list may still have been moving when wheelUntil returned, so the tile is searched
        // again once it rests; it need not be the same one.
        QQuickItem* second = foundAtRest([&] { return tileInView(photos, onSecondPage); });
        QVERIFY(second);
        // The id is noted before the click. From here on the tile is found by its id, so the check
        // does not depend on the item that was clicked.
        const qint64 secondId = qint64(second->property("file").toMap().value("id").toDouble());
        click(second);
        QTRY_VERIFY(tileOf(secondId)->property("isSelected").toBool());
        // The first photo was chosen before the scrolling and its tile may be long out of view, so
        // a count of two shows that the selection does not hang on visible tiles.
        QCOMPARE(textOf(find(QStringLiteral("partnerShareCounts"))), QStringLiteral("1 ALBUM · 2 PHOTOS"));
        shoot(QStringLiteral("partner_editor_photos"));

        // Save: the album first, then the photos in one request; the editor closes and the list reloads.
        m_server.clearRequests();
        clickNamed(QStringLiteral("partnerShareSave"));
        QTRY_COMPARE(route(), QStringLiteral("/partners"));
        const QString ben = QString::number(m_benId);
        // The reload comes after both saves, so once it is in the log the two POSTs are there as
        // well. Only the first two entries are compared, which leaves room for the reload behind
        // them.
        QTRY_VERIFY(partnerRequests().contains(QStringLiteral("GET /partners")));
        QCOMPARE(partnerRequests().mid(0, 2), (QStringList{"POST /partners/" + ben + "/albums", "POST /partners/" + ben + "/files"}));
        const StandinPartnerRelation* relation = m_server.state<StandinPartnersStore>().find(m_adaId, m_benId);
        QVERIFY(relation);
        QCOMPARE(relation->albumIds, (QList<qint64>{m_tripId}));
        // List comparison minds the order, so the files must be stored in the order they were
        // tapped: file 0, then the one from the later page.
        QCOMPARE(relation->mediaIds, (QList<qint64>{mediaOf(m_adaId, 0), secondId}));
        QTRY_COMPARE(textIn(sharingCard(), QStringLiteral("partnerShared")), QStringLiteral("1 ALBUM"));

        // An album shared at load: deselecting it asks first; Cancel keeps it; Back leaves unsaved.
        clickNamed(QStringLiteral("partnerSharingCard"));
        QTRY_COMPARE(route(), QStringLiteral("/partner-share-editor"));
        QTRY_VERIFY(find(QStringLiteral("partnerShareAlbums")));
        tripRow = nullptr;
        // Each retry searches the rows afresh and sets `tripRow` again, and it passes only once
        // the row is marked as selected, which needs the loaded shares.
        QTRY_VERIFY(([&] {
            for (QQuickItem* row : all(QStringLiteral("partnerShareAlbumRow")))
                if (textIn(row, QStringLiteral("partnerShareAlbumName")) == QStringLiteral("Trip"))
                    tripRow = row;
            return tripRow && tripRow->property("selected").toBool();
        }()));
        QCOMPARE(textOf(find(QStringLiteral("partnerShareCounts"))), QStringLiteral("1 ALBUM · 2 PHOTOS"));
        click(tripRow);
        QTRY_VERIFY(dialogButton(QStringLiteral("Close access")));
        shoot(QStringLiteral("partner_editor_album_confirm"));
        click(dialogButton(QStringLiteral("Cancel")));
        QTRY_VERIFY(!dialogButton(QStringLiteral("Cancel")));
        // Cancel must leave the row selected and the editor without an unsaved mark, as if it had
        // not been touched.
        QVERIFY(tripRow->property("selected").toBool());
        QVERIFY(!find(QStringLiteral("partnerShareUnsaved")));
        clickNamed(QStringLiteral("partnerShareBack"));
        QTRY_COMPARE(route(), QStringLiteral("/partners"));

        // Closing access asks (a tap outside does not answer), then the card goes with a notice.
        clickNamed(QStringLiteral("partnerCloseAccess"));
        QTRY_VERIFY(dialogButton(QStringLiteral("Close")));
        // The lower left corner lies outside the dialog. The 300 ms after it give a dialog that
        // did react time to close, so the check that follows means something.
        QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(8, window()->height() - 8));
        QTest::qWait(300);
        QVERIFY(dialogButton(QStringLiteral("Close")));
        click(dialogButton(QStringLiteral("Close")));
        QTRY_COMPARE(notice(), QStringLiteral("Access closed"));
        QTRY_VERIFY(!sharingCard());
        QVERIFY(!m_server.state<StandinPartnersStore>().find(m_adaId, m_benId));
    }

    void feedRoad() {
        StandinAuthStore& auth = m_server.state<StandinAuthStore>();
        const qint64 demoId = auth.byEmail(kDemo)->id;
        const qint64 miraId = auth.byEmail(QStringLiteral("mira@quillane.test"))->id;
        // The newcomer opens nothing to the demo account (yet).
        const qint64 newcomerId = auth.byEmail(QStringLiteral("newcomer@quillane.test"))->id;
        // The first account is the one that shares. The demo account gets a second, empty card
        // from this, which the empty feed below needs, and it must be stored before startApp so
        // that the first load brings it.
        m_server.state<StandinPartnersStore>().add(newcomerId, demoId);
        startApp(demoId, kDemo);
        openPartnersFromProfile();
        // The seed: Mira shares with the demo account, which shares with the newcomer.
        QTRY_COMPARE(all(QStringLiteral("partnerReceivingCard")).size(), 2);
        QVERIFY(sharingCard());
        QCOMPARE(textOf(find(QStringLiteral("partnersReceivingHeader"))), QStringLiteral("SHARED WITH ME"));
        QCOMPARE(textIn(find(QStringLiteral("partnerReceivingCard")), QStringLiteral("partnerName")),
                 QStringLiteral("Mira Holt"));
        QCOMPARE(textIn(find(QStringLiteral("partnerReceivingCard")), QStringLiteral("partnerShared")),
                 QStringLiteral("1 ALBUM"));
        QCOMPARE(textIn(find(QStringLiteral("partnerReceivingCard")), QStringLiteral("partnerAvatarLetter")),
                 QStringLiteral("M"));
        QCOMPARE(textIn(sharingCard(), QStringLiteral("partnerName")), QStringLiteral("newcomer"));
        // What others share with the user stands above what the user shares.
        QVERIFY(find(QStringLiteral("partnersReceivingHeader"))->mapToScene({0, 0}).y() <
                find(QStringLiteral("partnersSharingHeader"))->mapToScene({0, 0}).y());
        QCOMPARE(textIn(all(QStringLiteral("partnerReceivingCard")).at(1), QStringLiteral("partnerShared")),
                 QStringLiteral("NOTHING SHARED"));
        shootBothThemes(QStringLiteral("partners_both_sections"));

        // A feed with nothing in it says so and asks for no second page.
        const QString emptyPath = QStringLiteral("/partners/%1/gallery").arg(newcomerId);
        click(all(QStringLiteral("partnerReceivingCard")).at(1));
        QTRY_COMPARE(route(), QStringLiteral("/partner-gallery"));
        QTRY_VERIFY(find(QStringLiteral("partnerGalleryEmpty")));
        QCOMPARE(textOf(find(QStringLiteral("partnerGalleryEmpty"))), QStringLiteral("No results found."));
        // No clearing is needed here: the path holds the newcomer's id, and this is the first time
        // that feed is opened.
        QCOMPARE(galleryPages(emptyPath), 1);
        clickNamed(QStringLiteral("partnerGalleryBack"));
        QTRY_COMPARE(route(), QStringLiteral("/partners"));
        QVERIFY(pagesAtRest(window()));

        const QString feedPath = QStringLiteral("/partners/%1/gallery").arg(miraId);
        m_server.clearRequests();
        clickNamed(QStringLiteral("partnerReceivingCard"));
        QTRY_COMPARE(route(), QStringLiteral("/partner-gallery"));
        QQuickItem* list = nullptr;
        QTRY_VERIFY((list = find(QStringLiteral("partnerGalleryList"))) != nullptr);
        QCOMPARE(textOf(find(QStringLiteral("partnerGalleryTitle"))), QStringLiteral("Mira Holt"));
        QCOMPARE(galleryPages(feedPath), 1);
        // The whole body is compared, so a missing key or an extra one fails as well as a wrong
        // value.
        QCOMPARE(QJsonDocument::fromJson(m_server.requestsTo(feedPath).first().body).object(),
                 (QJsonObject{{"page", 1}, {"per_page", 100}, {"type", 0}}));

        // The column rule follows the window: 1400 px hold 8 tiles a row, 700 px 4.
        window()->resize(1400, 900);
        QTRY_COMPARE(list->property("columns").toInt(), 8);
        shoot(QStringLiteral("partner_feed_1400"));
        window()->resize(700, 900);
        QTRY_COMPARE(list->property("columns").toInt(), 4);
        shoot(QStringLiteral("partner_feed_700"));

        // Scrolling to the end asks for the next hundred.
        QQuickItem* view = find(QStringLiteral("partnerMediaList"));
        QVERIFY(wheelUntil(view, [&] { return galleryPages(feedPath) >= 2; }));
        QCOMPARE(QJsonDocument::fromJson(m_server.requestsTo(feedPath).at(1).body).object(),
                 (QJsonObject{{"page", 2}, {"per_page", 100}, {"type", 0}}));
        auto* bloc = find(QStringLiteral("partnerGalleryPage"))->property("bloc").value<PartnerGalleryBloc*>();
        QVERIFY(bloc);
        // A page that was asked for may not have arrived yet. Without this wait the log could
        // count two pages while the bloc still stands at the first, and the comparison below would
        // fail by chance.
        QTRY_VERIFY(!bloc->nextPageLoading());
        // A fast scroll under load may have reached a third page: each page once, in order.
        QVERIFY(pagesAskedInOrder(feedPath, 100));
        QCOMPARE(bloc->state().paging->current, galleryPages(feedPath));

        // A tile opens the viewer over its day, read-only: no actions in either layout.
        const auto any = [](qint64) { return true; };
        QQuickItem* tile = foundAtRest([&] { return tileInView(view, any); });
        QVERIFY(tile);
        // Noted before the click, to check that the viewer opens on the tapped file and not just
        // somewhere in the day.
        const qint64 tapped = qint64(tile->property("file").toMap().value("id").toDouble());
        click(tile);
        QQuickItem* viewer = nullptr;
        QTRY_VERIFY((viewer = find(QStringLiteral("mediaViewerPage"))) != nullptr);
        auto* session = viewer->property("session").value<MediaViewerSession*>();
        QVERIFY(session);
        QVERIFY(session->bloc()->state().readOnly);
        QCOMPARE(session->current().value("id").toLongLong(), tapped);
        // The original must be fetched through the partner's path, with Mira's id in it, because
        // the file is not in the demo account's own library.
        QVERIFY(session->current().value("fileUrl").toString().endsWith(
            QStringLiteral("/partners/%1/original/%2").arg(miraId).arg(tapped)));
        window()->resize(1400, 900);
        QVERIFY(pagesAtRest(window()));
        shoot(QStringLiteral("partner_viewer_fullscreen"));
        session->toggleFullscreen();
        QTRY_VERIFY(find(QStringLiteral("viewerWindowed")));
        QTest::qWait(300);
        // Looks for any visible item with this prefix rather than for known names, so an action
        // added later under the prefix is caught too.
        for (QQuickItem* item : QuickItems::visibleIn(window()))
            QVERIFY2(!item->objectName().startsWith(QLatin1String("viewerAction")), qPrintable(item->objectName()));
        // The item names cover what is drawn; this asks the session itself, whose row of actions
        // must be empty too.
        QVERIFY(session->windowedBar(Qt::yellow, 1400, 900).value("row").toList().isEmpty());
        shoot(QStringLiteral("partner_viewer_windowed"));
    }

    // Return pressed again while the add request runs (the field stays editable) sends nothing more.
    void returnTwiceSendsOneRequest() {
        StandinAuthStore& auth = m_server.state<StandinAuthStore>();
        const QString cyEmail = QStringLiteral("cy@quillane.test");
        // The account is made only if it is missing, so the test does not depend on what ran
        // before it.
        if (!auth.byEmail(cyEmail))
            auth.addAccount(QStringLiteral("Cy"), cyEmail, QStringLiteral("Secret#56")).language = QStringLiteral("en");
        startApp(m_adaId, kAda);
        openPartnersFromProfile();
        clickNamed(QStringLiteral("partnersAddButton"));
        QTRY_VERIFY(find(QStringLiteral("addPartnerSheetBody")));
        typeInto(QStringLiteral("addPartnerEmail"), cyEmail);
        m_server.clearRequests();
        // The next POST to this path is held for 800 ms, which leaves time to press Return again
        // while it runs. The GET that reloads the list is not delayed.
        m_server.setFault(QStringLiteral("/partners"), StandinFault{.delayMs = 800, .times = 1, .method = "POST"});
        QTest::keyClick(window(), Qt::Key_Return);
        // The further keys are sent only once the sheet shows that it is submitting; earlier they
        // would not test a second press during a running request.
        QTRY_VERIFY(find(QStringLiteral("addPartnerSubmitting")));
        QTest::keyClick(window(), Qt::Key_Return);
        // Return is the main key and Enter the one on the number pad; both must be ignored while
        // the request runs.
        QTest::keyClick(window(), Qt::Key_Enter);
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("addPartnerSheetBody")), 10000);
        QTRY_VERIFY(find(QStringLiteral("partnerSharingCard")));
        QTest::qWait(300); // a second request, had one gone, would have arrived by now
        int adds = 0;
        // The reload of the list goes to the same path as a GET, so only the POSTs are counted.
        for (const StandinRequest& r : m_server.requestsTo(QStringLiteral("/partners")))
            adds += r.method == "POST";
        QCOMPARE(adds, 1);
        QVERIFY(m_server.state<StandinPartnersStore>().find(m_adaId, auth.byEmail(cyEmail)->id));
    }
};

// Creates the application object and runs the slots. The moc file is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestPartnersUi)
#include "tst_partners_ui.moc"
