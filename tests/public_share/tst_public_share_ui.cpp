// The public link viewer on the main road under a display: the whole application against the demo
// library of the stand-in, signed in as the demo account. The Links section's card menu opens the
// protected album link (the gate, a wrong password, the right one with its trailing blank, the grid,
// a photo and a video in the read-only viewer) and the file link; the revoked, expired and empty
// links, a rate limit and a server error end on their pages. Across the run the session stays, no
// request under "/public/" (the link, its thumbnails, originals and video) carries the token, and
// neither the log nor the file cache keeps the password. With QUILLANE_SHOTS_DIR
// set it saves a picture of each state there.
#include "async_test.h"
#include "pages_at_rest.h"
#include "quick_items.h"
#include "test_platform.h"
#include "window_shot.h"

#include "app_entry.h"
#include "core/config/app_environment.h"
#include "core/cache/kt_cache_manager.h"
#include "core/design/theme_settings.h"
#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "domain/shares/share_entities.h"
#include "presentation/home/home_destinations.h"
#include "presentation/home/home_menu_bloc.h"
#include "presentation/media_viewer/media_viewer_session.h"
#include "presentation/navigation/navigation_service.h"
#include "presentation/public_share/public_share_cubit.h"
#include "standin_albums.h"
#include "standin_auth.h"
#include "standin_media_store.h"
#include "standin_public_share.h"
#include "standin_server.h"
#include "standin_shares.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
// Milliseconds, the upper limit for waits on network and page changes; a wait ends as soon as its
// condition holds.
constexpr int kWait = 30000;
// The blank at the end is part of the password and must match the seeded link, which the first
// test checks before using it.
const QString kPassword = QStringLiteral("harbour lights ");

// Every line any part of the application writes.
QStringList* g_messages = nullptr;
QtMessageHandler g_shown = nullptr;
// Keeps each message and passes on to the earlier handler all but the debug ones, so the request
// log can be searched without flooding the output.
void keepMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (g_messages)
        g_messages->append(message);
    if (type != QtDebugMsg && g_shown)
        g_shown(type, context, message);
}

// Stands in for the snackbar service and collects the texts; the last test expects the list to be
// empty, so a notice raised during the run comes to light there.
class RecordingNotices : public ISnackbarService {
public:
    void showSnackbar(const QString& message) override { shown.append(message); }
    QStringList shown;
};
} // namespace

// The test functions share one server, one window and one message list, and Qt Test runs them in
// the order of declaration. The first sets m_protectedLink, which the last one reads when it looks
// back over the whole run, so new tests belong before that one and must leave the Links section
// showing.
class TestPublicShareUi : public QObject {
    Q_OBJECT
    StandinServer m_server;
    StandinAccount* m_demo = nullptr;
    QStringList m_messages;
    std::unique_ptr<TestPlatform> m_platform;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::shared_ptr<RecordingNotices> m_notices = std::make_shared<RecordingNotices>();
    QString m_token;
    QString m_protectedLink;

    // Null before the engine has loaded its root object and again once the engine is gone.
    QQuickWindow* window() const {
        return m_engine && !m_engine->rootObjects().isEmpty()
                   ? qobject_cast<QQuickWindow*>(m_engine->rootObjects().first())
                   : nullptr;
    }
    QQuickItem* find(const QString& name) { return QuickItems::named(window(), name); }
    // Looks at visible items only, so a tile or card that exists but is hidden is not returned.
    QList<QQuickItem*> findAll(const QString& name) {
        QList<QQuickItem*> out;
        for (QQuickItem* item : QuickItems::visibleIn(window()))
            if (item->objectName() == name)
                out.append(item);
        return out;
    }
    QString textOf(QQuickItem* item) const { return item ? item->property("text").toString() : QString(); }
    // The centre is worked out after the pages and the item have come to rest; a point taken from
    // an item still sliding in would miss it. The click goes to the window, so whatever lies on
    // top there receives it.
    void click(QQuickItem* item) {
        QVERIFY(item);
        QVERIFY(pagesAtRest(window()));
        QVERIFY(itemAtRest(item));
        const QPointF p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, p.toPoint());
    }
    // Sends one key click per character and converts it to Latin-1, so it suits the plain texts
    // used here and not characters beyond that set.
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }
    // The leading "::" reaches the free function of the same name, which this member would
    // otherwise hide.
    void shoot(const QString& name) { ::shoot(window(), name + QStringLiteral(".png"), 450); }
    void shootBothThemes(const QString& name) { ::shootBothThemes(m_engine.get(), window(), name, 450); }
    // Looked up through the page on each call and never stored, because each visit to a link may
    // bring another page and cubit. Null while no public link page is found.
    PublicShareCubit* cubit() {
        QQuickItem* page = find(QStringLiteral("publicSharePage"));
        return page ? page->property("cubit").value<PublicShareCubit*>() : nullptr;
    }
    // An empty text when there is no page, which is also different from "loading"; the waits
    // therefore test cubit() first.
    QString status() { return cubit() ? cubit()->statusName() : QString(); }
    // Hands the card's share property to the caller's test and returns the first visible match, or
    // null.
    QQuickItem* card(const std::function<bool(const QVariant&)>& which) {
        for (QQuickItem* item : findAll(QStringLiteral("shareCard")))
            if (which(item->property("share")))
                return item;
        return nullptr;
    }
    // Opens a link of the Links section through its card menu.
    void openFromLinks(const QString& publicId) {
        QQuickItem* shown = nullptr;
        // The assignment inside the condition repeats until the card is there, so the section may
        // still be filling when this is called.
        QTRY_VERIFY_WITH_TIMEOUT((shown = card([&](const QVariant& s) { return s.value<ShareEntity>().publicId == publicId; })),
                                 kWait);
        click(QuickItems::named(shown, QStringLiteral("shareCardMore")));
        QTRY_VERIFY(find(QStringLiteral("shareMenu_open")));
        click(find(QStringLiteral("shareMenu_open")));
        // Ends at the gate, on the loaded grid or on the error page alike; the caller checks which
        // one it got.
        QTRY_VERIFY_WITH_TIMEOUT(cubit() && status() != u"loading", kWait);
        QVERIFY(pagesAtRest(window()));
    }
    // Opens a link as the card menu does, for links the section does not list.
    void push(const QString& publicId, const QString& title = QString()) {
        // Goes through the navigation service with the id and title as arguments, so no card is
        // needed; an empty title leaves the page to choose its own heading.
        sl().get<INavigationService>()->openOnTop(QStringLiteral("/public-share"),
                                                  QVariantMap{{QStringLiteral("publicId"), publicId},
                                                              {QStringLiteral("title"), title}});
        QTRY_VERIFY_WITH_TIMEOUT(cubit() && status() != u"loading", kWait);
        QVERIFY(pagesAtRest(window()));
    }
    // Back as a user goes back: the grid's and the error page's back button, else (the gate) Escape.
    void leavePage() {
        QQuickItem* back = find(QStringLiteral("publicShareBack"));
        QQuickItem* error = find(QStringLiteral("publicShareError"));
        // The error page's back button is found by its type, as a descendant of the error item.
        // Only the start of the class name is compared, because QML adds a generated ending to the
        // names of its types.
        for (QQuickItem* item : QuickItems::visibleIn(window()))
            if (!back && error && error->isAncestorOf(item) &&
                QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("BorderedBackButton")))
                back = item;
        if (back)
            click(back);
        else
            QTest::keyClick(window(), Qt::Key_Escape);
        // Waits until the page is gone, so the next test cannot pick up the cubit of this one.
        QTRY_VERIFY(!find(QStringLiteral("publicSharePage")));
        QVERIFY(pagesAtRest(window()));
    }
    // Picks a link in the demo account's personal space by type and password. The last condition
    // asks albums to have no expiry and other types to have one: for "file", "!expiresAt" must be
    // false, so a file link without an expiry is passed over. The result points into the store's
    // own list, or is null when nothing fits.
    const StandinShare* seededLink(const QString& type, bool withPassword) {
        const qint64 personal = m_server.state<StandinMediaStore>().personalSpace(m_demo->id);
        for (const StandinShare& s : m_server.state<StandinSharesStore>().shares)
            if (s.space == personal && s.targetType == type && s.hasPassword() == withPassword && !s.expiresAt == (type == u"album"))
                return &s;
        return nullptr;
    }

private slots:
    void initTestCase() {
        g_messages = &m_messages;
        // The request log and every other line of the application, kept to be searched.
        QLoggingCategory::setFilterRules(QStringLiteral("quillane.*.debug=true"));
        // Installed before the application starts, so that its first lines are kept as well; the
        // earlier handler is remembered for passing messages on.
        g_shown = qInstallMessageHandler(keepMessage);
        registerAllStandinRoutes(m_server);
        QVERIFY(m_server.start(0));
        m_server.seed();
        m_demo = m_server.state<StandinAuthStore>().byEmail(QStringLiteral("demo@quillane.test"));
        QVERIFY(m_demo);
        // Has to come before the startup below, so that the application talks to this server from
        // its first request.
        ApiSettings::overrideBaseUrlForTesting(m_server.baseUrl());

        m_platform = std::make_unique<TestPlatform>();
        m_platform->completeOnboarding();
        m_platform->markTutorialSeen();
        // Fixes the starting theme, so the pictures do not depend on a default.
        m_platform->preferences->values.insert(QStringLiteral("appearance_theme_id"), QStringLiteral("light"));
        m_token = m_server.state<StandinAuthStore>().issueToken(m_demo->id);
        // Stored ahead of the startup, so the application finds a session and opens on the home
        // page instead of the sign-in page.
        m_platform->storeToken(m_token);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        const PlatformRegistry registry = m_platform->registry();
        await(Quillane::startup(*m_engine, registry));
        QVERIFY(window());
        window()->resize(1440, 900);
        QTRY_VERIFY(window()->isExposed());
        QQuickItem* content = nullptr;
        // The window appears before the home menu is ready; the click on the navigation item
        // further down needs the menu initialised.
        QTRY_VERIFY_WITH_TIMEOUT((content = find(QStringLiteral("homeContentView"))) &&
                                     content->property("menu").value<HomeMenuBloc*>() &&
                                     content->property("menu").value<HomeMenuBloc*>()->initialized(),
                                 kWait);
        QVERIFY(pagesAtRest(window()));
        // Registered once the application is up, so later lookups of the service get the recorder.
        sl().registerSingleton<ISnackbarService>(m_notices);
        click(find(QStringLiteral("navItem_%1").arg(sectionNumber(BottomNavTabType::shares))));
        QTRY_VERIFY_WITH_TIMEOUT(!findAll(QStringLiteral("shareCard")).isEmpty(), kWait);
    }
    // The engine goes first, since its pages use services from the locator that is reset next. The
    // message list is let go last, so lines written while shutting down still have a place.
    void cleanupTestCase() {
        m_engine.reset();
        sl().reset();
        qInstallMessageHandler(nullptr);
        g_messages = nullptr;
    }

    void theProtectedAlbumLink() {
        const StandinShare* link = seededLink(QStringLiteral("album"), true);
        QVERIFY(link);
        // Guards the constant the other steps and the final search rely on: with a different seed,
        // looking for traces of this text would prove nothing.
        QCOMPARE(link->password, kPassword);
        m_protectedLink = link->publicId;
        // The album holds videos too: the newest of the library.
        auto& media = m_server.state<StandinMediaStore>();
        int videos = 0;
        // The increment sits last in the condition, so it runs only for a usable video while fewer
        // than two are taken, and its result is never zero. At most two videos are added, and the
        // variable ends as their number.
        for (const StandinMediaRecord& r : media.space(media.personalSpace(m_demo->id)))
            if (r.video && !r.trashed() && !r.hidden && videos < 2 && ++videos)
                media.addToAlbum(link->targetId, r.id);
        openFromLinks(link->publicId);
        QCOMPARE(status(), QStringLiteral("gate"));
        // The first refusal came without any password typed, so the gate must not call it a wrong
        // one.
        QVERIFY(!find(QStringLiteral("publicShareWrongPassword")));
        QCOMPARE(textOf(find(QStringLiteral("publicShareGateTitle"))), QStringLiteral("Protected"));
        QCOMPARE(textOf(find(QStringLiteral("publicShareFooter"))), QStringLiteral("QUILLANE · VIEW ONLY"));
        QCOMPARE(textOf(find(QStringLiteral("publicShareBrandLine"))), QStringLiteral("QUILLANE"));
        shootBothThemes(QStringLiteral("public_share_gate"));

        // Without the trailing blank, sent with Return: wrong, and the text stays.
        QQuickItem* field = find(QStringLiteral("publicSharePasswordField"));
        click(field);
        // Types "harbour lights" without its blank: if any layer between the field and the server
        // trimmed the password, this step could not tell right from wrong.
        type(kPassword.trimmed());
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("publicShareWrongPassword")), kWait);
        QCOMPARE(status(), QStringLiteral("gate"));
        // The text has to stay in the field, since the next step only adds the missing blank to
        // it.
        QCOMPARE(field->property("text").toString(), kPassword.trimmed());
        shootBothThemes(QStringLiteral("public_share_gate_wrong"));

        // With it, by "Open": the grid.
        click(field);
        // The click may put the cursor in the middle of the text; End moves it behind the last
        // letter, so that the blank lands there and completes the password.
        QTest::keyClick(window(), Qt::Key_End);
        type(QStringLiteral(" "));
        click(find(QStringLiteral("publicShareOpenButton")));
        QTRY_VERIFY_WITH_TIMEOUT(status() == u"loaded", kWait);
        QTRY_VERIFY(find(QStringLiteral("publicShareGrid")));
        QVERIFY(pagesAtRest(window()));
        // The number of photos depends on the seed and is taken from the cubit, while the number
        // of videos must equal what was added above.
        const int photos = cubit()->photoCount();
        QCOMPARE(cubit()->videoCount(), videos);
        QVERIFY(photos > 0);
        // With 12 photos and 2 videos the line reads "12 PHOTOS · 2 VIDEOS · VIEW ONLY"; one photo
        // loses the S, and with no videos that part is left out.
        QStringList counts{QStringLiteral("%1 PHOTO%2").arg(photos).arg(photos == 1 ? "" : "S")};
        if (videos > 0)
            counts << QStringLiteral("%1 VIDEO%2").arg(videos).arg(videos == 1 ? "" : "S");
        counts << QStringLiteral("VIEW ONLY");
        QCOMPARE(textOf(find(QStringLiteral("publicShareSubtitle"))), counts.join(QStringLiteral(" · ")));
        QCOMPARE(textOf(find(QStringLiteral("publicShareBrandLine"))), QStringLiteral("QUILLANE · PUBLIC ACCESS"));
        const QString albumName = m_server.state<StandinAlbumsStore>().byId(link->targetId)->name;
        QCOMPARE(textOf(find(QStringLiteral("publicShareTitle"))), albumName);
        // Three tiles are needed at least, since the tile at index "videos", which can be 2, is
        // clicked next.
        QTRY_VERIFY_WITH_TIMEOUT(findAll(QStringLiteral("publicShareTile")).size() >= 3, kWait);
        QTest::qWait(1500); // the thumbnails come in
        shootBothThemes(QStringLiteral("public_share_grid"));

        // A photo's tile: the viewer over every item at that one, with no actions in either layout.
        const QList<QQuickItem*> tiles = findAll(QStringLiteral("publicShareTile"));
        // Videos come first in the grid, so with two of them at indexes 0 and 1 the tile at index
        // 2 is the first photo. The viewer must open at that same index.
        click(tiles.at(videos));
        QQuickItem* viewer = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((viewer = find(QStringLiteral("mediaViewerPage"))), kWait);
        auto* session = viewer->property("session").value<MediaViewerSession*>();
        QVERIFY(session);
        QCOMPARE(session->count(), photos + videos);
        QCOMPARE(session->currentIndex(), videos);
        QVERIFY(pagesAtRest(window()));
        // Checks by name: any visible item starting with "viewerAction_" other than slideshow and
        // info fails. It is called once per layout, because the two may show different buttons.
        const auto noItemActions = [&] {
            for (QQuickItem* item : QuickItems::visibleIn(window()))
                QVERIFY2(!item->objectName().startsWith(QLatin1String("viewerAction_")) ||
                             item->objectName() == u"viewerAction_slideshow" || item->objectName() == u"viewerAction_info",
                         qPrintable(item->objectName()));
        };
        noItemActions();
        QTest::qWait(1000);
        shoot(QStringLiteral("public_share_viewer_fullscreen"));
        // A double click: the windowed layout, with an empty bar.
        QQuickItem* content = find(QStringLiteral("viewerFullscreen"));
        QVERIFY(content);
        QTest::mouseDClick(window(), Qt::LeftButton, {}, content->mapToScene(QPointF(content->width() / 2, content->height() / 2)).toPoint());
        QQuickItem* back = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((back = find(QStringLiteral("viewerBack"))) && back->isVisible(), kWait);
        QVERIFY(!find(QStringLiteral("viewerTopActions")));
        noItemActions();
        shoot(QStringLiteral("public_share_viewer_windowed"));
        click(back);
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("mediaViewerPage")), kWait);
        QVERIFY(pagesAtRest(window()));

        // A video's tile: its player fetches the original as a visitor would, password and all.
        const qint64 video = cubit()->files()->files().at(0)->id;
        QVERIFY(cubit()->files()->files().at(0)->isVideo());
        // The path alone, without the query; the pw is read from the recorded request afterwards.
        const QString original =
            QStringLiteral("/public/media/%1/%2/original").arg(link->publicId).arg(video);
        click(findAll(QStringLiteral("publicShareTile")).at(0));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("mediaViewerPage")), kWait);
        // An open viewer does not yet mean that the player has asked for its file, so the request
        // is waited for separately.
        QTRY_VERIFY_WITH_TIMEOUT(!m_server.requestsTo(original).isEmpty(), kWait);
        // Compared fully decoded, which brings the encoded blanks back, the trailing one included.
        QCOMPARE(m_server.requestsTo(original).first().query.queryItemValue(QStringLiteral("pw"),
                                                                            QUrl::FullyDecoded),
                 kPassword);
        QTest::qWait(1000);
        shoot(QStringLiteral("public_share_viewer_video"));
        // Its own controls come up under the pointer; their fullscreen button leaves the viewer.
        QQuickItem* leave = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The horizontal position follows the clock between 700 and 739, so repeated polls
                // bring real movement; a pointer sent to the same spot might not count as a move
                // and the controls could stay hidden.
                QTest::mouseMove(window(), QPoint(700 + int(QDateTime::currentMSecsSinceEpoch() % 40), 450));
                QQuickItem* layer = find(QStringLiteral("videoControlsLayer"));
                // The button is taken only when the layer has practically finished fading in, so
                // the click does not hit controls that are still half transparent.
                leave = layer && layer->opacity() > 0.99
                            ? QuickItems::named(layer, QStringLiteral("videoFullscreenButton"))
                            : nullptr;
                return leave != nullptr;
            },
            kWait));
        click(leave);
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("mediaViewerPage")), kWait);
        QVERIFY(pagesAtRest(window()));
        leavePage();
    }

    // The counterpart of the gate: a link without a password must arrive at "loaded" with nothing
    // to type, and a single photo gives the singular "1 PHOTO".
    void theFileLinkOpensOnItsGrid() {
        const StandinShare* link = seededLink(QStringLiteral("file"), false);
        QVERIFY(link);
        openFromLinks(link->publicId);
        QCOMPARE(status(), QStringLiteral("loaded"));
        QCOMPARE(cubit()->files()->count(), 1);
        QCOMPARE(textOf(find(QStringLiteral("publicShareSubtitle"))), QStringLiteral("1 PHOTO · VIEW ONLY"));
        leavePage();
    }

    void linksThatEndOnAnErrorPage_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("text");
        QTest::newRow("expired") << "expired" << 0 << "This link is unavailable or expired";
        // Shares its text with the expired row on purpose: the page does not tell the visitor
        // which of the two happened.
        QTest::newRow("revoked") << "revoked" << 0 << "This link is unavailable or expired";
        QTest::newRow("rate limited") << "file" << 429 << "Too many requests. Try again later.";
        QTest::newRow("server error") << "file" << 500 << "Couldn't load";
    }
    void linksThatEndOnAnErrorPage() {
        QFETCH(QString, which);
        QFETCH(int, fault);
        QFETCH(QString, text);
        const auto& seed = m_server.state<StandinPublicShareSeed>();
        // The seed records the ids of the expired and the revoked link; the other rows borrow the
        // working file link and let a scripted answer fail it.
        const QString publicId = which == u"expired" ? seed.expiredPublicId
                                 : which == u"revoked" ? seed.revokedPublicId
                                                       : seededLink(QStringLiteral("file"), false)->publicId;
        if (fault) {
            StandinFault scripted;
            scripted.status = fault;
            // Both scripted rows send the same error code, yet the 500 must read "Couldn't load",
            // so the text has to follow the HTTP status and not this body.
            scripted.body = R"({"error_code":"RATE_LIMITED"})";
            // Used up by a single fetch, so the file link works normally again for whatever comes
            // next.
            scripted.times = 1;
            m_server.setFault(QStringLiteral("/public/share/") + publicId, scripted);
        }
        // The revoked link has no card in the section and is opened directly; the expired one is
        // still listed and goes through its menu.
        if (which == u"revoked")
            push(publicId, QStringLiteral("Gone"));
        else
            openFromLinks(publicId);
        QCOMPARE(status(), QStringLiteral("error"));
        QCOMPARE(textOf(find(QStringLiteral("publicShareErrorText"))), text);
        if (which == u"expired")
            shoot(QStringLiteral("public_share_not_found"));
        leavePage();
    }

    void anEmptyLink() {
        // The album is created here and gets no media, so the link is valid but its list of items
        // is empty.
        StandinAlbum& album = m_server.state<StandinAlbumsStore>().addPersonal(m_demo->id, QStringLiteral("Nothing yet"));
        StandinShare share;
        share.space = m_server.state<StandinMediaStore>().personalSpace(m_demo->id);
        share.ownerId = m_demo->id;
        share.targetType = QStringLiteral("album");
        share.targetId = album.id;
        const QString publicId = m_server.state<StandinSharesStore>().add(share).publicId;
        // The share was put straight into the store, behind the application's back, so it is
        // opened directly; no title is given, which is why "Shared" is expected as the heading.
        push(publicId);
        QCOMPARE(status(), QStringLiteral("loaded"));
        QCOMPARE(textOf(find(QStringLiteral("publicShareTitle"))), QStringLiteral("Shared"));
        QCOMPARE(textOf(find(QStringLiteral("publicShareEmpty"))), QStringLiteral("Nothing here yet"));
        // With no items there are no counts to show, and the line consists of the download note
        // alone. The share keeps its default download setting here, while the seeded links above
        // read "VIEW ONLY".
        QCOMPARE(textOf(find(QStringLiteral("publicShareSubtitle"))), QStringLiteral("DOWNLOAD ALLOWED"));
        shoot(QStringLiteral("public_share_empty"));
        leavePage();
    }

    // What the whole run left behind.
    void theSessionAndThePasswordStayPrivate() {
        int thumbnails = 0;
        int visits = 0;
        // Covers all requests since the server started, so it has to run after the other tests.
        for (const StandinRequest& r : m_server.requests()) {
            // The link, its thumbnails, its originals and videos: all as a visitor asks for them.
            if (r.path.startsWith(QLatin1String("/public/"))) {
                ++visits;
                QVERIFY2(!r.hasHeader("Authorization"), qPrintable(r.path));
            }
            // The protected link's thumbnails carry its password (the file link's need none).
            if (r.path.startsWith(QStringLiteral("/public/media/") + m_protectedLink + QLatin1Char('/')) &&
                r.path.endsWith(QLatin1String("/thumb"))) {
                ++thumbnails;
                QCOMPARE(r.query.queryItemValue(QStringLiteral("pw"), QUrl::FullyDecoded), kPassword);
            }
        }
        // Three tiles were waited for in the grid, so at least as many thumbnail requests must be
        // on record; otherwise the password check in the loop could have run on nothing.
        QVERIFY(thumbnails >= 3);
        // More public requests than thumbnails means that other kinds, such as the link itself,
        // went through the header check too.
        QVERIFY(visits > thumbnails);
        // Still signed in: the token kept, no sign-in page, no notice.
        QCOMPARE(m_platform->secureStore->entries.value(FakeSecureStore::entryKey(QStringLiteral("kestrine"), QStringLiteral("authToken"))),
                 m_token);
        QVERIFY(!find(QStringLiteral("signinPage")));
        QVERIFY(find(QStringLiteral("homeContentView")));
        QVERIFY2(m_notices->shown.isEmpty(), qPrintable(m_notices->shown.join(u'|')));
        // Neither the log nor the file cache's index holds the password.
        KtCacheManager::instance()->flushIndex();
        QFile index(KtCacheManager::defaultFolder() + QLatin1Char('/') + KtCacheManager::kIndexFileName);
        QVERIFY(index.open(QIODevice::ReadOnly));
        const QByteArray indexText = index.readAll();
        // Shows that public media did get into the cache. Only then does the absence of the
        // password in the index mean anything; the log gets the same kind of check below.
        QVERIFY(indexText.contains("/public/media/"));
        const QString log = m_messages.join(QLatin1Char('\n'));
        QVERIFY(log.contains(QStringLiteral("/public/share/")));
        // The password without its final blank, as typed, percent-encoded and with a plus, so
        // trimmed copies are caught as well.
        for (const char* trace : {"harbour lights", "harbour%20lights", "harbour+lights"}) {
            QVERIFY2(!indexText.contains(trace), trace);
            QVERIFY2(!log.contains(QLatin1String(trace)), trace);
        }
    }
};

// Needs the full application object, since the tests open a window and send it mouse and key
// events.
QTEST_MAIN(TestPublicShareUi)
#include "tst_public_share_ui.moc"
