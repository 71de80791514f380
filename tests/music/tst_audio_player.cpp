// The audio player over real libmpv (no sound card: ao=null) against the stand-in's stream of the
// music library: looping and playing once, volume, seeking and position, the token only towards the
// server, and sources that cannot be played.
#include "music_standin_harness.h"

#include "core/platform/linux/mpv_audio_player.h"

#include <QSignalSpy>
#include <QtTest>

#include <clocale>

namespace {
VideoPlayerOptions silent(const QUrl& server) {
    VideoPlayerOptions options;
    options.audioOutput = QStringLiteral("null");
    options.trustedOrigin = [server] { return server; };
    return options;
}

Result<void> open(IAudioPlayer& player, const QUrl& url, IAudioPlayer::Headers headers = {}) {
    return *QCoro::waitFor([&]() -> QCoro::Task<std::optional<Result<void>>> {
        auto opening = player.setUrl(url, headers);
        co_return std::optional<Result<void>>(co_await std::move(opening));
    }());
}

double mpvVolume(MpvAudioPlayer& player) {
    double volume = -1;
    mpv_get_property(player.controller()->core()->handle(), "volume", MPV_FORMAT_DOUBLE, &volume);
    return volume;
}
} // namespace

class TestAudioPlayer : public QObject {
    Q_OBJECT
    std::unique_ptr<MusicStandinHarness> h;

    std::shared_ptr<MpvAudioPlayer> player() {
        return std::make_shared<MpvAudioPlayer>(silent(h->server->baseUrl()));
    }

private slots:
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }
    void init() { h = std::make_unique<MusicStandinHarness>(); }
    void cleanup() { h.reset(); }

    // Track 1 is a tone of 2 s: looping, it goes on from its beginning again and again.
    void aLoopingTrackPlaysPastItsEnd() {
        auto p = player();
        p->setLoopMode(AudioLoopMode::one);
        QVERIFY(open(*p, h->streamUrl(1)).ok());
        QSignalSpy states(p.get(), &IAudioPlayer::stateChanged);
        qint64 highest = 0;
        int wraps = 0;
        connect(p.get(), &IAudioPlayer::positionChanged, this, [&](qint64 ms) {
            if (ms + 500 < highest)
                ++wraps;
            highest = wraps ? 0 : std::max(highest, ms);
        });
        p->play();
        QTRY_VERIFY_WITH_TIMEOUT(wraps >= 1, 20000);
        QVERIFY(p->state().playing);
        for (const QList<QVariant>& s : states)
            QVERIFY(!s.first().value<AudioPlayerState>().completed);
        QCOMPARE(p->durationMs() / 100, qint64(20));
        p->dispose();
    }

    // Played once, the track ends: completed and not playing; play starts it from its beginning.
    void aTrackPlayedOnceCompletes() {
        auto p = player();
        QVERIFY(open(*p, h->streamUrl(1)).ok());
        QTRY_VERIFY(p->durationMs() > 0);
        p->play();
        QTRY_VERIFY(p->state().playing);
        QTRY_VERIFY_WITH_TIMEOUT(p->state().completed, 20000);
        QVERIFY(!p->state().playing);
        p->play();
        QTRY_VERIFY(p->state().playing);
        QTRY_VERIFY(p->positionMs() < 1500);
        QVERIFY(!p->state().completed);
        p->dispose();
    }

    // The Ogg tone (track 2, 3 s): the volume reaches the player, a seek moves the position there,
    // and playing moves it on.
    void volumeSeekAndPositionMove() {
        auto p = player();
        p->setVolume(0.25);
        QVERIFY(open(*p, h->streamUrl(2)).ok());
        QTRY_COMPARE(mpvVolume(*p), 25.0);
        p->setVolume(2);
        QTRY_COMPARE(mpvVolume(*p), 100.0);
        QSignalSpy positions(p.get(), &IAudioPlayer::positionChanged);
        p->seek(1500);
        QTRY_VERIFY(p->positionMs() >= 1400 && p->positionMs() < 2000);
        QVERIFY(!positions.isEmpty());
        const qint64 seekedTo = p->positionMs();
        p->play();
        QTRY_VERIFY(p->positionMs() > seekedTo + 300);
        p->pause();
        QTRY_VERIFY(!p->state().playing);
        p->dispose();
    }

    // "Authorization" reaches the server's origin only; a track on another origin is fetched without it.
    void theTokenGoesOnlyToTheServer_data() {
        QTest::addColumn<bool>("onTheServer");
        QTest::newRow("the server's stream") << true;
        QTest::newRow("another origin's stream") << false;
    }
    void theTokenGoesOnlyToTheServer() {
        QFETCH(bool, onTheServer);
        StandinServer elsewhere;
        registerAllStandinRoutes(elsewhere);
        QVERIFY(elsewhere.start(0));
        const QUrl url = onTheServer ? h->streamUrl(2)
                                     : QUrl(elsewhere.baseUrl().toString() + QStringLiteral("/memory-audio/stream/2"));
        auto p = player();
        QVERIFY(open(*p, url, {{"Authorization", "Bearer tok-1"}}).ok());
        QTRY_VERIFY(p->durationMs() > 0);
        p->dispose();
        StandinServer& served = onTheServer ? *h->server : elsewhere;
        const QList<StandinAudioStreamVisit> visits = served.state<StandinMemoryAudioStore>().streams;
        QVERIFY(!visits.isEmpty());
        for (const StandinAudioStreamVisit& visit : visits)
            QCOMPARE(visit.authorized, onTheServer);
        if (onTheServer)
            for (const StandinRequest& r : h->server->requestsTo(QStringLiteral("/memory-audio/stream/2")))
                QCOMPARE(r.header("Authorization"), QByteArray("Bearer tok-1"));
        QVERIFY(elsewhere.state<StandinMemoryAudioStore>().streams.isEmpty() || !onTheServer);
    }

    // Nothing to play: the player fails, plays nothing and can still be released.
    void unplayableSourcesFailCleanly_data() {
        QTest::addColumn<QString>("source");
        QTest::newRow("empty") << "";
        QTest::newRow("not a web address") << "file:///etc/hostname";
        QTest::newRow("a missing track") << "missing";
        QTest::newRow("bytes that are no audio") << "junk";
    }
    void unplayableSourcesFailCleanly() {
        QFETCH(QString, source);
        QUrl url(source);
        if (source == u"missing") {
            url = h->streamUrl(999);
        } else if (source == u"junk") {
            StandinAudioTrack junk;
            junk.id = 77;
            junk.userUploaded = true;
            junk.space = h->personalSpace();
            junk.contentType = "audio/mpeg";
            junk.contentPath = h->audio().keep(77, QByteArray(8192, 'j'));
            h->audio().uploaded.append(junk);
            url = h->streamUrl(77);
        }
        auto p = player();
        QSignalSpy states(p.get(), &IAudioPlayer::stateChanged);
        QVERIFY(!open(*p, url).ok());
        p->play();
        QTest::qWait(0);
        QVERIFY(!p->state().playing);
        QVERIFY(states.isEmpty());
        p->dispose();
    }

    // Released while it opens: the opening fails at once and nothing is left playing.
    void releasedWhileOpeningFails() {
        auto p = player();
        std::optional<Result<void>> opened;
        auto opening = [](std::shared_ptr<MpvAudioPlayer> held, QUrl url,
                          std::optional<Result<void>>& out) -> QCoro::Task<void> {
            auto task = held->setUrl(url);
            out.emplace(co_await std::move(task));
        }(p, h->streamUrl(3), opened);
        p->dispose();
        QTRY_VERIFY(opened.has_value());
        QVERIFY(!opened->ok());
        QVERIFY(!p->controller()->core());
    }
};

QTEST_GUILESS_MAIN(TestAudioPlayer)
#include "tst_audio_player.moc"
