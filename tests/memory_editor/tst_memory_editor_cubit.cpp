// The memory editor's state holder over the real use cases and HTTP client against the stand-in:
// the three modes and what they send, the bodies, the frame order, picking, the album pages and
// their races, the track's title and the outcomes of saves, deletes and a failed load.
#include "memory_editor_fixture.h"

#include <QJsonArray>
#include <QtTest>

namespace {
constexpr int kWait = 10000;

QJsonObject bodyOf(const StandinRequest& request) {
    return request.object();
}
QList<qint64> idsIn(const QJsonValue& value) {
    QList<qint64> ids;
    for (const QJsonValue& v : value.toArray())
        ids.append(v.toInteger());
    return ids;
}
int requestsWith(StandinServer& server, const QByteArray& method, const QString& path) {
    int n = 0;
    for (const StandinRequest& r : server.requestsTo(path))
        n += r.method == method ? 1 : 0;
    return n;
}
} // namespace

class TestMemoryEditorCubit : public QObject {
    Q_OBJECT

    // An editor with the first `count` media of a new album of 12 as frames, in the album's order.
    static void addFrames(MemoryEditorCubit& editor, qint64 albumId, int count) {
        editor.openAlbumAt(MemoryEditorFixture::albumRow(editor, albumId));
        QTRY_VERIFY_WITH_TIMEOUT(!editor.state().mediaLoading && !editor.state().media.isEmpty(), kWait);
        for (int i = 0; i < count; ++i)
            editor.togglePick(editor.state().media.at(i)->id);
        editor.addSelected();
    }

private slots:
    // create sends no detail request and saves only with a frame; editOwn is prefilled and patches
    // that memory; a fork starts without the title, posts a new memory naming its origin, leaves the
    // original as it was and deletes nothing.
    void modes_data() {
        QTest::addColumn<bool>("hasMemory");
        QTest::addColumn<bool>("userCreated");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("create") << false << false << "create" << QByteArray("POST");
        QTest::newRow("editOwn") << true << true << "editOwn" << QByteArray("PATCH");
        QTest::newRow("forkServer") << true << false << "forkServer" << QByteArray("POST");
    }
    void modes() {
        QFETCH(bool, hasMemory);
        QFETCH(bool, userCreated);
        QFETCH(QString, mode);
        QFETCH(QByteArray, method);
        MemoryEditorFixture f;
        const qint64 albumId = f.personalAlbum(QStringLiteral("Walks"), 12);
        StandinMemory original = MemoriesStandinHarness::memory(userCreated ? "custom" : "trip", "Old title");
        original.userCreated = userCreated;
        original.canEdit = userCreated;
        original.audioTrackId = 2;
        const qint64 memoryId = f.addMemory(f.personalSpace(), original, 3);
        const QList<qint64> originalFiles = f.memories().find(f.personalSpace(), memoryId)->fileIds;

        MemoryEditorArgs args;
        if (hasMemory)
            args.memoryId = memoryId;
        args.isUserCreated = userCreated;
        auto editor = f.editor(args);
        QCOMPARE(editor->modeName(), mode);
        QVERIFY(!editor->state().prefilling);
        // Qt may send a GET once more by itself: at least one detail request with a memory, none without.
        QCOMPARE(f.server->requestsTo(QStringLiteral("/memories/%1").arg(memoryId)).isEmpty(), !hasMemory);
        if (hasMemory) {
            QCOMPARE(MemoryEditorFixture::idsOf(editor->state().frames), originalFiles);
            QCOMPARE(editor->state().selectedAudioTrackId, std::optional<qint64>(2));
            QCOMPARE(editor->state().title, userCreated ? QStringLiteral("Old title") : QString());
            QCOMPARE(editor->pendingTitle(), editor->state().title);
        } else {
            QVERIFY(editor->state().frames.isEmpty());
            QVERIFY(!editor->canSave());
        }

        addFrames(*editor, albumId, 2);
        QVERIFY(editor->canSave());
        // The last added frame goes to the top: the cover.
        editor->reorderFrame(editor->frameCount() - 1, 0);
        const QList<qint64> order = MemoryEditorFixture::idsOf(editor->state().frames);
        editor->setTitle(QStringLiteral("  Evening walks "));
        f.server->clearRequests();
        editor->save();
        QTRY_COMPARE_WITH_TIMEOUT(editor->statusName(), QStringLiteral("saved"), kWait);
        QCOMPARE(editor->actionNonce(), 1.0);

        const QString path = method == "PATCH" ? QStringLiteral("/memories/%1").arg(memoryId) : QStringLiteral("/memories");
        QCOMPARE(requestsWith(*f.server, method, path), 1);
        const QJsonObject body = bodyOf(f.server->requestsTo(path).last());
        QCOMPARE(idsIn(body.value(QStringLiteral("file_ids"))), order);
        QCOMPARE(body.value(QStringLiteral("cover_file_id")).toInteger(), order.first());
        QCOMPARE(body.value(QStringLiteral("title")).toString(), QStringLiteral("Evening walks"));
        QCOMPARE(body.contains(QStringLiteral("from_memory_id")), mode == u"forkServer");
        if (mode == u"forkServer") {
            QCOMPARE(body.value(QStringLiteral("from_memory_id")).toInteger(), memoryId);
            const StandinMemory* kept = f.memories().find(f.personalSpace(), memoryId);
            QVERIFY(kept);
            QCOMPARE(kept->fileIds, originalFiles);
            QCOMPARE(kept->title, std::optional<QString>(QStringLiteral("Old title")));
            QCOMPARE(f.memories().spaces[f.personalSpace()].memories.size(), 2);
        }
        if (mode == u"editOwn") {
            QCOMPARE(f.memories().find(f.personalSpace(), memoryId)->fileIds, order);
        }

        // Only the user's own memory can be deleted.
        editor->delete_();
        if (mode == u"editOwn") {
            QTRY_COMPARE_WITH_TIMEOUT(editor->statusName(), QStringLiteral("deleted"), kWait);
            QVERIFY(!f.memories().find(f.personalSpace(), memoryId));
        } else {
            QTest::qWait(50);
            QCOMPARE(requestsWith(*f.server, "DELETE", QStringLiteral("/memories/%1").arg(memoryId)), 0);
            QCOMPARE(editor->statusName(), QStringLiteral("saved"));
        }
    }

    // A title of white space is no title, no track is no track id; cleared in editOwn, neither is sent.
    void bodies_data() {
        QTest::addColumn<bool>("editOwn");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("clearTrack");
        QTest::addColumn<bool>("sendsTitle");
        QTest::addColumn<bool>("sendsTrack");
        QTest::newRow("create, white space, no track") << false << "  \t " << true << false << false;
        QTest::newRow("create, title and track") << false << "Lake" << false << true << true;
        QTest::newRow("editOwn, both cleared") << true << "" << true << false << false;
    }
    void bodies() {
        QFETCH(bool, editOwn);
        QFETCH(QString, typed);
        QFETCH(bool, clearTrack);
        QFETCH(bool, sendsTitle);
        QFETCH(bool, sendsTrack);
        MemoryEditorFixture f;
        const qint64 albumId = f.personalAlbum(QStringLiteral("Lake"), 6);
        MemoryEditorArgs args;
        if (editOwn) {
            StandinMemory own = MemoriesStandinHarness::memory("custom", "Mine");
            own.userCreated = own.canEdit = true;
            own.audioTrackId = 3;
            args.memoryId = f.addMemory(f.personalSpace(), own, 2);
            args.isUserCreated = true;
        }
        auto editor = f.editor(args);
        addFrames(*editor, albumId, 1);
        editor->setTitle(typed);
        if (clearTrack)
            editor->setAudioTrackValue(QVariant(), QVariant());
        else
            editor->setAudioTrack(2, QStringLiteral("Two"));
        f.server->clearRequests();
        editor->save();
        QTRY_COMPARE_WITH_TIMEOUT(editor->statusName(), QStringLiteral("saved"), kWait);
        const QList<StandinRequest> sent = editOwn ? f.server->requestsTo(QStringLiteral("/memories/%1").arg(*args.memoryId))
                                                   : f.server->requestsTo(QStringLiteral("/memories"));
        QVERIFY(!sent.isEmpty());
        const QJsonObject body = bodyOf(sent.last());
        QCOMPARE(body.contains(QStringLiteral("title")), sendsTitle);
        QCOMPARE(body.contains(QStringLiteral("audio_track_id")), sendsTrack);
        if (editOwn) {
            // The stand-in takes an update's body as the memory's content: the title is gone.
            QCOMPARE(f.memories().find(f.personalSpace(), *args.memoryId)->title, std::optional<QString>());
        }
    }

    // Four frames: the reorderable list's index rule, the arrows at the ends and removing the cover.
    void frameOrder_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QList<int>>("order"); // positions of the original frames
        QTest::newRow("0 to 4: the first last") << "reorder" << 0 << 4 << QList<int>{1, 2, 3, 0};
        QTest::newRow("3 to 0: the last first") << "reorder" << 3 << 0 << QList<int>{3, 0, 1, 2};
        QTest::newRow("1 to 3") << "reorder" << 1 << 3 << QList<int>{0, 2, 1, 3};
        QTest::newRow("old out of range") << "reorder" << 4 << 0 << QList<int>{0, 1, 2, 3};
        QTest::newRow("old below 0") << "reorder" << -1 << 2 << QList<int>{0, 1, 2, 3};
        QTest::newRow("new beyond the end") << "reorder" << 1 << 9 << QList<int>{0, 2, 3, 1};
        QTest::newRow("up at the top") << "up" << 0 << 0 << QList<int>{0, 1, 2, 3};
        QTest::newRow("up") << "up" << 2 << 0 << QList<int>{0, 2, 1, 3};
        QTest::newRow("down at the bottom") << "down" << 3 << 0 << QList<int>{0, 1, 2, 3};
        QTest::newRow("down") << "down" << 0 << 0 << QList<int>{1, 0, 2, 3};
        QTest::newRow("remove the cover") << "remove" << 0 << 0 << QList<int>{1, 2, 3};
    }
    void frameOrder() {
        QFETCH(QString, op);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QList<int>, order);
        MemoryEditorFixture f;
        const qint64 albumId = f.personalAlbum(QStringLiteral("Four"), 4);
        auto editor = f.editor({});
        addFrames(*editor, albumId, 4);
        const QList<qint64> before = MemoryEditorFixture::idsOf(editor->state().frames);
        QCOMPARE(before.size(), 4);
        if (op == u"reorder")
            editor->reorderFrame(a, b);
        else if (op == u"up")
            editor->moveFrameUp(a);
        else if (op == u"down")
            editor->moveFrameDown(a);
        else
            editor->removeFrame(before.at(a));
        QList<qint64> expected;
        for (int i : order)
            expected.append(before.at(i));
        QCOMPARE(MemoryEditorFixture::idsOf(editor->state().frames), expected);
        // The frames list the screen shows follows, row by row.
        auto* rows = qobject_cast<QAbstractItemModel*>(editor->framesModel());
        QCOMPARE(rows->rowCount(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(qint64(rows->data(rows->index(i, 0), Qt::UserRole + 2).toDouble()), expected.at(i));
    }

    // Picks are added in the album's order; a frame cannot be picked; another album drops the picks.
    void picks() {
        MemoryEditorFixture f;
        const qint64 first = f.personalAlbum(QStringLiteral("First"), 10);
        const qint64 second = f.personalAlbum(QStringLiteral("Second"), 5);
        auto editor = f.editor({});
        editor->openAlbumAt(MemoryEditorFixture::albumRow(*editor, first));
        QTRY_COMPARE_WITH_TIMEOUT(editor->mediaCount(), 10, kWait);
        const QList<qint64> album = MemoryEditorFixture::idsOf(editor->state().media);
        for (int i : {7, 2, 5})
            editor->togglePick(album.at(i));
        editor->togglePick(album.at(9));
        editor->togglePick(album.at(9)); // picked and unpicked
        QCOMPARE(editor->pickCount(), 3);
        editor->addSelected();
        QCOMPARE(MemoryEditorFixture::idsOf(editor->state().frames), (QList<qint64>{album.at(2), album.at(5), album.at(7)}));
        QCOMPARE(editor->pickCount(), 0);
        QVERIFY(editor->hasCurrentAlbum());

        editor->togglePick(album.at(2));
        QCOMPARE(editor->pickCount(), 0);
        editor->togglePick(album.at(0));
        editor->openAlbumAt(MemoryEditorFixture::albumRow(*editor, second));
        QCOMPARE(editor->pickCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(editor->mediaCount(), 5, kWait);
        editor->addSelected();
        QCOMPARE(editor->frameCount(), 3);
    }

    // Album B opened while a page of A is slow: A's answer is dropped.
    void latestPageCounts() {
        MemoryEditorFixture f;
        const qint64 a = f.personalAlbum(QStringLiteral("A"), 8);
        const qint64 b = f.personalAlbum(QStringLiteral("B"), 3);
        auto editor = f.editor({});
        StandinFault slow;
        slow.delayMs = 600;
        f.server->setFault(MemoryEditorFixture::mediaPath(a), slow);
        editor->openAlbumAt(MemoryEditorFixture::albumRow(*editor, a));
        QTRY_COMPARE_WITH_TIMEOUT(f.server->requestsTo(MemoryEditorFixture::mediaPath(a)).size(), 1, kWait);
        editor->openAlbumAt(MemoryEditorFixture::albumRow(*editor, b));
        QTRY_COMPARE_WITH_TIMEOUT(editor->mediaCount(), 3, kWait);
        QTest::qWait(900);
        QCOMPARE(editor->mediaCount(), 3);
        QCOMPARE(editor->currentAlbumValue().id, b);

        // Closed while its page is on the way: the list stays closed and empty.
        f.server->setFault(MemoryEditorFixture::mediaPath(b), slow);
        editor->reopenAlbum();
        editor->closeAlbum();
        QTest::qWait(900);
        QVERIFY(!editor->hasCurrentAlbum());
        QCOMPARE(editor->mediaCount(), 0);
        QVERIFY(!editor->mediaLoading());
    }

    // Pages of 60: loadMoreMedia asks only while more exist and none is loading; a failed first page
    // is retried by opening the album again; a failed later page keeps the tiles and asks nothing
    // until the grid's end comes into view again.
    void pages() {
        MemoryEditorFixture f;
        const qint64 big = f.personalAlbum(QStringLiteral("Big"), 130);
        const QString path = MemoryEditorFixture::mediaPath(big);
        auto editor = f.editor({});
        StandinFault down;
        down.status = 503;
        down.times = 1;
        f.server->setFault(path, down);
        editor->openAlbumAt(MemoryEditorFixture::albumRow(*editor, big));
        QTRY_VERIFY_WITH_TIMEOUT(editor->hasMediaError(), kWait);
        QCOMPARE(editor->mediaCount(), 0);
        editor->reopenAlbum();
        QTRY_COMPARE_WITH_TIMEOUT(editor->mediaCount(), 60, kWait);
        QVERIFY(!editor->hasMediaError());
        QVERIFY(editor->mediaHasMore());
        QCOMPARE(f.server->requestsTo(path).last().query.queryItemValue(QStringLiteral("per_page")), QStringLiteral("60"));

        // One page at a time.
        f.server->clearRequests();
        editor->loadMoreMedia();
        editor->loadMoreMedia();
        QTRY_COMPARE_WITH_TIMEOUT(editor->mediaCount(), 120, kWait);
        QCOMPARE(f.server->requestsTo(path).size(), 1);
        QCOMPARE(f.server->requestsTo(path).first().query.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));

        f.server->setFault(path, down);
        editor->loadMoreMedia();
        QTRY_VERIFY_WITH_TIMEOUT(editor->hasMediaError(), kWait);
        QCOMPARE(editor->mediaCount(), 120);
        f.server->clearRequests();
        editor->loadMoreMedia();
        editor->loadMoreMedia();
        QTest::qWait(100);
        QCOMPARE(f.server->requestsTo(path).size(), 0);
        editor->mediaEndLeftView();
        editor->loadMoreMedia();
        QTRY_COMPARE_WITH_TIMEOUT(editor->mediaCount(), 130, kWait);
        QVERIFY(!editor->mediaHasMore());
        QCOMPARE(f.server->requestsTo(path).first().query.queryItemValue(QStringLiteral("page")), QStringLiteral("3"));
        f.server->clearRequests();
        editor->loadMoreMedia();
        QTest::qWait(100);
        QCOMPARE(f.server->requestsTo(path).size(), 0);
    }

    // A family's albums and pages come from the family's routes, 60 at a time.
    void familySpace() {
        MemoryEditorFixture f;
        f.joinFamily(41, QStringLiteral("owner"), 80);
        const qint64 general = f.familyAlbum(41, QStringLiteral("General"), 70, true);
        MemoryEditorArgs args;
        args.familyId = 41;
        auto editor = f.editor(args);
        QVERIFY(editor->inFamily());
        QVERIFY(MemoryEditorFixture::albumRow(*editor, general) >= 0);
        editor->openAlbumAt(MemoryEditorFixture::albumRow(*editor, general));
        QTRY_COMPARE_WITH_TIMEOUT(editor->mediaCount(), 60, kWait);
        const QString path = QStringLiteral("/families/41/albums/%1/media").arg(general);
        QCOMPARE(f.server->requestsTo(path).last().query.queryItemValue(QStringLiteral("per_page")), QStringLiteral("60"));
        QVERIFY(editor->mediaHasMore());
    }

    // The track's title is looked up after the load and applies only while that track is chosen; a
    // failed lookup names nothing.
    void trackTitle() {
        MemoryEditorFixture f;
        f.server->state<StandinMemoryAudioStore>().demo();
        StandinMemory own = MemoriesStandinHarness::memory("custom", "Tune");
        own.userCreated = own.canEdit = true;
        own.audioTrackId = 2;
        MemoryEditorArgs args;
        args.memoryId = f.addMemory(f.personalSpace(), own, 2);
        args.isUserCreated = true;

        auto named = f.editor(args);
        QTRY_VERIFY_WITH_TIMEOUT(!named->audioTrackTitle().isEmpty(), kWait);

        StandinFault slow;
        slow.delayMs = 500;
        f.server->setFault(QStringLiteral("/memory-audio/selectable"), slow);
        auto late = std::make_unique<MemoryEditorCubit>(args, f.deps());
        late->start();
        QTRY_COMPARE_WITH_TIMEOUT(late->state().selectedAudioTrackId, std::optional<qint64>(2), kWait);
        late->setAudioTrack(3, QStringLiteral("Mine now"));
        QTest::qWait(800);
        QCOMPARE(late->audioTrackTitle(), QStringLiteral("Mine now"));

        StandinFault down;
        down.status = 500;
        f.server->setFault(QStringLiteral("/memory-audio/selectable"), down);
        auto unnamed = f.editor(args);
        QTest::qWait(100);
        QVERIFY(unnamed->hasAudioTrack());
        QCOMPARE(unnamed->audioTrackTitle(), QString());
    }

    // Two failed saves give two outcomes with the message; the frames and the typed title stay.
    void failedSaves() {
        MemoryEditorFixture f;
        const qint64 albumId = f.personalAlbum(QStringLiteral("Fail"), 4);
        auto editor = f.editor({});
        addFrames(*editor, albumId, 2);
        editor->setTitle(QStringLiteral("Kept"));
        StandinFault down;
        down.status = 500;
        down.method = "POST";
        f.server->setFault(QStringLiteral("/memories"), down);
        for (int attempt = 1; attempt <= 2; ++attempt) {
            editor->save();
            QVERIFY(editor->saving());
            QVERIFY(!editor->canSave());
            QTRY_COMPARE_WITH_TIMEOUT(editor->actionNonce(), double(attempt), kWait);
            QCOMPARE(editor->statusName(), QStringLiteral("failed"));
            QVERIFY(!editor->errorMessageText().isEmpty());
            QVERIFY(!editor->saving());
        }
        QCOMPARE(editor->frameCount(), 2);
        QCOMPARE(editor->pendingTitle(), QStringLiteral("Kept"));
        f.server->clearFault(QStringLiteral("/memories"));
        editor->save();
        QTRY_COMPARE_WITH_TIMEOUT(editor->statusName(), QStringLiteral("saved"), kWait);
        QCOMPARE(editor->actionNonce(), 3.0);
    }

    // A failed load leaves its message, no frames, no save, but the own memory can still be deleted.
    void failedPrefill() {
        MemoryEditorFixture f;
        StandinMemory own = MemoriesStandinHarness::memory("custom", "Broken");
        own.userCreated = own.canEdit = true;
        MemoryEditorArgs args;
        args.memoryId = f.addMemory(f.personalSpace(), own, 2);
        args.isUserCreated = true;
        StandinFault down;
        down.status = 500;
        down.method = "GET";
        f.server->setFault(QStringLiteral("/memories/%1").arg(*args.memoryId), down);
        auto editor = f.editor(args);
        QVERIFY(!editor->prefilling());
        QVERIFY(editor->hasPrefillError());
        QVERIFY(!editor->prefillErrorText().isEmpty());
        QCOMPARE(editor->frameCount(), 0);
        QVERIFY(!editor->canSave());
        editor->delete_();
        QTRY_COMPARE_WITH_TIMEOUT(editor->statusName(), QStringLiteral("deleted"), kWait);
        QVERIFY(!f.memories().find(f.personalSpace(), *args.memoryId));
    }

    // A closed editor applies no answer.
    void closedIgnoresAnswers() {
        MemoryEditorFixture f;
        f.personalAlbum(QStringLiteral("Slow"), 3);
        StandinFault slow;
        slow.delayMs = 400;
        f.server->setFault(QStringLiteral("/albums"), slow);
        MemoryEditorCubit editor(MemoryEditorArgs{}, f.deps());
        QSignalSpy changes(&editor, &MemoryEditorCubit::stateChanged);
        editor.start();
        QVERIFY(editor.albumsLoading());
        editor.close();
        const int before = changes.size();
        QTest::qWait(700);
        QCOMPARE(changes.size(), before);
        QCOMPARE(editor.albumCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestMemoryEditorCubit)
#include "tst_memory_editor_cubit.moc"
