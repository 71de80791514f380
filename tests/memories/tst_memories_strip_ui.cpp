// The memories strip under a display, signed in against the stand-in: when it shows (state, whether
// the user may manage memories, whether the feed is empty) and the caption of each kind of memory.
#include "../gallery_ui/gallery_app_harness.h"
#include "memories_strip_driving.h"

#include "core/di/service_locator.h"
#include "presentation/memories/memories_cubit.h"
#include "presentation/workspace/workspace_cubit.h"
#include "standin_families.h"
#include "standin_media_store.h"
#include "standin_memories.h"

#include <QtTest>

using namespace GalleryUi;
using namespace MemoriesUi;

namespace {
// This id ties three things together: the family registered with the server, the media space its
// files come from, and the path on which visibility() sets faults. Changing it in one place only
// would leave the strip asking for a family without data.
constexpr qint64 kFamilyId = 31;
} // namespace

// One server and one app serve the whole run, while each row gets a strip of its own. A row fills
// the memory store, calls host(), starts the load through the cubit and then inspects the items on
// screen. The host window hands over the cubit and the strip as properties, so nothing here owns
// them.
class TestMemoriesStripUi : public QObject {
    Q_OBJECT
    StandinServer m_server;
    // Declared after the server, so it is destroyed before the server it talks to.
    GalleryAppHarness m_app;
    qint64 m_personal = 0;

    QQuickWindow* window() { return m_app.window(); }
    StandinMemoriesStore& memories() { return m_server.state<StandinMemoriesStore>(); }
    // Read afresh at each call because host() replaces the object; a pointer kept across host()
    // would belong to the previous strip.
    MemoriesCubit* cubit() { return window()->property("cubit").value<MemoriesCubit*>(); }
    QQuickItem* strip() { return window()->property("strip").value<QQuickItem*>(); }
    // A new strip with a new state holder (nothing loaded yet).
    void host() {
        // The wait for the old strip to disappear matters: without it the second wait could be met
        // at once by the strip of the previous hosting.
        window()->setProperty("hosting", false);
        QTRY_VERIFY(!strip());
        window()->setProperty("hosting", true);
        QTRY_VERIFY(cubit() && strip());
    }
    // Takes the first ids in the order of the store, and fewer than count if the space holds
    // fewer.
    QList<qint64> mediaOf(qint64 space, int count) {
        QList<qint64> ids;
        for (const StandinMediaRecord& r : m_server.state<StandinMediaStore>().space(space))
            if (ids.size() < count)
                ids << r.id;
        return ids;
    }

private slots:
    void initTestCase() {
        registerAllStandinRoutes(m_server);
        QVERIFY(m_server.start(0));
        auto& auth = m_server.state<StandinAuthStore>();
        StandinAccount& account = auth.addAccount(QStringLiteral("strip"), QStringLiteral("strip@quillane.test"),
                                                  QStringLiteral("correct horse battery"));
        auto& families = m_server.state<StandinFamiliesStore>();
        // The account stays owner on the server for the whole run. What a row lets the user do
        // comes from the role given to selectFamilyByCode().
        families.addMember(families.addFamily(QStringLiteral("Clan"), 0, kFamilyId), account.id, QStringLiteral("owner"));
        auto& media = m_server.state<StandinMediaStore>();
        m_personal = media.personalSpace(account.id);
        // Both spaces need files before a test runs, since mediaOf() takes the ids for the
        // memories from them.
        media.generate(m_personal, 12, QDate::currentDate(), 1, 5);
        media.generate(StandinMediaStore::familySpace(kFamilyId), 12, QDate::currentDate(), 1, 6);
        m_app.platform.markTutorialSeen();
        QVERIFY(m_app.start(m_server.baseUrl(), auth.issueToken(account.id),
                            QStringLiteral(MEMORIES_TEST_DIR "/MemoriesStripHost.qml")));
    }
    // Runs after each row, so a delay or an error set for one row does not reach the next.
    void cleanup() {
        window()->setProperty("hosting", false);
        m_server.clearFaults();
    }

    void visibility_data() {
        QTest::addColumn<QString>("state"); // initial, loading, failure, loaded
        QTest::addColumn<bool>("mayManage");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("shown");
        for (const bool manage : {true, false}) {
            const char* who = manage ? "may manage" : "may not manage";
            QTest::addRow("initial, %s", who) << "initial" << manage << false << false;
            QTest::addRow("loading, %s", who) << "loading" << manage << false << false;
            QTest::addRow("failure, %s", who) << "failure" << manage << false << false;
            QTest::addRow("loaded with memories, %s", who) << "loaded" << manage << false << true;
            // The one state where the role decides: with no memories, the strip appears only for a
            // user who may manage them.
            QTest::addRow("loaded empty, %s", who) << "loaded" << manage << true << manage;
        }
    }
    void visibility() {
        QFETCH(QString, state);
        QFETCH(bool, mayManage);
        QFETCH(bool, empty);
        QFETCH(bool, shown);
        sl().get<WorkspaceCubit>()->selectFamilyByCode(kFamilyId, QStringLiteral("Clan"), false,
                                                       mayManage ? QStringLiteral("editor") : QStringLiteral("member_view"));
        const qint64 space = StandinMediaStore::familySpace(kFamilyId);
        // The store outlives the row, so memories of earlier rows have to go first.
        memories().clear(space);
        // The initial, loading and failure rows store two memories as well, so a hidden strip
        // there is due to the state and not to a lack of memories.
        if (!empty)
            for (const char* title : {"Harbour", "Garden"}) {
                StandinMemory m;
                m.type = QStringLiteral("trip");
                m.title = QString::fromLatin1(title);
                m.fileIds = mediaOf(space, 3);
                memories().add(space, m);
            }
        const QString path = QStringLiteral("/families/%1/memories").arg(kFamilyId);
        // Faults must be in place before load is invoked. The delay keeps the request open long
        // enough to observe the loading state.
        if (state == u"loading")
            m_server.setFault(path, StandinFault{.delayMs = 4000});
        if (state == u"failure")
            m_server.setFault(path, StandinFault{.status = 500});
        host();
        // The initial row skips the load, leaving the cubit as it was created.
        if (state != u"initial") {
            QMetaObject::invokeMethod(cubit(), "load", Q_ARG(QVariant, QVariant(kFamilyId)));
            QTRY_COMPARE_WITH_TIMEOUT(cubit()->statusName(), state, kWait);
        }
        // The next two checks read once without retrying, so the window gets some frames to
        // settle.
        waitFrames(window());
        QCOMPARE(strip()->isVisible(), shown);
        QCOMPARE(strip()->height() > 0, shown);
        if (!shown)
            return;
        QTRY_COMPARE(cardsIn(strip()).size(), empty ? 0 : 2);
        QCOMPARE(findVisible(strip(), QStringLiteral("memoriesCreateTile")) != nullptr, mayManage);
        QCOMPARE(textOf(strip(), QStringLiteral("memoriesStripTitle")), QStringLiteral("MEMORIES"));
        // Three names can occur: manage_full, view_full and manage_empty. An empty strip for a
        // viewer has already returned above.
        shoot(window(), QStringLiteral("strip_%1_%2.png").arg(mayManage ? "manage" : "view", empty ? "empty" : "full"));
    }

    void captions_data() {
        QTest::addColumn<QString>("type"); // empty: none
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("userCreated");
        // A text and not a bool, because there are three cases: the empty text leaves the flag
        // unset.
        QTest::addColumn<QString>("dateBased"); // "", "true", "false"
        QTest::addColumn<int>("yearsAgo");
        QTest::addColumn<QString>("first");  // "<none>": no caption
        QTest::addColumn<QString>("second");
        QTest::newRow("on this day, a year ago") << "on_this_day" << "" << false << "" << 1 << "ON THIS DAY" << "a year ago";
        QTest::newRow("on this day, years ago") << "on_this_day" << "Ignored" << false << "true" << 4 << "ON THIS DAY"
                                                << "4 years ago";
        QTest::newRow("on this day but not date-based") << "on_this_day" << "Hidden" << false << "false" << 2 << "<none>"
                                                        << "<none>";
        QTest::newRow("a trip shows its title") << "trip" << "Lisbon weekend" << false << "" << 0 << "LISBON WEEKEND"
                                                << "<none>";
        QTest::newRow("a period without a title") << "period" << "" << false << "" << 1 << "<none>" << "<none>";
        // Being user-created wins over the type: the title is shown in capitals and the three
        // years are not mentioned.
        QTest::newRow("the user's own") << "on_this_day" << "Our day" << true << "" << 3 << "OUR DAY" << "<none>";
        QTest::newRow("custom") << "custom" << "Picked" << false << "" << 0 << "PICKED" << "<none>";
        QTest::newRow("no type nor flags") << "" << "Untold" << false << "" << 0 << "<none>" << "<none>";
    }
    void captions() {
        QFETCH(QString, type);
        QFETCH(QString, title);
        QFETCH(bool, userCreated);
        QFETCH(QString, dateBased);
        QFETCH(int, yearsAgo);
        QFETCH(QString, first);
        QFETCH(QString, second);
        sl().get<WorkspaceCubit>()->selectPersonal();
        memories().clear(m_personal);
        StandinMemory m;
        // An empty column leaves the field at its default instead of storing an empty text.
        if (!type.isEmpty())
            m.type = type;
        if (!title.isEmpty())
            m.title = title;
        m.userCreated = userCreated;
        if (!dateBased.isEmpty())
            m.isDateBased = dateBased == u"true";
        m.yearsAgo = yearsAgo;
        m.fileIds = mediaOf(m_personal, 2);
        memories().add(m_personal, m);
        host();
        // An empty variant, where visibility() passes the family id, loads the personal space.
        QMetaObject::invokeMethod(cubit(), "load", Q_ARG(QVariant, QVariant()));
        QTRY_COMPARE_WITH_TIMEOUT(cardsIn(strip()).size(), 1, kWait);
        QQuickItem* card = cardsIn(strip()).first();
        QCOMPARE(textOf(card, QStringLiteral("memoryCaptionFirst")), first);
        QCOMPARE(textOf(card, QStringLiteral("memoryCaptionSecond")), second);
        // The shade belongs to the caption: it must be there exactly when the first line is.
        QCOMPARE(findVisible(card, QStringLiteral("memoryCaptionShade")) != nullptr, first != u"<none>");
    }
};

// The GUI variant of the macro is needed because the test opens a window.
QTEST_MAIN(TestMemoriesStripUi)
#include "tst_memories_strip_ui.moc"
