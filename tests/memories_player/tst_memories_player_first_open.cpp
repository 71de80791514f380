// The first memory of the strip, opened first in a fresh application under a display: "On this
// day", a year ago, with its music and a video among its files. The music goes through an audio
// output that cannot be opened, as on a desktop without a sound device: libmpv reports the file
// loaded and at once that it has nothing to play. The player opens, shows its first item, and closes
// again at once or after the music was opened; the application goes on, back on the strip.
#include "../memories/memories_app_session.h"
#include "../memories/memories_strip_driving.h"

#include "core/video_controller/stream_proxy.h"
#include "presentation/memories_player/memories_player_cubit.h"

#include <QtTest>

#include <clocale>

using namespace GalleryUi;
using namespace MemoriesUi;

class TestMemoriesPlayerFirstOpen : public QObject {
    Q_OBJECT
    MemoriesAppSession m_session;

    QQuickWindow* openFresh() {
        return m_session.open(QStringLiteral("first"), 300, [](StandinServer& server, qint64 accountId) {
            // As in the demo data: a video second among the memory's files.
            auto& media = server.state<StandinMediaStore>();
            const qint64 space = media.personalSpace(accountId);
            auto& first = server.state<StandinMemoriesStore>().spaces[space].memories.first();
            for (const StandinMediaRecord& r : media.space(space))
                if (r.video && r.pool == 0 && !r.trashed()) {
                    first.fileIds.insert(std::min<qsizetype>(1, first.fileIds.size()), r.id);
                    break;
                }
        },
                              [](GalleryAppHarness& app) {
                                  VideoPlayerOptions noDevice;
                                  noDevice.audioOutput = QStringLiteral("quillane-no-sound-device");
                                  app.platform.audioPlayers = std::make_shared<MpvAudioPlayerFactory>(noDevice);
                              });
    }
    bool musicAsked() const {
        const auto requests = m_session.server->requests();
        return std::any_of(requests.cbegin(), requests.cend(), [](const StandinRequest& r) {
            return r.path.startsWith(QStringLiteral("/memory-audio/stream/"));
        });
    }

private slots:
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }
    void cleanup() { m_session.close(); }

    void opensAndClosesAtOnce_data() {
        QTest::addColumn<bool>("afterTheMusic");
        QTest::newRow("closed as soon as it shows") << false;
        QTest::newRow("closed once the music was opened") << true;
    }
    void opensAndClosesAtOnce() {
        QFETCH(bool, afterTheMusic);
        QQuickWindow* window = openFresh();
        QVERIFY(window);
        const auto& memories = m_session.server->state<StandinMemoriesStore>().spaces.value(m_session.personal()).memories;
        QQuickItem* strip = stripWith(window, int(memories.size()));
        QVERIFY(strip);
        const QList<QQuickItem*> cards = cardsIn(strip);
        QVERIFY(!cards.isEmpty());
        QQuickItem* first = cards.first();
        QCOMPARE(textOf(first, QStringLiteral("memoryCaptionFirst")).toUpper(), QStringLiteral("ON THIS DAY"));
        QCOMPARE(textOf(first, QStringLiteral("memoryCaptionSecond")), QStringLiteral("a year ago"));
        const StandinMemory* memory =
            m_session.server->state<StandinMemoriesStore>().find(m_session.personal(), qint64(first->property("memoryId").toDouble()));
        QVERIFY(memory && memory->audioTrackId);
        auto& media = m_session.server->state<StandinMediaStore>();
        QVERIFY(std::any_of(memory->fileIds.cbegin(), memory->fileIds.cend(), [&](qint64 id) {
            const StandinMediaRecord* r = media.find(id);
            return r && r->video;
        }));

        QVERIFY(itemAtRest(first));
        click(window, first);
        QQuickItem* page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = findVisible(window, QStringLiteral("memoriesPlayerPage"))) != nullptr, kWait);
        auto* player = page->property("player").value<MemoriesPlayerCubit*>();
        QVERIFY(player);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("memoriesStageItem-") + player->itemKey()), kWait);
        shoot(window, afterTheMusic ? QStringLiteral("memories_player_first_open_music.png")
                                    : QStringLiteral("memories_player_first_open.png"), 0);
        if (afterTheMusic) {
            // The player opened the music and heard back that it cannot be played; the slideshow
            // goes on meanwhile.
            QTRY_VERIFY_WITH_TIMEOUT(musicAsked(), kWait);
            waitFrames(window, 30);
            QVERIFY(!player->isClosed());
        }
        QVERIFY(pagesAtRest(window));
        click(window, findVisible(window, QStringLiteral("memoriesCloseButton")));
        QTRY_COMPARE_WITH_TIMEOUT(window->property("depth").toInt(), 1, kWait);
        QVERIFY(pagesAtRest(window));
        // Everything the player started has let go of its stream, and the strip still answers.
        QTRY_COMPARE_WITH_TIMEOUT(StreamProxy::instance().openStreams(), 0, kWait);
        waitFrames(window, 10);
        QVERIFY(findVisible(window, QStringLiteral("memoriesStrip")));
        QCOMPARE(cardsIn(strip).size(), memories.size());
    }
};

QTEST_MAIN(TestMemoriesPlayerFirstOpen)
#include "tst_memories_player_first_open.moc"
