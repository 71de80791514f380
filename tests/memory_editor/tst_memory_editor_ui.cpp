// The memory editor under a display in the signed-in application against the seeded stand-in, driven
// as a user does: from the strip's create tile (an album, three picks, a drag to the top, a removal,
// a title, music from the picker, save), opened as the player opens it on an own memory and on a
// server memory, a deletion after its confirmation, and a save the server refuses.
#include "../memories/memories_app_session.h"
#include "../memories/memories_strip_driving.h"

#include "presentation/memory_editor/memory_editor_cubit.h"
#include "presentation/memory_editor/memory_editor_page.h"
#include "presentation/navigation/navigation_service.h"
#include "standin_albums.h"

#include <QtTest>

#include <clocale>

using namespace GalleryUi;
using namespace MemoriesUi;

namespace {
// The editor as the test opened it, and what it answered.
struct OpenedEditor {
    // Set last, after the editor's answer is in, so tests wait on this before they read `changed`.
    bool closed = false;
    // Meaningful only once `closed` is true; until then false just means no answer yet.
    bool changed = false;
};

// A coroutine that outlives the call that starts it, so it shares ownership of `out` instead of
// referring to a local. The answer is stored before `closed` is raised, which means a test that
// sees `closed` also sees the final `changed`.
QCoro::Task<void> openEditor(std::shared_ptr<OpenedEditor> out, qint64 memoryId, bool isUserCreated) {
    auto opening = MemoryEditorPage::open(sl().get<INavigationService>(), std::nullopt, memoryId, isUserCreated);
    out->changed = co_await std::move(opening);
    out->closed = true;
}

// The visible items of that name, in reading order.
QList<QQuickItem*> named(QQuickWindow* window, const QString& name) {
    QList<QQuickItem*> found;
    for (QQuickItem* item : visualItems(window->contentItem()))
        if (item->isVisible() && item->objectName() == name)
            found << item;
    // Items are compared by scene position, so tiles under different parents still sort together:
    // top to bottom first, then left to right. Two tiles count as one row only when their y is
    // exactly equal. After a reorder the list must be fetched again to reflect the new places.
    std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
        const QPointF pa = a->mapToScene(QPointF());
        const QPointF pb = b->mapToScene(QPointF());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return found;
}
QList<qint64> mediaIdsOf(const QList<QQuickItem*>& items) {
    QList<qint64> ids;
    // The id is read as a double, the number type of QML's JavaScript, and then narrowed back;
    // whole numbers up to 2^53 survive this unchanged.
    for (QQuickItem* item : items)
        ids << qint64(item->property("mediaId").toDouble());
    return ids;
}
// Looks a tile up by the media it shows, not by its place, and gives null when none of the given
// items shows it.
QQuickItem* withMediaId(const QList<QQuickItem*>& items, qint64 id) {
    for (QQuickItem* item : items)
        if (qint64(item->property("mediaId").toDouble()) == id)
            return item;
    return nullptr;
}
QString textIn(QQuickWindow* window, const QString& name) {
    QQuickItem* item = findVisible(window, name);
    return item ? item->property("text").toString() : QStringLiteral("<none>");
}
void wheel(QQuickWindow* window, QQuickItem* over, QPoint angleDelta) {
    const QPointF at = over->mapToScene(QPointF(over->width() / 2, over->height() / 2));
    // The event carries only an angle delta, like a plain mouse wheel, where one notch is usually
    // 120. A y of -360 is thus three notches towards the end of the content, and a positive y goes
    // back to the top.
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(window, &event);
}
// Drags with the mouse from one item's centre down or up by `dy`, in small steps, and lets go.
void dragBy(QQuickWindow* window, QQuickItem* handle, qreal dy) {
    // A failed check here leaves only this helper; the calling test runs on, though it is already
    // marked as failed.
    QVERIFY(handle);
    const QPoint from = centreOf(handle);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    const int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        // Each position is worked out from the start point, so rounding does not add up. With dy =
        // -180 the moves go to -15, -30 and so on down to -180. The pointer travels gradually with
        // a delay per move, as a drag handler needs to see movement, not one jump.
        QTest::mouseMove(window, from + QPoint(0, int(dy * i / steps)), 16);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(0, int(dy)), 16);
}
} // namespace

class TestMemoryEditorUi : public QObject {
    Q_OBJECT
    MemoriesAppSession m_session;
    // Borrowed from m_session, as is m_app: set in openHome() and valid until cleanup() closes the
    // session.
    StandinServer* m_server = nullptr;
    GalleryAppHarness* m_app = nullptr;
    // Holds the task of the opened editor, which is still waiting when openAsPlayer() returns. It
    // is empty in tests that enter through the create tile.
    std::optional<QCoro::Task<void>> m_opening;
    qint64 m_accountId = 0;

    StandinMemoriesStore& memories() { return m_server->state<StandinMemoriesStore>(); }
    qint64 personal() { return m_server->state<StandinMediaStore>().personalSpace(m_accountId); }
    // The pointer leads into the store's own list, so tests copy what they need before an action
    // that may change that list. A memory without a title never matches.
    const StandinMemory* memoryTitled(const QString& title) {
        for (const StandinMemory& m : memories().spaces[personal()].memories)
            if (m.title == title)
                return &m;
        return nullptr;
    }
    // Untitled memories are passed over because the caller reads the title of the memory it gets
    // without checking for one.
    const StandinMemory* firstWhere(bool userCreated) {
        for (const StandinMemory& m : memories().spaces[personal()].memories)
            if (m.userCreated == userCreated && m.title)
                return &m;
        return nullptr;
    }

    // The seeded account signed in at the home: media, memories, the demo's tracks and two albums of
    // its own (one of 90 media, one of 5) beside its default album.
    QQuickWindow* openHome() {
        // The callback fills the server's stores for the new account; the albums are made here so
        // that their sizes are known to the tests.
        QQuickWindow* window = m_session.open(QStringLiteral("edit"), 400, [](StandinServer& server, qint64 accountId) {
            auto& media = server.state<StandinMediaStore>();
            auto& albums = server.state<StandinAlbumsStore>();
            albums.addPersonal(accountId, QStringLiteral("My Archive"), true);
            const qint64 big = albums.addPersonal(accountId, QStringLiteral("Lisbon weekends")).id;
            const qint64 small = albums.addPersonal(accountId, QStringLiteral("Birthdays")).id;
            int n = 0;
            for (const StandinMediaRecord& r : media.space(media.personalSpace(accountId))) {
                // Skipped media do not advance `n`, so the albums fill by usable media alone:
                // numbers 0 to 89 go to the large album, 90 to 94 to the small one, and the rest
                // to neither. The large one then shows "90 files" and needs a second page.
                if (r.trashed() || r.archived)
                    continue;
                if (n < 90)
                    media.addToAlbum(big, r.id);
                else if (n < 95)
                    media.addToAlbum(small, r.id);
                ++n;
            }
        });
        m_server = m_session.server.get();
        m_app = m_session.app.get();
        m_accountId = m_session.accountId;
        return window;
    }
    // Read from the visible page on each call and never kept, so it gives null once the editor has
    // closed instead of a stale pointer.
    MemoryEditorCubit* editor(QQuickWindow* window) {
        QQuickItem* page = findVisible(window, QStringLiteral("memoryEditorPage"));
        return page ? page->property("editor").value<MemoryEditorCubit*>() : nullptr;
    }
    std::shared_ptr<OpenedEditor> openAsPlayer(QQuickWindow* window, qint64 memoryId, bool isUserCreated) {
        auto opened = std::make_shared<OpenedEditor>();
        // The test macros leave through a bare return, which would not compile in a function that
        // returns a value, so they sit in a lambda. A failure ends only the lambda, and the
        // function still returns `opened`.
        [&] {
            // Only the home may be on the stack. When a test opens the editor a second time, this
            // waits until the earlier one has been popped.
            QTRY_COMPARE_WITH_TIMEOUT(window->property("depth").toInt(), 1, kWait);
            QVERIFY(pagesAtRest(window));
        }();
        // Replaces the task of an earlier opening, which by now has answered.
        m_opening.emplace(openEditor(opened, memoryId, isUserCreated));
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("memoryEditorPage")), kWait);
            // The page appears before its content is loaded; waiting for the prefill to end lets
            // callers read the title and frames at once.
            QTRY_VERIFY_WITH_TIMEOUT(editor(window) && !editor(window)->prefilling(), kWait);
            QVERIFY(pagesAtRest(window));
        }();
        return opened;
    }
    // Finds the album by the name its tile displays, among visible tiles only, and gives null
    // while the list has not shown it yet.
    QQuickItem* albumTile(QQuickWindow* window, const QString& name) {
        for (QQuickItem* tile : named(window, QStringLiteral("memoryEditorAlbumTile")))
            if (findVisible(tile, QStringLiteral("memoryEditorAlbumTileName"))->property("text").toString() == name)
                return tile;
        return nullptr;
    }
    void typeTitle(QQuickWindow* window, const QString& text) {
        QQuickItem* field = findVisible(window, QStringLiteral("memoryEditorTitleField"));
        click(window, field);
        // Key events go to the focused item, so typing has to wait until the click has moved the
        // focus into the field.
        QTRY_VERIFY(field->hasActiveFocus());
        // Select all and Backspace clear a prefilled title, so the text replaces it and is not
        // added to it.
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Backspace);
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
        QTest::keyClick(window, Qt::Key_Return);
        // Return must take the focus out of the field before the test goes on to click elsewhere.
        QTRY_VERIFY(!field->hasActiveFocus());
    }
    // Both themes at the window's width.
    void shootAll(QQuickWindow* window, const QString& name) {
        // The width becomes part of the name, as in memory_editor_albums_1440, so the two data
        // rows do not overwrite each other's pictures.
        shootBothThemes(&m_app->engine, window, name + QStringLiteral("_%1").arg(window->width()), 800);
    }

private slots:
    // On Unix the Qt application object takes the locale from the environment. This runs after it
    // is created and puts the decimal point back for C number functions.
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }
    // Runs before each test and each data row, so no service registered by the previous one is
    // carried over.
    void init() { sl().reset(); }
    void cleanup() {
        // The task goes first, while the application it waits on still exists; the borrowed
        // pointers are cleared once the session that owns their targets is closed.
        m_opening.reset();
        m_session.close();
        m_server = nullptr;
        m_app = nullptr;
    }

    // From the strip's create tile: an album, three picks added, the third dragged to the top, one
    // removed, a title, music from the picker, save; the stand-in holds it and the strip shows it.
    void createFromTheStrip_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("1440") << 1440;
        QTest::newRow("1000") << 1000;
    }
    void createFromTheStrip() {
        QFETCH(int, width);
        QQuickWindow* window = openHome();
        QVERIFY(window);
        window->resize(width, 900);
        QTRY_COMPARE(window->width(), width);
        // Taken before anything is created; the strip must show one more than this at the end.
        const int before = int(memories().spaces[personal()].memories.size());
        QQuickItem* strip = stripWith(window, before);
        QVERIFY(strip);
        click(window, findVisible(strip, QStringLiteral("memoriesCreateTile")));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("memoryEditorPage")), kWait);
        QVERIFY(!findVisible(window, QStringLiteral("placeholderRoute")));
        QTRY_VERIFY_WITH_TIMEOUT(albumTile(window, QStringLiteral("Lisbon weekends")), kWait);
        QVERIFY(pagesAtRest(window));
        // No delete for a new memory; nothing to save yet; the default album under its label.
        QVERIFY(!findVisible(window, QStringLiteral("memoryEditorDelete")));
        QVERIFY(!findVisible(window, QStringLiteral("memoryEditorSave"))->isEnabled());
        QVERIFY(albumTile(window, QStringLiteral("My Archive")));
        QCOMPARE(textIn(window, QStringLiteral("memoryEditorMusicTitle")), QStringLiteral("Choose a track"));
        QCOMPARE(textIn(window, QStringLiteral("memoryEditorEmptyComposition")), QStringLiteral("Pick frames from the albums below"));
        QCOMPARE(findVisible(albumTile(window, QStringLiteral("Lisbon weekends")), QStringLiteral("memoryEditorAlbumTileCount"))
                     ->property("text").toString(),
                 QStringLiteral("90 files"));
        shootAll(window, QStringLiteral("memory_editor_albums"));

        click(window, albumTile(window, QStringLiteral("Lisbon weekends")));
        QTRY_COMPARE_WITH_TIMEOUT(named(window, QStringLiteral("memoryEditorMediaTile")).size() >= 15, true, kWait);
        // The album holds 90, so 60 shows that only the first page has been loaded.
        QCOMPARE(editor(window)->mediaCount(), 60);
        QCOMPARE(textIn(window, QStringLiteral("memoryEditorAlbumName")), QStringLiteral("Lisbon weekends"));
        QQuickItem* grid = findVisible(window, QStringLiteral("memoryEditorMediaGrid"));
        // The grid must have stopped moving, or the positions read next would be out of date when
        // the clicks land.
        QVERIFY(itemAtRest(grid));
        // The ids in the order shown are the reference for each later check of the composition.
        const QList<qint64> album = mediaIdsOf(named(window, QStringLiteral("memoryEditorMediaTile")));
        // Clicked out of order on purpose: picks 6, 1, 3 must arrive as 1, 3, 6, the album's order
        // and not that of the clicks. The tile is looked up again by id before each click.
        for (int i : {6, 1, 3})
            click(window, withMediaId(named(window, QStringLiteral("memoryEditorMediaTile")), album.at(i)));
        QTRY_COMPARE(editor(window)->pickCount(), 3);
        QCOMPARE(findVisible(window, QStringLiteral("memoryEditorAddSelected"))->property("label").toString(), QStringLiteral("Add (3)"));
        shootAll(window, QStringLiteral("memory_editor_picks"));

        click(window, findVisible(window, QStringLiteral("memoryEditorAddSelected")));
        QTRY_COMPARE(named(window, QStringLiteral("memoryEditorFrameTile")).size(), 3);
        QCOMPARE(mediaIdsOf(named(window, QStringLiteral("memoryEditorFrameTile"))), (QList<qint64>{album.at(1), album.at(3), album.at(6)}));
        QVERIFY(!findVisible(window, QStringLiteral("memoryEditorAddSelected")));
        // Scrolled to the end of the first page, the grid asks for the next one.
        for (int i = 0; i < 60 && editor(window)->mediaCount() < 90; ++i) {
            wheel(window, grid, QPoint(0, -360));
            QTest::qWait(30);
        }
        QTRY_COMPARE_WITH_TIMEOUT(editor(window)->mediaCount(), 90, kWait);
        QVERIFY(!editor(window)->mediaHasMore());
        // Far more than the way down, so the grid ends at its top, where the tile clicked next is
        // visible again.
        wheel(window, grid, QPoint(0, 360 * 40));
        QVERIFY(itemAtRest(grid));
        // A frame is veiled and takes no taps.
        click(window, withMediaId(named(window, QStringLiteral("memoryEditorMediaTile")), album.at(1)));
        // A fixed wait, because nothing is expected to change: a retrying check would pass at
        // once, before a wrong pick could show up.
        QTest::qWait(100);
        QCOMPARE(editor(window)->pickCount(), 0);

        // The third dragged by its handle to the top: the cover pill moves with it.
        QList<QQuickItem*> rows = named(window, QStringLiteral("memoryEditorFrameTile"));
        // The distance between the tops of two rows, spacing included. With rows at 100, 180 and
        // 260 it is 80, and a drag of -160 brings the third row to the place of the first.
        const qreal pitch = rows.at(1)->mapToScene(QPointF()).y() - rows.at(0)->mapToScene(QPointF()).y();
        dragBy(window, findVisible(rows.at(2), QStringLiteral("memoryEditorFrameHandle")), -2 * pitch);
        QTRY_COMPARE(mediaIdsOf(named(window, QStringLiteral("memoryEditorFrameTile"))), (QList<qint64>{album.at(6), album.at(1), album.at(3)}));
        // The old list still has the order from before the drag, so the rows are read again before
        // they are addressed by place.
        rows = named(window, QStringLiteral("memoryEditorFrameTile"));
        QVERIFY(findVisible(rows.at(0), QStringLiteral("memoryEditorCoverBadge")));
        QVERIFY(!findVisible(rows.at(1), QStringLiteral("memoryEditorCoverBadge")));
        // The first frame cannot go further up, nor the last further down.
        QVERIFY(!findVisible(rows.at(0), QStringLiteral("memoryEditorFrameUp"))->isEnabled());
        QVERIFY(!findVisible(rows.at(2), QStringLiteral("memoryEditorFrameDown"))->isEnabled());
        QCOMPARE(textIn(window, QStringLiteral("memoryEditorFramesCount")), QStringLiteral("3 frames"));
        shootAll(window, QStringLiteral("memory_editor_frames"));

        // The middle row is now album.at(1), so 6 and 3 remain, in that order.
        click(window, findVisible(rows.at(1), QStringLiteral("memoryEditorFrameRemove")));
        QTRY_COMPARE(mediaIdsOf(named(window, QStringLiteral("memoryEditorFrameTile"))), (QList<qint64>{album.at(6), album.at(3)}));
        typeTitle(window, QStringLiteral("Lisbon in spring"));

        // Music from the picker: the first of the demo's tracks.
        click(window, findVisible(window, QStringLiteral("memoryEditorMusicBar")));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("musicPickerPage")), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(named(window, QStringLiteral("musicPickerTrackTile")).size() >= 3, kWait);
        QVERIFY(pagesAtRest(window));
        QQuickItem* first = named(window, QStringLiteral("musicPickerTrackTile")).first();
        // Kept before the picker closes, as the tile may not outlive its page; both values are
        // compared later with the editor and the saved memory.
        const qint64 trackId = qint64(first->property("trackId").toDouble());
        const QString trackTitle = first->property("trackTitle").toString();
        click(window, findVisible(first, QStringLiteral("musicPickerSelectCircle")));
        QTRY_VERIFY(first->property("selected").toBool());
        click(window, findVisible(window, QStringLiteral("musicPickerBack")));
        // Depth 2 is the home with the editor on it, so only the picker has been popped.
        QTRY_COMPARE_WITH_TIMEOUT(window->property("depth").toInt(), 2, kWait);
        QVERIFY(pagesAtRest(window));
        QTRY_COMPARE(textIn(window, QStringLiteral("memoryEditorMusicTitle")), trackTitle);
        // The typed title has to survive the trip to the picker and back.
        QCOMPARE(textIn(window, QStringLiteral("memoryEditorTitleField")), QStringLiteral("Lisbon in spring"));
        shootAll(window, QStringLiteral("memory_editor_music"));

        QVERIFY(findVisible(window, QStringLiteral("memoryEditorSave"))->isEnabled());
        click(window, findVisible(window, QStringLiteral("memoryEditorSave")));
        // Back at depth 1 the editor has closed itself, which it does after a successful save; the
        // store can be read from here on.
        QTRY_COMPARE_WITH_TIMEOUT(window->property("depth").toInt(), 1, kWait);
        const StandinMemory* made = memoryTitled(QStringLiteral("Lisbon in spring"));
        QVERIFY(made);
        QCOMPARE(made->fileIds, (QList<qint64>{album.at(6), album.at(3)}));
        // The cover follows the order of the frames: it is the one dragged to the top, not the
        // first one picked.
        QCOMPARE(made->coverFileId, std::optional<qint64>(album.at(6)));
        QCOMPARE(made->audioTrackId, std::optional<qint64>(trackId));
        QVERIFY(stripWith(window, before + 1));
    }

    // As the player opens it: an own memory changed and saved reads back changed (the answer is
    // true); a server memory copied is a new memory and the original stays as it was.
    void openedAsThePlayerOpensIt() {
        QQuickWindow* window = openHome();
        QVERIFY(window);
        QVERIFY(stripWith(window, int(memories().spaces[personal()].memories.size())));
        const StandinMemory* own = firstWhere(true);
        QVERIFY(own);
        // The id and files are copied out because the save changes the stored memory that `own`
        // points to.
        const qint64 ownId = own->id;
        const QList<qint64> ownFiles = own->fileIds;
        auto opened = openAsPlayer(window, ownId, true);
        QCOMPARE(textIn(window, QStringLiteral("memoryEditorTitleField")), *own->title);
        QVERIFY(findVisible(window, QStringLiteral("memoryEditorDelete")));
        QCOMPARE(mediaIdsOf(named(window, QStringLiteral("memoryEditorFrameTile"))), ownFiles);
        // Moving the first frame down swaps the first two, so the memory needs at least two
        // frames. The expected list is built the same way further down.
        click(window, findVisible(named(window, QStringLiteral("memoryEditorFrameTile")).first(),
                                  QStringLiteral("memoryEditorFrameDown")));
        QTRY_COMPARE(mediaIdsOf(named(window, QStringLiteral("memoryEditorFrameTile"))).first(), ownFiles.at(1));
        typeTitle(window, QStringLiteral("Favourites, again"));
        click(window, findVisible(window, QStringLiteral("memoryEditorSave")));
        QTRY_VERIFY_WITH_TIMEOUT(opened->closed, kWait);
        QVERIFY(opened->changed);
        QList<qint64> swapped = ownFiles;
        swapped.swapItemsAt(0, 1);
        QCOMPARE(memories().find(personal(), ownId)->fileIds, swapped);
        QCOMPARE(memories().find(personal(), ownId)->title, std::optional<QString>(QStringLiteral("Favourites, again")));

        const StandinMemory* server = firstWhere(false);
        QVERIFY(server);
        const qint64 serverId = server->id;
        // A full copy and not a pointer: saving adds a memory to the same list, and the original
        // is compared against this afterwards.
        const StandinMemory original = *server;
        const int count = int(memories().spaces[personal()].memories.size());
        opened = openAsPlayer(window, serverId, false);
        // The original has a title, yet the field starts empty: the frames are taken over into the
        // copy, the title is not.
        QCOMPARE(textIn(window, QStringLiteral("memoryEditorTitleField")), QString());
        QVERIFY(!findVisible(window, QStringLiteral("memoryEditorDelete")));
        QCOMPARE(mediaIdsOf(named(window, QStringLiteral("memoryEditorFrameTile"))), original.fileIds);
        shootBothThemes(&m_app->engine, window, QStringLiteral("memory_editor_fork_1440"), 800);
        typeTitle(window, QStringLiteral("My copy"));
        click(window, findVisible(window, QStringLiteral("memoryEditorSave")));
        QTRY_VERIFY_WITH_TIMEOUT(opened->closed, kWait);
        QVERIFY(opened->changed);
        QCOMPARE(int(memories().spaces[personal()].memories.size()), count + 1);
        const StandinMemory* copy = memoryTitled(QStringLiteral("My copy"));
        QVERIFY(copy);
        // The copy remembers which memory it was made from.
        QCOMPARE(copy->fromMemoryId, std::optional<qint64>(serverId));
        QCOMPARE(copy->fileIds, original.fileIds);
        QCOMPARE(memories().find(personal(), serverId)->title, original.title);
        QCOMPARE(memories().find(personal(), serverId)->fileIds, original.fileIds);

        // The close button answers false and changes nothing.
        opened = openAsPlayer(window, serverId, false);
        click(window, findVisible(window, QStringLiteral("memoryEditorClose")));
        QTRY_VERIFY_WITH_TIMEOUT(opened->closed, kWait);
        QVERIFY(!opened->changed);
        // Still count + 1: the one extra is the copy saved above, and closing added nothing.
        QCOMPARE(int(memories().spaces[personal()].memories.size()), count + 1);
    }

    // An own memory deleted after the confirmation is gone; a save the server refuses keeps what was
    // typed and shows the message.
    void deleteAndRefusedSave() {
        QQuickWindow* window = openHome();
        QVERIFY(window);
        QVERIFY(stripWith(window, int(memories().spaces[personal()].memories.size())));
        // Only the id is kept, since the memory itself is gone by the end of the test.
        const qint64 ownId = firstWhere(true)->id;

        StandinFault refused;
        refused.status = 500;
        // The fault is limited to PATCH, the method that saves an existing memory, so that the
        // deletion later in this test can still succeed.
        refused.method = "PATCH";
        m_server->setFault(QStringLiteral("/memories/%1").arg(ownId), refused);
        auto opened = openAsPlayer(window, ownId, true);
        typeTitle(window, QStringLiteral("Not saved yet"));
        click(window, findVisible(window, QStringLiteral("memoryEditorSave")));
        QTRY_VERIFY_WITH_TIMEOUT(!noticeText(window).isEmpty(), kWait);
        // After a refused save the editor stays open and has given no answer; status, title,
        // frames and an enabled save button show that the user can try again.
        QVERIFY(!opened->closed);
        QCOMPARE(editor(window)->statusName(), QStringLiteral("failed"));
        QCOMPARE(textIn(window, QStringLiteral("memoryEditorTitleField")), QStringLiteral("Not saved yet"));
        QVERIFY(editor(window)->frameCount() > 0);
        QVERIFY(findVisible(window, QStringLiteral("memoryEditorSave"))->isEnabled());
        shoot(window, QStringLiteral("memory_editor_save_refused_1440_light.png"), 300);

        click(window, findVisible(window, QStringLiteral("memoryEditorDelete")));
        QTRY_VERIFY_WITH_TIMEOUT(findLabelled(window, QStringLiteral("Delete")), kWait);
        // Gives the confirmation time to settle before it is pictured and clicked.
        QTest::qWait(300);
        shoot(window, QStringLiteral("memory_editor_delete_confirm_1440_light.png"), 300);
        click(window, findLabelled(window, QStringLiteral("Delete")));
        QTRY_VERIFY_WITH_TIMEOUT(opened->closed, kWait);
        // A deletion counts as a change too, so the opener gets true although the earlier save
        // failed.
        QVERIFY(opened->changed);
        QVERIFY(!memories().find(personal(), ownId));
    }
};

// Supplies main() with the Qt application the tests need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestMemoryEditorUi)
#include "tst_memory_editor_ui.moc"
