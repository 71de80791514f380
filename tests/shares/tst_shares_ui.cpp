// Public links on the main road under a display: the whole application against the stand-in,
// signed in. The empty Links section, "Create link", the picker's two tabs, an album chosen, the
// form filled in (a password with blanks, "7 days", downloads off) and sent, the link copied, Done,
// the card's Open and Delete, a family's list by a new state holder, the help tour, the section laid
// out narrow; then the viewer's and the album page's Share. With QUILLANE_SHOTS_DIR set it saves a
// picture of each state there.
#include "async_test.h"
#include "gallery_tiles.h"
#include "pages_at_rest.h"
#include "quick_items.h"
#include "scene_items.h"
#include "test_platform.h"
#include "window_shot.h"

#include "app_entry.h"
#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/services/clock.h"
#include "core/services/snackbar_service.h"
#include "domain/albums/album_entities.h"
#include "presentation/home/home_destinations.h"
#include "presentation/home/home_menu_bloc.h"
#include "presentation/shares/shares_bloc.h"
#include "standin_albums.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_media_store.h"
#include "standin_memories.h"
#include "standin_server.h"
#include "standin_shares.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <functional>

namespace {
// JSON written with single quotes, as the tables read best.
inline QByteArray json(const char* text) {
    // Each apostrophe becomes a double quote, so the text passed in must have none of its own.
    return QByteArray(text).replace('\'', '"');
}
const QString kEmail = QStringLiteral("ada@quillane.test");
// Milliseconds, for waits on the server or on a page being built; the plain QTRY macros give up
// after Qt's five seconds.
constexpr int kWait = 20000;

// Keeps every notice and shows it as the application does.
class RecordingNotices : public ISnackbarService {
public:
    // Takes the service that was registered before, so it must be built before it is registered in
    // that one's place.
    explicit RecordingNotices(std::shared_ptr<ISnackbarService> real)
        : m_real(std::move(real)) {}
    // The text is kept before it is passed on, so two equal notices in a row leave two entries
    // even though the label on screen reads the same.
    void showSnackbar(const QString& message) override {
        shown.append(message);
        m_real->showSnackbar(message);
    }
    QStringList shown;

private:
    std::shared_ptr<ISnackbarService> m_real;
};
} // namespace

// Qt Test runs the private slots in the order they are declared, and they share one server, one
// application and one window. Each test starts from the section, cards and links the one before it
// left, so moving or dropping a slot changes what the next one finds.
class TestSharesUi : public QObject {
    Q_OBJECT
    StandinServer m_server;
    // The ids stay 0 until initTestCase has seeded the server; the tests build their expected
    // requests and item names from them.
    qint64 m_accountId = 0;
    qint64 m_ownFamily = 0;
    qint64 m_albumId = 0;
    std::unique_ptr<TestPlatform> m_platform;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::shared_ptr<FakeClock> m_clock = std::make_shared<FakeClock>();
    std::shared_ptr<RecordingNotices> m_notices;

    // Null before the engine has loaded a root object, or when the first root is not a window.
    QQuickWindow* window() const {
        return m_engine && !m_engine->rootObjects().isEmpty()
                   ? qobject_cast<QQuickWindow*>(m_engine->rootObjects().first())
                   : nullptr;
    }
    // Searches the window afresh at each call. The tests read a null result as "not shown", so the
    // same call serves to wait for an item and to wait until it has gone.
    QQuickItem* find(const QString& name) { return QuickItems::named(window(), name); }
    QList<QQuickItem*> findAll(const QString& name) { return shownItemsNamed(window(), name); }
    // Asks that a "primary" property exists, not that it is true: isValid() also holds for a
    // property set to false. Items that merely carry a label, such as the views chip of a card,
    // can thus be told from buttons.
    QQuickItem* labelled(const QString& label) {
        for (QQuickItem* item : QuickItems::visibleIn(window()))
            if (item->property("label").toString() == label && item->property("primary").isValid())
                return item;
        return nullptr;
    }
    // A missing item reads as an empty text, so a comparison fails with both values printed
    // instead of crashing on null.
    QString textOf(QQuickItem* item) const { return item ? item->property("text").toString() : QString(); }
    // The click point is worked out once from the item's place, so both page and item must have
    // stopped moving first, or the click would land beside it. A failed check leaves only this
    // helper: the calling test goes on to its next line.
    void click(QQuickItem* item) {
        QVERIFY(item);
        QVERIFY(pagesAtRest(window()));
        QVERIFY(itemAtRest(item));
        // The middle of the item in scene coordinates: one placed at (100, 40) and sized 80 by 20
        // is clicked at (140, 50).
        const QPointF p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, p.toPoint());
    }
    // The member hides the free function of the same name, so the leading colons are needed to
    // keep it from calling itself.
    void shoot(const QString& name) { ::shoot(window(), name + QStringLiteral(".png"), 450); }
    void shootBothThemes(const QString& name) { ::shootBothThemes(m_engine.get(), window(), name, 450); }
    // Null until the home content exists, which is why initTestCase tests the pointer before it
    // asks for the state.
    HomeMenuBloc* menu() {
        QQuickItem* content = find(QStringLiteral("homeContentView"));
        return content ? content->property("menu").value<HomeMenuBloc*>() : nullptr;
    }
    // Read from the screen now shown, not cached, because a change of space puts another state
    // holder behind it.
    SharesBloc* bloc() {
        QQuickItem* screen = find(QStringLiteral("sharesScreen"));
        return screen ? screen->property("bloc").value<SharesBloc*>() : nullptr;
    }
    QString notice() { return textOf(find(QStringLiteral("appNoticeText"))); }
    // A null query counts the requests of that method whatever their query; any other value must
    // equal the whole query string. The count runs from the last clearRequests, so tests compare
    // it with a number taken before the step or clear first.
    int requests(const QByteArray& method, const QString& path, const QString& query = QString()) {
        int count = 0;
        for (const StandinRequest& r : m_server.requestsTo(path))
            count += r.method == method && (query.isNull() || r.query.toString() == query);
        return count;
    }
    QList<QQuickItem*> cards() { return findAll(QStringLiteral("shareCard")); }
    // Looks only at rows now shown, so the answer also tells which of the picker's tabs is open.
    QQuickItem* rowTitled(const QString& title) {
        for (QQuickItem* row : findAll(QStringLiteral("sharePickerRow")))
            if (row->property("title").toString() == title)
                return row;
        return nullptr;
    }
    // Waits for the state to leave both "initial" and "loading". A failed load ends the wait as
    // well, so the caller still has to check what is shown.
    void openLinksSection() {
        click(find(QStringLiteral("navItem_%1").arg(sectionNumber(BottomNavTabType::shares))));
        QTRY_VERIFY_WITH_TIMEOUT(bloc() && bloc()->statusName() != u"loading" && bloc()->statusName() != u"initial", kWait);
    }
    // A tile counts once it is loaded and has a width; the result is empty while the gallery is
    // still filling, and callers poll it.
    QList<QQuickItem*> galleryTiles() {
        QList<QQuickItem*> tiles;
        for (QQuickItem* item : QuickItems::visibleIn(window()))
            if (isLoadedGalleryTile(item) && item->width() > 0)
                tiles.append(item);
        return tiles;
    }
    // Matched by id, not by title, so the card is the very album that was seeded.
    QQuickItem* albumCard(qint64 id) {
        for (QQuickItem* item : findAll(QStringLiteral("albumsGridCard")))
            if (item->property("album").value<AlbumEntity>().id == id)
                return item;
        return nullptr;
    }
    // The index must be within the cards now shown, as at() does not allow for one outside;
    // callers wait for the number of cards first. Returns once the menu's Open entry can be found.
    void openCardMenu(int index) {
        click(QuickItems::named(cards().at(index), QStringLiteral("shareCardMore")));
        QTRY_VERIFY(find(QStringLiteral("shareMenu_open")));
    }

private slots:
    // The order matters: routes, then the listening server, then its address, then the seeded
    // data, and only then the application, which signs in and loads from what is already there.
    void initTestCase() {
        registerAllStandinRoutes(m_server);
        QVERIFY(m_server.start(0));
        // Possible only after start, since port 0 lets the system choose and the address contains
        // the result; needed before startup, so that the application's requests go to this server.
        ApiSettings::overrideBaseUrlForTesting(m_server.baseUrl());
        StandinAccount& account =
            m_server.state<StandinAuthStore>().addAccount(QStringLiteral("Ada"), kEmail, QStringLiteral("Secret#12"));
        account.language = QStringLiteral("en");
        m_accountId = account.id;
        auto& families = m_server.state<StandinFamiliesStore>();
        families.seedFor(m_accountId);
        // Of several owned families the last one in the list is kept.
        for (const StandinFamily* family : families.familiesOf(m_accountId))
            if (family->roles.value(m_accountId) == u"owner")
                m_ownFamily = family->id;
        auto& media = m_server.state<StandinMediaStore>();
        const qint64 personal = media.personalSpace(m_accountId);
        media.generate(personal, 60, QDate::currentDate(), 2, 11);
        media.generate(StandinMediaStore::familySpace(m_ownFamily), 20, QDate::currentDate(), 1, 12);
        auto& albums = m_server.state<StandinAlbumsStore>();
        StandinAlbum& walks = albums.addPersonal(m_accountId, QStringLiteral("Harbour walks"));
        m_albumId = walks.id;
        StandinAlbum& kitchen = albums.addPersonal(m_accountId, QStringLiteral("Kitchen"));
        // Deals the first fourteen untrashed records out in turn. The counter has already moved on
        // inside the body, so the first record sees 1 and goes to the walks, the second sees 2 and
        // goes to the kitchen: seven each, the "7 PHOTOS" the tests expect. Trashed records do not
        // use up a turn.
        int i = 0;
        for (const StandinMediaRecord& r : media.space(personal))
            if (!r.trashed() && i++ < 14)
                media.addToAlbum(i % 2 ? walks.id : kitchen.id, r.id);
        standinSeedMemories(m_server, m_accountId);
        // The own family has one link already.
        StandinAlbum& familyAlbum = albums.addFamily(m_ownFamily, QStringLiteral("Harbour House summer"));
        // Takes media that are in no album yet and stops adding at five; the size is asked anew
        // for each record, so it includes those just added.
        for (const StandinMediaRecord& r : media.space(StandinMediaStore::familySpace(m_ownFamily)))
            if (!r.trashed() && media.albumsOf(r.id).isEmpty() && familyAlbum.visibleMedia(media).size() < 5)
                media.addToAlbum(familyAlbum.id, r.id);
        // Lies in the family's space, so the personal list must still come up empty in mainRoad,
        // and this link must be the one left after the deletion there.
        StandinShare familyLink;
        familyLink.space = StandinMediaStore::familySpace(m_ownFamily);
        familyLink.familyId = m_ownFamily;
        familyLink.ownerId = m_accountId;
        familyLink.targetType = QStringLiteral("album");
        familyLink.targetId = familyAlbum.id;
        familyLink.viewCount = 27;
        m_server.state<StandinSharesStore>().add(familyLink);

        m_platform = std::make_unique<TestPlatform>();
        // The token comes from the same server's store, so its requests are accepted and the
        // application starts past the sign-in page.
        m_platform->signIn(m_server.state<StandinAuthStore>().issueToken(m_accountId), kEmail);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        const PlatformRegistry registry = m_platform->registry();
        await(Quillane::startup(*m_engine, registry));
        QVERIFY(window());
        // A wide window; the narrow layout is tried in a window of its own, and this one keeps its
        // size for all tests.
        window()->resize(1440, 900);
        QTRY_VERIFY(window()->isExposed());
        QTRY_VERIFY_WITH_TIMEOUT(menu() && menu()->initialized(), kWait);
        QVERIFY(pagesAtRest(window()));
        // The expiry is reckoned from this clock; the notices are kept.
        m_clock->now = QDateTime::currentMSecsSinceEpoch();
        // Startup has registered the real services by now, so these registrations replace them,
        // and they come before the Links section is first opened.
        sl().registerSingleton<IClock>(m_clock);
        // The real service has to be fetched before the next line replaces it; afterwards the
        // recorder would find itself and pass each notice round in a circle.
        m_notices = std::make_shared<RecordingNotices>(sl().get<ISnackbarService>());
        sl().registerSingleton<ISnackbarService>(m_notices);
    }
    // The engine goes first, so the pages and their state holders are gone before the services
    // they were using.
    void cleanupTestCase() {
        m_engine.reset();
        sl().reset();
    }

    // Ends with the personal list empty and the Links section open, which is where the next test
    // begins.
    void mainRoad() {
        openLinksSection();
        QVERIFY(find(QStringLiteral("sharesEmptyView")));
        QCOMPARE(textOf(find(QStringLiteral("sharesTitle"))), QStringLiteral("Links"));
        QCOMPARE(requests("GET", QStringLiteral("/shares"), QString()), 1);
        // Together with the line above: there was a single request for the list, and it named no
        // family.
        QCOMPARE(requests("GET", QStringLiteral("/shares"), QStringLiteral("")), 1); // no query at all
        shoot(QStringLiteral("shares_empty"));

        // The picker: both lists asked once, whatever the tabs do.
        m_server.clearRequests();
        // The requests were cleared just above, so the counts of one for albums and memories below
        // cover the picker alone, not what the other sections loaded at startup.
        click(find(QStringLiteral("sharesCreateButton")));
        QTRY_VERIFY_WITH_TIMEOUT(rowTitled(QStringLiteral("Harbour walks")), kWait);
        QCOMPARE(textOf(QuickItems::named(rowTitled(QStringLiteral("Harbour walks")), QStringLiteral("shareTargetRowCount"))),
                 QStringLiteral("7 PHOTOS"));
        shoot(QStringLiteral("shares_picker_albums"));
        click(find(QStringLiteral("sharePickerTab_memories")));
        QTRY_VERIFY(rowTitled(QStringLiteral("On this day")));
        QVERIFY(rowTitled(QStringLiteral("Iceland road trip")));
        shoot(QStringLiteral("shares_picker_memories"));
        click(find(QStringLiteral("sharePickerTab_albums")));
        QTRY_VERIFY(rowTitled(QStringLiteral("Harbour walks")));
        QCOMPARE(requests("GET", QStringLiteral("/albums")), 1);
        QCOMPARE(requests("GET", QStringLiteral("/memories")), 1);

        // The album chosen: the sheet for it.
        click(rowTitled(QStringLiteral("Harbour walks")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("shareCreateForm")), kWait);
        // The form can be found before the picker has left, so its going is waited for separately.
        QTRY_VERIFY(!find(QStringLiteral("sharePickerTab_albums")));
        QCOMPARE(textOf(find(QStringLiteral("shareTargetTitle"))), QStringLiteral("Harbour walks"));
        QCOMPARE(textOf(find(QStringLiteral("shareTargetMeta"))), QStringLiteral("ALBUM · 7 PHOTOS"));

        // A password with a blank inside and one at the end, "7 days", downloads off.
        QQuickItem* field = find(QStringLiteral("sharePasswordField"));
        click(field);
        // Typed key by key, so the field's own handling of blanks is tried; setting the text
        // directly would pass it by.
        for (const QChar c : QStringLiteral("sea view "))
            QTest::keyClick(window(), c.toLatin1());
        // A field that trimmed its text would lose the last blank here, and the link would get
        // another password than the one typed.
        QCOMPARE(field->property("text").toString(), QStringLiteral("sea view "));
        click(find(QStringLiteral("shareExpiryChip_1")));
        QTRY_VERIFY(find(QStringLiteral("shareExpiryChip_1"))->property("checked").toBool());
        click(find(QStringLiteral("shareAllowDownloadSwitch")));
        QTRY_VERIFY(!find(QStringLiteral("shareAllowDownloadSwitch"))->property("value").toBool());
        // The custom day's picker, looked at and left: "7 days" stays.
        click(find(QStringLiteral("shareExpiryChip_3")));
        QTRY_VERIFY(find(QStringLiteral("datePickerCancel")));
        shoot(QStringLiteral("shares_form_date_picker"));
        click(find(QStringLiteral("datePickerCancel")));
        QTRY_VERIFY(!find(QStringLiteral("datePickerCancel")));
        QVERIFY(find(QStringLiteral("shareExpiryChip_1"))->property("checked").toBool());
        QVERIFY(!find(QStringLiteral("shareExpiryChip_3"))->property("checked").toBool());
        shoot(QStringLiteral("shares_form"));

        // Create two minutes after the chip was chosen.
        m_clock->advance(120000);
        // The expiry must count from the press, not from the choice of the chip. With the chip
        // chosen at second T, the clock now reads T + 120 and the link must end at T + 604920; a
        // value fixed at the chip would be 120 short. The division drops the milliseconds, as the
        // request carries whole seconds.
        const qint64 pressedAt = m_clock->now / 1000;
        click(find(QStringLiteral("shareCreateButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("shareCreatedView")), kWait);
        // Holds the list requests for this path too; the last entry is the POST as long as nothing
        // asks for the list after it.
        const QList<StandinRequest> posts = m_server.requestsTo(QStringLiteral("/shares"));
        // Compared byte for byte, so the order of the keys and the absence of others count as
        // well. 604800 is 7 × 86400 seconds.
        QCOMPARE(posts.constLast().body,
                 QString::fromUtf8(json("{'target_type':'album','target_id':%1,'password':'sea view ','expires_at':%2,'allow_download':false}"))
                     .arg(m_albumId)
                     .arg(pressedAt + 604800)
                     .toUtf8());
        // A copy of the newest link, which stands last in the store, so it stays valid when the
        // store's list changes.
        const StandinShare made = m_server.state<StandinSharesStore>().shares.constLast();
        const QString url = m_server.baseUrl().toString() + QStringLiteral("/s/") + made.publicId;
        QCOMPARE(textOf(find(QStringLiteral("shareResultUrl"))), url);
        shoot(QStringLiteral("shares_success"));

        // The copy pill: the address on the clipboard, and the notice (again on a second tap).
        m_notices->shown.clear();
        click(find(QStringLiteral("shareCopyButton")));
        QCOMPARE(m_platform->clipboard->text(), url);
        QTRY_COMPARE(notice(), QStringLiteral("Link copied"));
        click(find(QStringLiteral("shareCopyButton")));
        // The label shows the same words after the second tap, so only the recorded list can prove
        // that a second notice came.
        QTRY_COMPARE(m_notices->shown, (QStringList{"Link copied", "Link copied"}));

        // Done: the card first, without asking for the list again.
        const int listsBefore = requests("GET", QStringLiteral("/shares"));
        click(find(QStringLiteral("shareDoneButton")));
        QTRY_VERIFY(!find(QStringLiteral("createShareScroller")));
        QTRY_COMPARE(cards().size(), 1);
        // The new card has to come from the answer to the POST; a reload would raise this count.
        QCOMPARE(requests("GET", QStringLiteral("/shares")), listsBefore);
        QQuickItem* card = cards().constFirst();
        QCOMPARE(textOf(QuickItems::named(card, QStringLiteral("shareCardTitle"))), QStringLiteral("Harbour walks"));
        // The card marks what the form set: a password, and no download chip because downloads
        // were switched off.
        QVERIFY(QuickItems::named(card, QStringLiteral("shareCardPasswordChip")));
        QVERIFY(!QuickItems::named(card, QStringLiteral("shareCardDownloadChip")));
        // The day is formatted in local time, as the card shows it, so the expected text holds in
        // other time zones too.
        QCOMPARE(textOf(QuickItems::named(card, QStringLiteral("shareCardMeta"))),
                 QStringLiteral("ALBUM · UNTIL ") +
                     QDateTime::fromSecsSinceEpoch(pressedAt + 604800).toString(QStringLiteral("dd.MM.yy")));
        QCOMPARE(QuickItems::named(card, QStringLiteral("shareCardViewsChip"))->property("label").toString(),
                 QStringLiteral("0 views"));

        // Open: the public link's page with its public id and title, at its password gate.
        openCardMenu(0);
        shoot(QStringLiteral("shares_card_menu"));
        click(find(QStringLiteral("shareMenu_open")));
        QQuickItem* pushed = nullptr;
        // The macro repeats the expression until it holds, so the assignment inside it looks for
        // the page again at each try and leaves the found item in the variable.
        QTRY_VERIFY_WITH_TIMEOUT((pushed = find(QStringLiteral("publicSharePage"))), kWait);
        QCOMPARE(pushed->property("routeName").toString(), QStringLiteral("/public-share"));
        const QVariantMap argument = pushed->property("argument").toMap();
        QCOMPARE(argument.value(QStringLiteral("publicId")).toString(), made.publicId);
        QCOMPARE(argument.value(QStringLiteral("title")).toString(), QStringLiteral("Harbour walks"));
        // The link has a password, so the page must stop at the gate and not show the album.
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("publicShareGate")), kWait);
        // Escape is sent once and not repeated, so the page has to be settled before it.
        QVERIFY(pagesAtRest(window()));
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!find(QStringLiteral("publicSharePage")));
        QTRY_COMPARE(cards().size(), 1);

        // Delete, confirmed: the card goes with "Link deleted".
        openCardMenu(0);
        click(find(QStringLiteral("shareMenu_revoke")));
        QTRY_VERIFY(labelled(QStringLiteral("Delete")));
        QCOMPARE(textOf(find(QStringLiteral("dialogTitle"))), QStringLiteral("Delete link?"));
        shoot(QStringLiteral("shares_revoke_dialog"));
        click(labelled(QStringLiteral("Delete")));
        QTRY_COMPARE_WITH_TIMEOUT(notice(), QStringLiteral("Link deleted"), kWait);
        QTRY_VERIFY(find(QStringLiteral("sharesEmptyView")));
        // The personal link has left the server's store too, not just the screen.
        QVERIFY(m_server.state<StandinSharesStore>().shares.size() == 1); // the family's own
    }

    void severalCardsAndAFamily() {
        // Links made elsewhere meanwhile: the next visit lists them in the server's order.
        auto& store = m_server.state<StandinSharesStore>();
        auto& media = m_server.state<StandinMediaStore>();
        const qint64 personal = media.personalSpace(m_accountId);
        // The differing fields are filled in before the link goes to the store, since the local
        // object ends with the call.
        const auto add = [&](const char* type, qint64 target, const std::function<void(StandinShare&)>& change) {
            StandinShare link;
            link.space = personal;
            link.ownerId = m_accountId;
            link.targetType = QString::fromLatin1(type);
            link.targetId = target;
            change(link);
            store.add(link);
        };
        add("album", m_albumId, [](StandinShare& l) { l.password = QStringLiteral("pier"); l.viewCount = 14; });
        // Expires 12 × 86400 = 1036800 seconds after the real time, not after the test's clock,
        // which mainRoad moved two minutes on.
        add("file", media.space(personal).first().id, [](StandinShare& l) {
            l.expiresAt = QDateTime::currentSecsSinceEpoch() + 12 * 86400;
            l.allowDownload = false;
            l.viewCount = 1;
        });
        const auto& memories = m_server.state<StandinMemoriesStore>().spaces.value(personal).memories;
        add("memory", memories.at(2).id, [](StandinShare& l) { l.viewCount = 3; });

        // To the family and back: each space's screen is made anew with a state holder of its own.
        SharesBloc* personalBloc = bloc();
        // Kept only to be compared with the later state holder. It must not be used after the
        // switch, when its screen may be gone.
        QVERIFY(personalBloc);
        click(find(QStringLiteral("archiveScopeSelector")));
        QQuickItem* row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = find(QStringLiteral("switcherFamilyRow_%1").arg(m_ownFamily))), kWait);
        click(row);
        QTRY_VERIFY_WITH_TIMEOUT(bloc() && bloc() != personalBloc && bloc()->statusName() == u"loaded", kWait);
        // A personal list has no family id and reads as 0 here, which cannot pass for the
        // family's.
        QCOMPARE(bloc()->familyId().value_or(0), m_ownFamily);
        // The exact query is matched, so this proves that the list was asked for once and for this
        // family.
        QCOMPARE(requests("GET", QStringLiteral("/shares"), QStringLiteral("family_id=%1").arg(m_ownFamily)), 1);
        QTRY_COMPARE(cards().size(), 1);
        QCOMPARE(textOf(QuickItems::named(cards().constFirst(), QStringLiteral("shareCardTitle"))),
                 QStringLiteral("Harbour House summer"));

        SharesBloc* familyBloc = bloc();
        click(find(QStringLiteral("archiveScopeSelector")));
        QTRY_VERIFY_WITH_TIMEOUT((row = find(QStringLiteral("switcherArchiveRow"))), kWait);
        click(row);
        QTRY_VERIFY_WITH_TIMEOUT(bloc() && bloc() != familyBloc && bloc()->statusName() == u"loaded", kWait);
        // The three links added above appear only now, because the new state holder loads the list
        // afresh.
        QTRY_COMPARE(cards().size(), 3);
        QStringList titles;
        for (QQuickItem* c : cards())
            titles << textOf(QuickItems::named(c, QStringLiteral("shareCardTitle")));
        // The reverse of the order in which they were added: the newest link comes first. The next
        // test relies on the memory link being card 0.
        QCOMPARE(titles, (QStringList{"Iceland road trip", "File", "Harbour walks"}));
        shootBothThemes(QStringLiteral("shares_list"));

        // The help button spotlights the add button, as a rounded rectangle.
        click(find(QStringLiteral("sharesHelpButton")));
        QQuickItem* layer = nullptr;
        QTRY_VERIFY((layer = find(QStringLiteral("coachMarkLayer"))));
        // The step holds what the layer is pointing at: the shape and the rectangle in scene
        // coordinates.
        const QVariantMap step = layer->property("step").toMap();
        QCOMPARE(textOf(find(QStringLiteral("coachMarkTitle"))), QStringLiteral("New link"));
        QVERIFY(!step.value(QStringLiteral("circular")).toBool());
        QQuickItem* addButton = find(QStringLiteral("sharesAddButton"));
        const QRectF spot = step.value(QStringLiteral("rect")).toRectF();
        // The spotlight starts exactly at the button's corner, with no margin, so the position is
        // compared as it is.
        QCOMPARE(spot.topLeft(), addButton->mapToScene(QPointF(0, 0)));
        shoot(QStringLiteral("shares_help"));
        click(find(QStringLiteral("coachMarkNext")));
        QTRY_VERIFY(!find(QStringLiteral("coachMarkLayer")));
    }

    // Card 0 is the memory link, and it leaves for the browser, while the album link in mainRoad
    // opened a page inside the application. The count of one also shows that the earlier Open sent
    // nothing to the browser.
    void memoryLinkOpensInTheBrowser() {
        QTRY_COMPARE(cards().size(), 3);
        openCardMenu(0);
        click(find(QStringLiteral("shareMenu_open")));
        QTRY_COMPARE(m_platform->urlOpener->opened.size(), 1);
        const QString url = m_platform->urlOpener->opened.constFirst().toString();
        QVERIFY2(url.startsWith(m_server.baseUrl().toString() + QStringLiteral("/s/")), qPrintable(url));
        QVERIFY(!find(QStringLiteral("placeholderRoute")));
    }

    void narrowPageHasItsBackButton() {
        // Made by the running application's engine, so the page gets the same module and services,
        // but in a window of its own; the main window stays as it was.
        QQmlComponent component(m_engine.get());
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Quillane\n"
                          "ApplicationWindow { width: 420; height: 820; visible: true\n"
                          "  SharesPage { objectName: \"narrowShares\"; anchors.fill: parent; embedded: false } }\n",
                          QUrl());
        // Owned here, so the second window is destroyed when the test ends and does not disturb
        // the next one.
        std::unique_ptr<QObject> narrow(component.create());
        QVERIFY2(narrow, qPrintable(component.errorString()));
        auto* w = qobject_cast<QQuickWindow*>(narrow.get());
        QTRY_VERIFY(w->isExposed());
        QQuickItem* page = QuickItems::named(w, QStringLiteral("narrowShares"));
        QTRY_COMPARE_WITH_TIMEOUT(QuickItems::named(page, QStringLiteral("shareCard")) != nullptr, true, kWait);
        QQuickItem* back = nullptr;
        // The class name of a type written in QML carries a generated suffix, so only its
        // beginning is compared.
        for (QQuickItem* item : QuickItems::visibleUnder(page))
            if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("BorderedBackButton")))
                back = item;
        QVERIFY(back);
        ::shoot(w, QStringLiteral("shares_narrow_420.png"), 600);
    }

    void viewerShareEndsWithLinkCopied() {
        click(find(QStringLiteral("navItem_%1").arg(sectionNumber(BottomNavTabType::gallery))));
        QList<QQuickItem*> tiles;
        QTRY_VERIFY_WITH_TIMEOUT(!(tiles = galleryTiles()).isEmpty(), kWait);
        // Any loaded tile will do; its file is not known beforehand, so the checks below test the
        // form of the title and of the request, not their exact values.
        QQuickItem* tile = tiles.constFirst();
        QVERIFY(itemAtRest(tile));
        click(tile);
        QQuickItem* viewer = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((viewer = find(QStringLiteral("mediaViewerPage"))), kWait);
        QVERIFY(pagesAtRest(window()));
        // A double click gives the windowed layout with its action bar.
        QTest::mouseDClick(window(), Qt::LeftButton, {}, QPoint(window()->width() / 2, window()->height() / 2));
        QQuickItem* share = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((share = find(QStringLiteral("viewerAction_share"))), kWait);
        // Links were posted earlier in the run, so the check is for one more than before.
        const int postsBefore = requests("POST", QStringLiteral("/shares"));
        click(share);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("createShareScroller")), kWait);
        const QString title = textOf(find(QStringLiteral("shareTargetTitle")));
        // Titled by its day as "d MMM yyyy".
        QVERIFY2(QDate::fromString(title, QStringLiteral("d MMM yyyy")).isValid(), qPrintable(title));
        QCOMPARE(textOf(find(QStringLiteral("shareTargetMeta"))), QStringLiteral("FILE"));
        shoot(QStringLiteral("shares_viewer_sheet"));
        click(find(QStringLiteral("shareCreateButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("shareCreatedView")), kWait);
        QCOMPARE(requests("POST", QStringLiteral("/shares")), postsBefore + 1);
        const QByteArray body = m_server.requestsTo(QStringLiteral("/shares")).constLast().body;
        // Only the start is compared, as the id depends on the tile. A personal file's link must
        // not name a family.
        QVERIFY2(body.startsWith(json("{'target_type':'file','target_id':")) && !body.contains("family_id"), body.constData());
        // Read before Done closes the sheet and takes the label with it.
        const QString url = textOf(find(QStringLiteral("shareResultUrl")));
        // Emptied so that the address found afterwards can only have been put there by Done; the
        // copy button is not pressed in this test.
        m_platform->clipboard->setText(QString());
        m_notices->shown.clear();
        click(find(QStringLiteral("shareDoneButton")));
        QTRY_VERIFY(!find(QStringLiteral("createShareScroller")));
        // No share sheet here: the clipboard and one notice.
        QTRY_COMPARE(m_platform->clipboard->text(), url);
        QTRY_COMPARE(m_notices->shown, QStringList{QStringLiteral("Link copied")});
        // The comparison above stops at the first match, so a second notice arriving late would be
        // missed without this pause.
        QTest::qWait(300);
        QCOMPARE(m_notices->shown.size(), 1);
        QVERIFY(find(QStringLiteral("mediaViewerPage")));
        // Called by name because the page is a QML object without a C++ type here; a call that
        // failed would show in the wait that follows.
        QMetaObject::invokeMethod(find(QStringLiteral("mediaViewerPage")), "close");
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("mediaViewerPage")), kWait);
    }

    void albumPageShareOpensTheSheet() {
        QVERIFY(pagesAtRest(window()));
        // Changes the gallery left open by the previous test to the albums, whose cards are looked
        // for next.
        click(find(QStringLiteral("viewChip1")));
        QQuickItem* card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = albumCard(m_albumId)), kWait);
        click(card);
        QQuickItem* action = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((action = find(QStringLiteral("albumAction_share"))), kWait);
        // Cleared so that the check below concerns this tap alone.
        m_notices->shown.clear();
        click(action);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("createShareScroller")), kWait);
        QCOMPARE(textOf(find(QStringLiteral("shareTargetTitle"))), QStringLiteral("Harbour walks"));
        QCOMPARE(textOf(find(QStringLiteral("shareTargetMeta"))), QStringLiteral("ALBUM · 7 PHOTOS"));
        QVERIFY(!m_notices->shown.contains(QStringLiteral("Coming soon")));
        shoot(QStringLiteral("shares_album_page_sheet"));
        // Left without creating, so this test adds no link.
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!find(QStringLiteral("createShareScroller")));
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestSharesUi)
#include "tst_shares_ui.moc"
