// The music picker under a display in the signed-in application against the seeded stand-in, opened
// by the test as the memory editor will open it, with libmpv's audio player (ao=null) and a file
// chooser that answers with the test's file: the grid, a selection, a preview with its moving bar,
// the delete dialog, an upload, and what leaving hands back.
#include "../gallery_ui/gallery_ui_driving.h"
#include "../memories/memories_app_session.h"

#include "core/design/theme_settings.h"
#include "core/di/service_locator.h"
#include "core/platform/linux/mpv_audio_player.h"
#include "core/services/snackbar_service.h"
#include "presentation/music_picker/music_picker_cubit.h"
#include "presentation/music_picker/music_picker_page.h"
#include "presentation/navigation/navigation_service.h"
#include "standin_families.h"
#include "standin_media_store.h"
#include "standin_memories.h"
#include "standin_media_pool.h"
#include "standin_memory_audio.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

using namespace GalleryUi;

namespace {
// The picker's page as the test opened it, and what it closed with.
struct OpenedPicker {
    // Set after result has been assigned, so once a test sees it true it can read result at once.
    bool closed = false;
    // Stays empty when the page closes without handing anything back, which is what the failed
    // list case checks for.
    std::optional<MusicPickerResult> result;
};

// The coroutine holds its own share of out, so the record it writes to on resuming exists even if
// the test function has already returned on a failed check.
QCoro::Task<void> openPicker(std::shared_ptr<OpenedPicker> out, std::optional<qint64> familyId,
                             std::optional<qint64> selected) {
    auto opening = MusicPickerPage::open(sl().get<INavigationService>(), familyId, selected);
    out->result = co_await std::move(opening);
    out->closed = true;
}

// Gives the visible track tiles in reading order: top to bottom by scene position, then left to
// right. The add tile has another object name and is not counted, so a size of 5 means five
// tracks. Sorting by position makes first() and last() mean what a user sees, whatever order the
// item tree has.
QList<QQuickItem*> tilesIn(QQuickWindow* window) {
    QList<QQuickItem*> tiles;
    for (QQuickItem* item : visualItems(window->contentItem()))
        if (item->isVisible() && item->objectName() == u"musicPickerTrackTile")
            tiles << item;
    std::sort(tiles.begin(), tiles.end(), [](QQuickItem* a, QQuickItem* b) {
        const QPointF pa = a->mapToScene(QPointF());
        const QPointF pb = b->mapToScene(QPointF());
        // Tiles of one row must have exactly equal y for x to decide between them; a tile with
        // even a slightly smaller y would sort ahead of its whole row.
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return tiles;
}
// The id arrives from QML as a number, so it is read as a double and turned back into an integer,
// which is exact up to 2^53. Returns null when no visible tile has the id; deleteAndUpload relies
// on that to show that a track has gone.
QQuickItem* tileOf(QQuickWindow* window, qint64 trackId) {
    for (QQuickItem* tile : tilesIn(window))
        if (qint64(tile->property("trackId").toDouble()) == trackId)
            return tile;
    return nullptr;
}
// A missing item and an item with empty text both give an empty string, so a non-empty answer
// shows that the item is there and says something.
QString textOf(QQuickWindow* window, const QString& name) {
    QQuickItem* item = findVisible(window, name);
    return item ? item->property("text").toString() : QString();
}
} // namespace

// Each test calls openHome() first, since that fills the server, app and account members the
// helpers read. Then open() starts the picker, the test drives it by object names, and leave()
// closes it so that the OpenedPicker can be checked.
class TestMusicPickerUi : public QObject {
    Q_OBJECT
    MemoriesAppSession m_session;
    // Borrowed from m_session, like m_app: both are set in openHome() and go back to null in
    // cleanup(), once the session has closed.
    StandinServer* m_server = nullptr;
    GalleryAppHarness* m_app = nullptr;
    // Keeps the openPicker task for as long as its page may be open. It is optional so that open()
    // can put a second task in place of a finished one within the same test.
    std::optional<QCoro::Task<void>> m_opening;
    qint64 m_accountId = 0;
    QTemporaryDir m_dir;

    StandinMemoryAudioStore& audio() { return m_server->state<StandinMemoryAudioStore>(); }
    qint64 personal() { return m_server->state<StandinMediaStore>().personalSpace(m_accountId); }

    // The seeded account signed in at the home page: media and memories, the demo's longer tracks and
    // two tracks of its own.
    QQuickWindow* openHome() {
        QQuickWindow* window = m_session.open(QStringLiteral("tune"), 300, [](StandinServer& server, qint64 accountId) {
            auto& audio = server.state<StandinMemoryAudioStore>();
            for (const char* title : {"Birthday song", "Rain on the window"}) {
                StandinAudioTrack t;
                // Ids come from the store's own counter, so uploaded tracks do not clash with each
                // other; tests read them back from the store and do not assume their values.
                t.id = audio.nextId++;
                t.title = QString::fromLatin1(title);
                t.userUploaded = true;
                t.space = server.state<StandinMediaStore>().personalSpace(accountId);
                // The remainder keeps the index between 0 and kTracks - 1 however far the ids have
                // run.
                t.poolTrack = int(t.id % StandinMediaPool::kTracks);
                // Taken from the same pool track as the index above, so the listed length belongs
                // to the audio the track points at.
                t.durationSec = StandinMediaPool::trackDurationSec(t.poolTrack);
                audio.uploaded.append(t);
            }
        });
        m_server = m_session.server.get();
        m_app = m_session.app.get();
        m_accountId = m_session.accountId;
        return window;
    }
    // Starts the picker from a home page at rest and returns the record that is filled when the
    // page closes. The task runs on through the event loop, so the page may not be up yet on
    // return; callers wait for its tiles or its Retry button. Passing no family leaves the picker
    // without a family id.
    std::shared_ptr<OpenedPicker> open(QQuickWindow* window, std::optional<qint64> selected) {
        auto opened = std::make_shared<OpenedPicker>();
        // The test macros leave the enclosing function with a bare return on failure, which would
        // not compile in a function that returns a value; the lambda gives them a void one. A
        // failure leaves only the lambda, so the picker is opened all the same and the test is
        // marked as failed.
        [&] {
            QTRY_COMPARE_WITH_TIMEOUT(window->property("depth").toInt(), 1, kWait);
            QVERIFY(pagesAtRest(window));
        }();
        m_opening.emplace(openPicker(opened, std::nullopt, selected));
        return opened;
    }
    // Reads the cubit from the visible page's picker property; null when no picker page is on
    // screen.
    MusicPickerCubit* picker(QQuickWindow* window) {
        QQuickItem* page = findVisible(window, QStringLiteral("musicPickerPage"));
        return page ? page->property("picker").value<MusicPickerCubit*>() : nullptr;
    }
    // Waits for two things: the record being filled, so that result can be read, and the depth
    // being back at 1, which a second open() in the same test needs.
    void leave(QQuickWindow* window, const std::shared_ptr<OpenedPicker>& opened) {
        click(window, findVisible(window, QStringLiteral("musicPickerBack")));
        QTRY_VERIFY_WITH_TIMEOUT(opened->closed, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(window->property("depth").toInt(), 1, kWait);
    }
    // The instance belongs to the running QML engine, so this works only after openHome().
    ThemeSettings* theme() {
        return m_app->engine.singletonInstance<ThemeSettings*>(qmlTypeId("Quillane", 1, 0, "ThemeSettings"));
    }

private slots:
    // libmpv refuses to create a player unless LC_NUMERIC is "C", and on Unix the Qt application
    // object takes the locale from the environment. This runs after that object is made and before
    // a player exists.
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }
    // The service locator is global, so it is emptied before each test to keep one test's services
    // out of the next.
    void init() { sl().reset(); }
    void cleanup() {
        // The task goes before the session that owns the application it runs against, and the
        // borrowed pointers are cleared last.
        m_opening.reset();
        m_session.close();
        m_server = nullptr;
        m_app = nullptr;
    }

    // The grid behind the add tile; a selection; a preview whose bar moves and pauses; light and dark,
    // 1440 and 1000 px; leaving hands back the selected track.
    void selectAndPreview() {
        QQuickWindow* window = openHome();
        QVERIFY(window);
        auto opened = open(window, 2);
        // Three tracks of the demo and the two added in openHome().
        QTRY_COMPARE_WITH_TIMEOUT(tilesIn(window).size(), 5, kWait);
        QVERIFY(pagesAtRest(window));
        QVERIFY(findVisible(window, QStringLiteral("musicPickerAddTile")));
        QCOMPARE(textOf(window, QStringLiteral("musicPickerTitle")), QStringLiteral("Music"));
        QList<QQuickItem*> tiles = tilesIn(window);
        QCOMPARE(tiles.first()->property("trackTitle").toString(), QStringLiteral("Morning light"));
        QCOMPARE(tiles.first()->property("trackClock").toString(), QStringLiteral("0:24"));
        QVERIFY(tileOf(window, 2)->property("selected").toBool());
        // Five to a row: the add tile and four tracks, then the fifth track under the add tile.
        QCOMPARE(tiles[3]->mapToScene(QPointF()).y(), tiles[0]->mapToScene(QPointF()).y());
        QVERIFY(tiles[4]->mapToScene(QPointF()).y() > tiles[0]->mapToScene(QPointF()).y());
        QCOMPARE(tiles[4]->mapToScene(QPointF()).x(),
                 findVisible(window, QStringLiteral("musicPickerAddTile"))->mapToScene(QPointF()).x());
        // A server track cannot be deleted.
        QQuickItem* remove = findVisible(window, QStringLiteral("musicPickerDelete"));
        QVERIFY(remove);
        QVERIFY(!remove->property("enabled").toBool());
        shoot(window, QStringLiteral("music_picker_grid_1440_light.png"));

        // The circle has the same object name in each tile, so the search starts from the wanted
        // tile and not from the window. Track 2 was selected on opening; choosing 1 must clear it,
        // as one track at most is selected.
        click(window, findVisible(tileOf(window, 1), QStringLiteral("musicPickerSelectCircle")));
        QTRY_VERIFY(tileOf(window, 1)->property("selected").toBool());
        QVERIFY(!tileOf(window, 2)->property("selected").toBool());

        // Track 3 is previewed while track 1 stays selected, so the result at the end shows that
        // playing a track does not select it.
        click(window, findVisible(tileOf(window, 3), QStringLiteral("musicPickerPlayButton")));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("musicPickerPlaybackBar")), kWait);
        QCOMPARE(textOf(window, QStringLiteral("musicPickerBarTitle")), QStringLiteral("Long road home"));
        // The bar shows before sound has started, so playing is waited for separately, and then
        // the clock must leave 0:00 to prove that the position really advances.
        QTRY_VERIFY_WITH_TIMEOUT(tileOf(window, 3)->property("playing").toBool(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(textOf(window, QStringLiteral("musicPickerBarPosition")) != u"0:00", kWait);
        QCOMPARE(textOf(window, QStringLiteral("musicPickerBarDuration")), QStringLiteral("0:40"));
        QQuickItem* slider = findVisible(window, QStringLiteral("musicPickerSlider"));
        QVERIFY(slider->property("enabled").toBool());
        QTRY_VERIFY(slider->property("value").toDouble() > 0);
        shoot(window, QStringLiteral("music_picker_preview_1440_light.png"));

        QVERIFY(theme());
        theme()->choose(QStringLiteral("dark"));
        QTRY_VERIFY(theme()->dark());
        shoot(window, QStringLiteral("music_picker_preview_1440_dark.png"), 800);
        window->resize(1000, 800);
        // The new size reaches the grid through the event loop, hence the wait before tiles are
        // measured.
        QTRY_COMPARE(findVisible(window, QStringLiteral("musicPickerGrid"))->width(), 1000.0);
        // Below 200 px, five tiles still fit across the 1000 px grid.
        QVERIFY(tileOf(window, 3)->width() < 200);
        shoot(window, QStringLiteral("music_picker_preview_1000_dark.png"), 800);
        theme()->choose(QStringLiteral("light"));
        QTRY_VERIFY(!theme()->dark());
        shoot(window, QStringLiteral("music_picker_preview_1000_light.png"), 800);

        // The bar's button pauses; the tile shows play again, the track stays in the bar.
        click(window, findVisible(window, QStringLiteral("musicPickerBarPlay")));
        QTRY_VERIFY(!picker(window)->isPlaying());
        QVERIFY(!tileOf(window, 3)->property("playing").toBool());
        QVERIFY(findVisible(window, QStringLiteral("musicPickerPlaybackBar")));

        leave(window, opened);
        QVERIFY(opened->result);
        // The id is 1, not the 2 the picker was opened with nor the 3 that was previewed.
        QCOMPARE(opened->result->trackId, std::optional<qint64>(1));
        QCOMPARE(opened->result->title, std::optional<QString>(QStringLiteral("Morning light")));
    }

    // An uploaded track is deleted after the dialog; a file chosen in the chooser is uploaded, listed
    // and selected, and handed back.
    void deleteAndUpload() {
        QQuickWindow* window = openHome();
        QVERIFY(window);
        const qint64 birthday = audio().uploaded.first().id;
        auto opened = open(window, std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(tilesIn(window).size(), 5, kWait);
        QVERIFY(pagesAtRest(window));
        // Selecting one of the account's own uploads is what enables the delete button; with
        // nothing selected or a server track it is off.
        click(window, findVisible(tileOf(window, birthday), QStringLiteral("musicPickerSelectCircle")));
        QQuickItem* remove = findVisible(window, QStringLiteral("musicPickerDelete"));
        QTRY_VERIFY(remove->property("enabled").toBool());
        click(window, remove);
        QTRY_VERIFY_WITH_TIMEOUT(findLabelled(window, QStringLiteral("Delete")), kWait);
        QCOMPARE(textOf(window, QStringLiteral("dialogTitle")), QStringLiteral("Delete track?"));
        shoot(window, QStringLiteral("music_picker_delete_dialog.png"));
        click(window, findLabelled(window, QStringLiteral("Delete")));
        QTRY_COMPARE_WITH_TIMEOUT(tilesIn(window).size(), 4, kWait);
        QVERIFY(!tileOf(window, birthday));
        // The tile's absence alone would only show a change in the grid; this checks that the
        // deletion reached the server's store.
        QVERIFY(!audio().find(birthday));
        QVERIFY(!findVisible(window, QStringLiteral("musicPickerDelete"))->property("enabled").toBool());

        // The directory and the space in the name matter: the title expected below is the bare
        // file name, "harbour bells", without folder or extension.
        const QString file = m_dir.filePath(QStringLiteral("Music/harbour bells.ogg"));
        QDir().mkpath(QFileInfo(file).absolutePath());
        QProcess ffmpeg;
        // Makes a real Ogg file with a 7 second tone, which is where the 0:07 on the new tile
        // comes from. The ffmpeg program has to be installed for this test.
        ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-v"),
                                                QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                                                QStringLiteral("-i"), QStringLiteral("sine=frequency=700:duration=7"),
                                                QStringLiteral("-c:a"), QStringLiteral("libvorbis"), file});
        QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
        m_app->platform.dialogs->openFile = file;
        click(window, findVisible(window, QStringLiteral("musicPickerAddTile")));
        QTRY_COMPARE_WITH_TIMEOUT(tilesIn(window).size(), 5, kWait);
        QCOMPARE(m_app->platform.dialogs->lastFilters, QStringList{MusicPickerCubit::kAudioFilter});
        QQuickItem* added = tilesIn(window).last();
        QCOMPARE(added->property("trackTitle").toString(), QStringLiteral("harbour bells"));
        QCOMPARE(added->property("trackClock").toString(), QStringLiteral("0:07"));
        QTRY_VERIFY(added->property("selected").toBool());
        QVERIFY(findVisible(window, QStringLiteral("musicPickerDelete"))->property("enabled").toBool());
        shoot(window, QStringLiteral("music_picker_uploaded.png"));

        leave(window, opened);
        QVERIFY(opened->result);
        QCOMPARE(opened->result->title, std::optional<QString>(QStringLiteral("harbour bells")));
        // The id handed back has to be the one the server gave the upload.
        QCOMPARE(opened->result->trackId, std::optional<qint64>(audio().uploaded.last().id));
    }

    // A list that cannot be read shows its message and Retry; leaving then hands back nothing, so the
    // caller keeps its music. A failed upload shows its notice.
    void aFailedListKeepsTheCallersMusic() {
        QQuickWindow* window = openHome();
        QVERIFY(window);
        StandinFault down;
        down.status = 503;
        down.body = "{}";
        // Set before the picker opens, so that its first request for the list already fails.
        m_server->setFault(QStringLiteral("/memory-audio/selectable"), down);
        auto opened = open(window, 2);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("musicPickerRetry")), kWait);
        QVERIFY(!textOf(window, QStringLiteral("musicPickerErrorText")).isEmpty());
        QVERIFY(!findVisible(window, QStringLiteral("musicPickerGrid")));
        shoot(window, QStringLiteral("music_picker_list_failed.png"));
        leave(window, opened);
        QVERIFY(!opened->result);

        // Once more: Retry brings the grid once the list answers; a failed upload says so.
        opened = open(window, 2);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("musicPickerRetry")), kWait);
        // Must come before the click on Retry, or the repeated request would meet the same 503.
        m_server->clearFaults();
        click(window, findVisible(window, QStringLiteral("musicPickerRetry")));
        QTRY_COMPARE_WITH_TIMEOUT(tilesIn(window).size(), 5, kWait);
        // The selection the caller passed in outlives the failed load and is applied once the
        // tracks arrive.
        QVERIFY(tileOf(window, 2)->property("selected").toBool());
        StandinFault refused;
        refused.status = 500;
        refused.body = "{}";
        // Only the upload is refused; the list keeps answering.
        m_server->setFault(QStringLiteral("/memory-audio/upload"), refused);
        const QString file = m_dir.filePath(QStringLiteral("x.mp3"));
        QFile bytes(file);
        QVERIFY(bytes.open(QIODevice::WriteOnly));
        bytes.write("not really a song");
        bytes.close();
        m_app->platform.dialogs->openFile = file;
        click(window, findVisible(window, QStringLiteral("musicPickerAddTile")));
        QTRY_COMPARE_WITH_TIMEOUT(noticeText(window), QStringLiteral("Failed to upload the track"), kWait);
        // The refused file leaves no tile behind, and the earlier selection, track 2, is still
        // what leaving hands back.
        QCOMPARE(tilesIn(window).size(), 5);
        leave(window, opened);
        QVERIFY(opened->result);
        QCOMPARE(opened->result->trackId, std::optional<qint64>(2));
    }
};

QTEST_MAIN(TestMusicPickerUi)
#include "tst_music_picker_ui.moc"
