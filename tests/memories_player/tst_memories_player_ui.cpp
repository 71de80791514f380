// The memories player in the signed-in home under a display, against the seeded stand-in, with
// libmpv's audio player without output, opened from the strip as a user does: photos zoom and pass
// with their transitions while the music loops, the end veil replays, the controls of each kind of
// memory, the editor's round trip, and closing.
#include "../memories/memories_app_session.h"
#include "../memories/memories_strip_driving.h"

#include "presentation/memories_player/memories_player_cubit.h"

#include <QtTest>

#include <clocale>

using namespace GalleryUi;
using namespace MemoriesUi;

class TestMemoriesPlayerUi : public QObject {
    Q_OBJECT
    MemoriesAppSession m_session;
    qint64 m_memoryId = 0;

    // The session with one more memory of `photos` photos at the end of the personal feed.
    QQuickWindow* openWith(int photos, bool canEdit, bool music) {
        return m_session.open(QStringLiteral("play"), 300, [&](StandinServer& server, qint64 accountId) {
            auto& media = server.state<StandinMediaStore>();
            const qint64 space = media.personalSpace(accountId);
            StandinMemory m;
            m.type = QStringLiteral("trip");
            m.title = QStringLiteral("Short trip");
            m.canEdit = canEdit;
            m.userCreated = canEdit;
            if (music)
                m.audioTrackId = 2;
            for (const StandinMemory& seeded : server.state<StandinMemoriesStore>().spaces.value(space).memories)
                for (qint64 id : seeded.fileIds) {
                    const StandinMediaRecord* r = media.find(id);
                    if (m.fileIds.size() < photos && r && !r->video && !m.fileIds.contains(id))
                        m.fileIds << id;
                }
            m_memoryId = server.state<StandinMemoriesStore>().add(space, m);
        });
    }
    QQuickItem* openPlayer(QQuickWindow* window) {
        const int count = int(m_session.server->state<StandinMemoriesStore>().spaces.value(m_session.personal()).memories.size());
        QQuickItem* strip = stripWith(window, count);
        if (!strip)
            return nullptr;
        if (auto* list = strip->findChild<QQuickItem*>(QStringLiteral("memoriesList")))
            QMetaObject::invokeMethod(list, "positionViewAtEnd");
        waitFrames(window, 3);
        const QList<QQuickItem*> cards = cardsIn(strip);
        const int at = int(idsOf(cards).indexOf(m_memoryId));
        if (at < 0 || !itemAtRest(cards.at(at)))
            return nullptr;
        click(window, cards.at(at));
        QQuickItem* page = nullptr;
        QTest::qWaitFor([&] { return (page = findVisible(window, QStringLiteral("memoriesPlayerPage"))) != nullptr; },
                        kWait);
        return page;
    }
    static MemoriesPlayerCubit* playerOf(QQuickItem* page) {
        return page ? page->property("player").value<MemoriesPlayerCubit*>() : nullptr;
    }

private slots:
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }
    void cleanup() { m_session.close(); }

    void playsToTheEndAndReplays() {
        QQuickWindow* window = openWith(2, true, true);
        QVERIFY(window);
        QQuickItem* page = openPlayer(window);
        QVERIFY(page);
        MemoriesPlayerCubit* player = playerOf(page);
        QVERIFY(player);
        QCOMPARE(player->count(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(player->musicPlayer() && player->musicPlayer()->state().playing, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("memoriesStageItem-photo-0")), kWait);
        shoot(window, QStringLiteral("memories_player_photo.png"), 1500);

        // The second photo zooms in over the first.
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("memoriesStageItem-photo-1")), kWait);
        shoot(window, QStringLiteral("memories_player_transition.png"), 500);

        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("memoriesReplayOverlay")), kWait);
        QCOMPARE(player->statusName(), QStringLiteral("finished"));
        QTRY_VERIFY_WITH_TIMEOUT(!player->musicPlayer()->state().playing, kWait);
        shoot(window, QStringLiteral("memories_player_end.png"), 2200);

        click(window, findVisible(window, QStringLiteral("memoriesReplayButton")));
        QCOMPARE(player->index(), 0);
        QCOMPARE(player->statusName(), QStringLiteral("photo"));
        QTRY_VERIFY_WITH_TIMEOUT(!findVisible(window, QStringLiteral("memoriesReplayOverlay")), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(player->musicPlayer()->state().playing, kWait);

        click(window, findVisible(window, QStringLiteral("memoriesMuteButton")));
        QVERIFY(player->isMuted());
        QCOMPARE(findVisible(window, QStringLiteral("memoriesMuteButton"))->property("tooltip").toString(),
                 QStringLiteral("Unmute music"));

        click(window, findVisible(window, QStringLiteral("memoriesCloseButton")));
        QTRY_COMPARE_WITH_TIMEOUT(window->property("depth").toInt(), 1, kWait);
        QVERIFY(pagesAtRest(window));
    }

    // Closing the editor without a save resumes the slideshow where it paused.
    void theEditorsRoundTripResumes() {
        QQuickWindow* window = openWith(3, true, false);
        QVERIFY(window);
        QQuickItem* page = openPlayer(window);
        MemoriesPlayerCubit* player = playerOf(page);
        QVERIFY(player);
        QVERIFY(pagesAtRest(window));
        click(window, findVisible(window, QStringLiteral("memoriesEditButton")));
        QVERIFY(player->isPaused());
        const int index = player->index();
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("memoryEditorPage")), kWait);
        QVERIFY(pagesAtRest(window));
        QTest::qWait(7000); // longer than a photo's fallback: nothing moves while paused
        QCOMPARE(player->index(), index);
        click(window, findVisible(window, QStringLiteral("memoryEditorClose")));
        QTRY_VERIFY_WITH_TIMEOUT(!player->isPaused(), kWait);
        QCOMPARE(window->property("depth").toInt(), 2);
        QCOMPARE(player->index(), index);
    }

    void controlPositions_data() {
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<bool>("music");
        QTest::newRow("plain") << false << false;
        QTest::newRow("editable") << true << false;
        QTest::newRow("with music") << false << true;
        QTest::newRow("editable with music") << true << true;
    }
    void controlPositions() {
        QFETCH(bool, canEdit);
        QFETCH(bool, music);
        QQuickWindow* window = openWith(1, canEdit, music);
        QVERIFY(window);
        QQuickItem* page = openPlayer(window);
        QVERIFY(page);
        QVERIFY(pagesAtRest(window));
        const auto at = [&](const char* name) -> QPointF {
            QQuickItem* item = findVisible(window, QString::fromLatin1(name));
            return item ? item->mapToScene(QPointF()) : QPointF(-1, -1);
        };
        const qreal right = window->width() - 16 - 36;
        QCOMPARE(at("memoriesShareButton"), QPointF(16, 8));
        QCOMPARE(at("memoriesCloseButton"), QPointF(right, 8));
        QCOMPARE(at("memoriesEditButton"), canEdit ? QPointF(16, 52) : QPointF(-1, -1));
        QCOMPARE(at("memoriesMuteButton"), music ? QPointF(right, 52) : QPointF(-1, -1));
    }
};

QTEST_MAIN(TestMemoriesPlayerUi)
#include "tst_memories_player_ui.moc"
