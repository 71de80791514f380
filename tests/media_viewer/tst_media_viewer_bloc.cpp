// The viewer's state machine with held use cases, a virtual clock and a feed whose answers the test
// releases.
#include "fakes.h"
#include "viewer_fakes.h"

#include "presentation/media_viewer/media_viewer_bloc.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The three addresses differ in path, and only the thumbnail's already carries a query, so the
// edit tests can tell a stamp joined with & from one joined with ?. Without withPhoto, photoUrl
// stays an empty optional rather than an empty string.
MediaFilePtr file(qint64 id, bool withPhoto = true) {
    auto f = std::make_shared<MediaFileEntity>();
    f->id = id;
    f->fileType = QStringLiteral("image");
    f->thumbUrl = QStringLiteral("http://s/thumb/%1?size=256").arg(id);
    f->fileUrl = QStringLiteral("http://s/file/%1").arg(id);
    if (withPhoto)
        f->photoUrl = QStringLiteral("http://s/photo/%1").arg(id);
    return f;
}
// Ids run upwards from first without gaps, so a position maps straight to an id: files(101, 10)
// holds 101 to 110, and index 2 is 103.
MediaFileList files(qint64 first, int count) {
    MediaFileList list;
    for (int i = 0; i < count; ++i)
        list.append(file(first + i));
    return list;
}
QList<qint64> ids(const MediaFileList& list) {
    QList<qint64> out;
    for (const auto& f : list)
        out.append(f->id);
    return out;
}
// An edited photo's local file, as the editor leaves it.
QString aLocalEdit(const QTemporaryDir& dir) {
    const QString path = dir.filePath("edit_5.jpg");
    QFile out(path);
    // If the open fails, no file appears and the path is still returned. Callers therefore check
    // QFile::exists right after, or a later check that the file is gone would pass for the wrong
    // reason.
    if (out.open(QIODevice::WriteOnly))
        out.write("jpeg");
    return path;
}
// Two passes, so that events posted by work done in the first one get their turn too. Call it
// after releasing an answer and before looking at what that answer changed.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}
} // namespace

using FeedService = HeldService<MediaFilePtr, std::optional<MediaFileList>>;
using FlagService = HeldService<qint64, Result<MediaFlagEntity>>;

class FakeDownload : public IDownloadOriginalUsecase {
public:
    QCoro::Task<Result<void>> operator()(MediaFilePtr file) override {
        // This operator has no co_await or co_return, so it is a plain function: the exception
        // leaves the call itself, before any task exists, and nothing is recorded in held.
        if (throws)
            throw std::runtime_error("permission request failed");
        return held.call(file->id);
    }
    HeldService<qint64, Result<void>> held;
    bool throws = false;
};

class FakeUpload : public IUploadPhotoEditUsecase {
public:
    QCoro::Task<Result<PhotoEditResultEntity>> operator()(UploadPhotoEditParams p) override {
        // Only the media id is kept as the call's argument; the rest of the parameters is dropped,
        // so tests look at the file on disk and at the state instead.
        return held.call(p.mediaId);
    }
    HeldService<qint64, Result<PhotoEditResultEntity>> held;
};

// One viewer with all its fakes.
struct Fixture {
    FeedService after, before;
    FlagService favorite, hidden;
    HeldService<qint64, Result<MediaExifEntity>> exif;
    std::shared_ptr<FakeDownload> download = std::make_shared<FakeDownload>();
    std::shared_ptr<FakeUpload> upload = std::make_shared<FakeUpload>();
    QStringList evicted;
    std::shared_ptr<RecordingSnackbar> snackbar = std::make_shared<RecordingSnackbar>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    // Declared last and so destroyed first: the hooks given to the bloc capture this fixture, and
    // the held services and the eviction list must still exist while the bloc goes down. For the
    // same reason a fixture must stay where it was built.
    std::unique_ptr<MediaViewerBloc> bloc;

    Fixture(MediaFileList list, int index, bool feedAfter = false, bool feedBefore = false) {
        MediaViewerOpening o;
        o.files = std::move(list);
        o.initialIndex = index;
        // With neither direction asked for, the opening carries no delegate at all; with one, the
        // other hook is left unset.
        if (feedAfter || feedBefore) {
            MediaViewerFeedDelegate d;
            if (feedAfter)
                d.loadAfter = [this](MediaFilePtr a) { return after.call(a); };
            if (feedBefore)
                d.loadBefore = [this](MediaFilePtr a) { return before.call(a); };
            o.feedDelegate = d;
        }
        MediaViewerBlocDeps deps;
        deps.setFavorite = [this](SetFavoriteParams p) { return favorite.call(p.fileId); };
        deps.setHidden = [this](SetHiddenParams p) { return hidden.call(p.fileId); };
        deps.getExif = [this](GetMediaExifParams p) { return exif.call(p.mediaId); };
        deps.downloadOriginal = download;
        deps.uploadPhotoEdit = upload;
        // Unlike the held services this one finishes at once, so evicted lists the addresses in
        // the order they were requested without a test having to release anything.
        deps.evictFileCache = [this](EvictFileCacheParams p) -> QCoro::Task<Result<void>> {
            evicted.append(p.url);
            co_return Result<void>();
        };
        deps.snackbar = snackbar;
        deps.clock = clock;
        bloc = std::make_unique<MediaViewerBloc>(std::move(o), std::move(deps));
    }
    const MediaViewerState& s() const { return bloc->state(); }
};

// Each test acts on the bloc, releases an answer through calls[i]->answerWith, lets it run with
// settle and then reads the state. The index i is the order of the requests, so a test that adds a
// step must count the requests that step causes. Slots ending in _data supply the rows for the
// slot of the same name.
class TstMediaViewerBloc : public QObject {
    Q_OBJECT
private slots:
    void prefetchOnOpenAndNearTheEnd() {
        // Index 3 has three files before it and sixteen after, so opening asks only for the
        // earlier page, anchored at the first file, id 1.
        Fixture f(files(1, 20), 3, true, true);
        QCOMPARE(f.before.calls.size(), size_t(1));
        QCOMPARE(f.after.calls.size(), size_t(0));
        QCOMPARE(f.before.calls[0]->arg->id, qint64(1));
        QVERIFY(f.s().isLoadingBefore);
        // Index 14 leaves five files after it (indexes 15 to 19), which is near enough to ask for
        // the next page, anchored at the last file, id 20.
        f.bloc->selectIndex(14);
        QCOMPARE(f.after.calls.size(), size_t(1));
        QCOMPARE(f.after.calls[0]->arg->id, qint64(20));
        f.bloc->selectIndex(15); // already loading: no second request
        QCOMPARE(f.after.calls.size(), size_t(1));
        // One request for each file shown so far: indexes 3, 14 and 15.
        QCOMPARE(f.exif.calls.size(), size_t(3));
    }

    void nextWhileLoadingMovesOntoTheFirstNewFile() {
        // Only two files follow index 0, so the request for the next page goes out on opening, and
        // the test holds its answer.
        Fixture f(files(1, 3), 0, true, false);
        QCOMPARE(f.after.calls.size(), size_t(1));
        f.bloc->navigateNext();
        f.bloc->navigateNext();
        QCOMPARE(f.s().currentIndex, 2);
        // The index has nowhere to go yet, but the press is remembered: when files 4 to 13 arrive,
        // the viewer moves on from index 2 to 3, which is id 4.
        f.bloc->navigateNext(); // past the end while the page loads
        QCOMPARE(f.after.calls.size(), size_t(1));
        f.after.calls[0]->answerWith(files(4, 10));
        settle();
        QCOMPARE(f.s().files.size(), 13);
        QCOMPARE(f.s().currentIndex, 3);
        QCOMPARE(f.s().currentFile()->id, qint64(4));
        QVERIFY(!f.s().isLoadingAfter);
    }

    void beforePages_data() {
        QTest::addColumn<int>("startIndex");
        QTest::addColumn<bool>("pressPrevious");
        QTest::addColumn<int>("expectedIndex");
        QTest::addColumn<qint64>("expectedId");
        // The page 71 to 100 goes in front of 101 to 110, which shifts index 0 to 30; the waiting
        // step back then makes it 29, id 100.
        QTest::newRow("previous at 0 shows the file just before") << 0 << true << 29 << qint64(100);
        // Nothing was pressed, so only the shift applies: 2 + 30 = 32, still id 103.
        QTest::newRow("prefetch keeps the same file") << 2 << false << 32 << qint64(103);
    }
    void beforePages() {
        QFETCH(int, startIndex);
        QFETCH(bool, pressPrevious);
        QFETCH(int, expectedIndex);
        QFETCH(qint64, expectedId);
        Fixture f(files(101, 10), startIndex, false, true);
        QCOMPARE(f.before.calls.size(), size_t(1));
        if (pressPrevious)
            f.bloc->navigatePrevious();
        // Released only after the key press, since the first row is about a press made while the
        // page is under way.
        f.before.calls[0]->answerWith(files(71, 30));
        settle();
        QCOMPARE(f.s().files.size(), 40);
        QCOMPARE(f.s().currentIndex, expectedIndex);
        QCOMPARE(f.s().currentFile()->id, expectedId);
        QVERIFY(!f.s().isLoadingBefore);
    }

    void endAndFailureOfAPage_data() {
        QTest::addColumn<int>("answer"); // 0: known files only, 1: moved-out only, 2: no list, 3: throws
        QTest::addColumn<bool>("endReached");
        QTest::newRow("only known files end the feed") << 0 << true;
        QTest::newRow("only moved-out files end the feed") << 1 << true;
        QTest::newRow("a failed page does not end it") << 2 << false;
    }
    void endAndFailureOfAPage() {
        QFETCH(int, answer);
        QFETCH(bool, endReached);
        Fixture f(files(1, 3), 0, true, false);
        // File 99 is not in the list, so nothing is removed; the viewer only notes the id, which
        // lets it reject the file when a page brings it back.
        f.bloc->fileMovedOut(99);
        QCOMPARE(f.after.calls.size(), size_t(1));
        if (answer == 0)
            f.after.calls[0]->answerWith(files(1, 3));
        else if (answer == 1)
            f.after.calls[0]->answerWith(MediaFileList{file(99)});
        else
            f.after.calls[0]->answerWith(std::nullopt);
        settle();
        QVERIFY(!f.s().isLoadingAfter);
        QCOMPARE(f.s().feedEndReached, endReached);
        // Neither the repeated files nor the moved-out one was added.
        QCOMPARE(f.s().files.size(), 3);
        // The next trigger tries again only when the end was not reached.
        f.bloc->selectIndex(1);
        QCOMPARE(f.after.calls.size(), size_t(endReached ? 1 : 2));
    }

    void aThrowingHookCountsAsFailure() {
        MediaViewerOpening o;
        o.files = files(1, 3);
        MediaViewerFeedDelegate d;
        d.loadAfter = [](MediaFilePtr) -> QCoro::Task<std::optional<MediaFileList>> {
            throw std::runtime_error("feed broke");
            // Never reached, but its presence makes the lambda a coroutine, so the exception is
            // held in the returned task and surfaces when that is awaited, not at the call.
            co_return std::nullopt;
        };
        o.feedDelegate = d;
        // The dependencies are left at their defaults, so opening must also get by without any use
        // case.
        MediaViewerBloc bloc(std::move(o), {});
        settle();
        QVERIFY(!bloc.state().isLoadingAfter);
        QVERIFY(!bloc.state().feedEndReached);
    }

    void toggles_data() {
        QTest::addColumn<bool>("favorite");
        QTest::newRow("favourite") << true;
        QTest::newRow("hidden") << false;
    }
    void toggles() {
        QFETCH(bool, favorite);
        Fixture f(files(1, 3), 1);
        FlagService& service = favorite ? f.favorite : f.hidden;
        auto toggle = [&](qint64 id) { favorite ? f.bloc->toggleFavorite(id) : f.bloc->toggleHidden(id); };
        // Keeps the record itself, not a copy of its values, for the identity check after the
        // failure.
        const MediaFilePtr prior = f.s().files.at(1);
        QList<QHash<qint64, MediaFlagEntity>> reported;
        connect(f.bloc.get(), &MediaViewerBloc::stateChanged, this, [&](const MediaViewerState& previous) {
            // stateChanged fires for other changes too, such as the optimistic flip and its
            // rollback. Comparing revisions picks out only the states in which the confirmed map
            // was changed.
            if (f.s().confirmedFlags.revision() != previous.confirmedFlags.revision())
                reported.append(*f.s().confirmedFlags);
        });

        toggle(2);
        // The flag shows at once, before the service has answered.
        QCOMPARE(favorite ? f.s().files.at(1)->isFavorite : f.s().files.at(1)->isHidden, true);
        toggle(2); // ignored while the first runs
        QCOMPARE(service.calls.size(), size_t(1));

        // A failure puts back the exact record and shows the failure's message.
        service.calls[0]->answerWith(Failure::withMessage(QStringLiteral("No network")));
        settle();
        QVERIFY(f.s().files.at(1) == prior);
        QCOMPARE(f.snackbar->messages, QStringList{QStringLiteral("No network")});
        QVERIFY(!(favorite ? f.s().favoritePendingIds : f.s().hiddenPendingIds)->contains(2));

        // Successes reach the listener as the whole map.
        toggle(2);
        // The favourite flag comes first in the pair. The answer sets both flags, not just the
        // toggled one: the hidden row answers {false, true}, and the record must end up with
        // exactly that.
        service.calls[1]->answerWith(MediaFlagEntity{favorite, !favorite});
        settle();
        toggle(3);
        service.calls[2]->answerWith(MediaFlagEntity{true, true});
        settle();
        // Three answers but two reports, as the failure confirmed nothing. The second report still
        // holds file 2 beside file 3, so a listener that reads only the latest map misses no file.
        QCOMPARE(reported.size(), 2);
        QCOMPARE(reported.last().size(), 2);
        QCOMPARE(reported.last().value(2), (MediaFlagEntity{favorite, !favorite}));
        QCOMPARE(f.s().files.at(1)->isFavorite, favorite);
        QCOMPARE(f.s().files.at(1)->isHidden, !favorite);
    }

    void movingOut() {
        // Removing the only file leaves an empty viewer, not an invalid index, and the id stays
        // noted.
        Fixture one(files(1, 1), 0);
        one.bloc->fileMovedOut(1);
        QVERIFY(one.s().isEmpty());
        QVERIFY(one.s().movedOutIds->contains(1));

        // The file shown is the last one, so its removal has no successor to move to: the index
        // drops from 2 to 1, onto id 2.
        Fixture three(files(1, 3), 2);
        three.bloc->fileMovedOut(3);
        QCOMPARE(three.s().currentIndex, 1);
        QCOMPARE(three.s().currentFile()->id, qint64(2));
    }

    void download_data() {
        QTest::addColumn<int>("outcome"); // status code, 0: success, -1: no code, -2: throws
        QTest::addColumn<QString>("shown");
        QTest::newRow("success") << 0 << "saved";
        QTest::newRow("4031") << 4031 << "permission";
        QTest::newRow("4032") << 4032 << "unsupported";
        // An empty text in this table means that no message appears at all, not that an empty one
        // is shown.
        QTest::newRow("4033 is silent") << 4033 << "";
        QTest::newRow("no code") << -1 << "error";
        QTest::newRow("an escaping error") << -2 << "error";
    }
    void download() {
        QFETCH(int, outcome);
        QFETCH(QString, shown);
        Fixture f(files(1, 2), 0);
        f.download->throws = outcome == -2;
        // File 2 is not the one on screen, which is file 1: a download goes by id, not by the
        // current index.
        f.bloc->downloadOriginal(2, {"saved", "permission", "unsupported", "error"});
        settle();
        // When the use case throws, no call is held and the pending mark has already been cleared
        // by now, so there is nothing to check or answer in between.
        if (outcome != -2) {
            QVERIFY(f.s().downloadPendingIds->contains(2));
            // Ignored while the first download of the same file is pending, hence still one call.
            f.bloc->downloadOriginal(2, {"saved", "permission", "unsupported", "error"});
            QCOMPARE(f.download->held.calls.size(), size_t(1));
            Failure failure = Failure::withMessage("x");
            // For -1 the failure keeps its default, without a status code.
            if (outcome > 0)
                failure.statusCode = outcome;
            f.download->held.calls[0]->answerWith(outcome == 0 ? Result<void>() : Result<void>(failure));
            settle();
        }
        QVERIFY(f.s().downloadPendingIds->isEmpty());
        QCOMPARE(f.snackbar->messages, shown.isEmpty() ? QStringList() : QStringList{shown});
    }

    void successfulEdit_data() {
        QTest::addColumn<bool>("withEditId");
        QTest::addColumn<bool>("withPhoto");
        QTest::newRow("edit id, photo url") << true << true;
        QTest::newRow("no edit id: the clock") << false << true;
        QTest::newRow("no photo url stays absent") << true << false;
    }
    void successfulEdit() {
        QFETCH(bool, withEditId);
        QFETCH(bool, withPhoto);
        QTemporaryDir dir;
        // Just a path; no file is written there. The fake upload does not read it, and the test
        // checks only that the viewer remembers it.
        const QString path = dir.filePath("edit_5.jpg");
        Fixture f(MediaFileList{file(5, withPhoto)}, 0);
        f.bloc->editPhoto(5, path, {"ok", "forbidden", "missing", "invalid", "error"});
        QVERIFY(f.s().editingPendingIds->contains(5));
        f.upload->held.calls[0]->answerWith(
            PhotoEditResultEntity{withEditId ? std::optional<qint64>(42) : std::nullopt});
        settle();
        // The stamp is the edit id when the server gives one, otherwise the clock's current
        // reading.
        const QString v = QString::number(withEditId ? 42 : f.clock->now);
        // The evicted addresses are the old ones, without the stamp, as those are the keys under
        // which the outdated pictures were requested.
        QStringList expectedEvictions{"http://s/file/5", "http://s/thumb/5?size=256"};
        if (withPhoto)
            expectedEvictions.append("http://s/photo/5");
        QCOMPARE(f.evicted, expectedEvictions);
        const MediaFilePtr now = f.s().currentFile();
        QCOMPARE(now->fileUrl, "http://s/file/5?v=" + v);
        // The thumbnail address already has a query, so the stamp is joined with & here and with ?
        // in the other two.
        QCOMPARE(now->thumbUrl, "http://s/thumb/5?size=256&v=" + v);
        QCOMPARE(now->photoUrl.has_value(), withPhoto);
        if (withPhoto)
            QCOMPARE(*now->photoUrl, "http://s/photo/5?v=" + v);
        QVERIFY(f.s().editingPendingIds->isEmpty());
        // The same record object stands in the list and in editedFiles, not two equal copies.
        QVERIFY(f.s().editedFiles->value(5) == now);
        QCOMPARE(f.s().localEditPaths->value(5), path);
        QCOMPARE(f.snackbar->messages, QStringList{"ok"});
    }

    void failedEdit_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        // The texts are passed as ok, forbidden, missing, invalid, error, which is not the order
        // of the codes: 400 picks the fourth, 403 the second, 404 the third, and everything else
        // here the last.
        QTest::newRow("400") << 400 << "invalid";
        QTest::newRow("403") << 403 << "forbidden";
        QTest::newRow("404") << 404 << "missing";
        QTest::newRow("500") << 500 << "error";
        QTest::newRow("none") << 0 << "error";
    }
    void failedEdit() {
        QFETCH(int, status);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        const QString path = aLocalEdit(dir);
        QVERIFY(QFile::exists(path));
        Fixture f(MediaFileList{file(5)}, 0);
        const MediaFilePtr before = f.s().currentFile();
        f.bloc->editPhoto(5, path, {"ok", "forbidden", "missing", "invalid", "error"});
        Failure failure = Failure::withMessage("x");
        if (status)
            failure.statusCode = status;
        f.upload->held.calls[0]->answerWith(failure);
        settle();
        // A failed upload removes the local file at once, and the list keeps the very same record,
        // with no stamp added.
        QVERIFY(!QFile::exists(path));
        QVERIFY(f.s().editingPendingIds->isEmpty());
        QVERIFY(f.s().currentFile() == before);
        QCOMPARE(f.snackbar->messages, QStringList{shown});
    }

    void exifOncePerFileAndAgainAfterFailure() {
        Fixture f(files(1, 3), 0);
        QCOMPARE(f.exif.calls.size(), size_t(1));
        f.bloc->loadExif(1); // in flight
        QCOMPARE(f.exif.calls.size(), size_t(1));
        f.exif.calls[0]->answerWith(Failure::withMessage("down"));
        settle();
        // A failed lookup is silent, unlike a failed toggle, download or edit.
        QVERIFY(f.snackbar->messages.isEmpty());
        f.bloc->selectIndex(1);
        f.bloc->selectIndex(0); // asked again after the failure
        // Call 0 was file 1 on opening, call 1 is file 2, and call 2 is file 1 again, now that its
        // failure has cleared the way.
        QCOMPARE(f.exif.calls.size(), size_t(3));
        f.exif.calls[2]->answerWith(MediaExifEntity{QStringLiteral("Cam")});
        settle();
        // File 2's request is still unanswered and file 1 is loaded, so neither of these two moves
        // adds a call.
        f.bloc->selectIndex(1);
        f.bloc->selectIndex(0); // loaded: not asked again
        QCOMPARE(f.exif.calls.size(), size_t(3));
        QCOMPARE(f.s().exifByFileId->value(1).camera, std::optional<QString>("Cam"));
    }

    void locationWithoutSummary() {
        Fixture f(files(1, 1), 0);
        // File 7 is neither in the list nor has a loaded summary. The update creates an entry that
        // holds just the location, so the camera stays absent.
        f.bloc->locationUpdated(
            7, MediaLocationEntity(1.5, 2.5, QStringLiteral("Lyon"), std::nullopt, std::nullopt));
        const MediaExifEntity e = f.s().exifByFileId->value(7);
        QVERIFY(!e.camera);
        QCOMPARE(e.latitude, std::optional<double>(1.5));
        QCOMPARE(e.locationLabel(), QStringLiteral("Lyon"));
    }

    // The edit's file lives only while this viewing shows it: an upload that succeeds after the viewer
    // closed, or for a file that left it meanwhile, leaves nothing behind.
    void aLateSuccessfulEditLeavesNoFile_data() {
        QTest::addColumn<bool>("closed"); // else: the file moved out meanwhile
        QTest::newRow("viewer closed") << true;
        QTest::newRow("file moved out") << false;
    }
    void aLateSuccessfulEditLeavesNoFile() {
        QFETCH(bool, closed);
        QTemporaryDir dir;
        const QString path = aLocalEdit(dir);
        QVERIFY(QFile::exists(path));
        // Two files, so the viewer still has one to show when file 5 moves out.
        Fixture f(files(5, 2), 0);
        f.bloc->editPhoto(5, path, {"ok", "forbidden", "missing", "invalid", "error"});
        if (closed)
            f.bloc->close();
        else
            f.bloc->fileMovedOut(5);
        // The bloc object still exists after close, so the held upload resumes in it and its
        // success has to be handled there.
        f.upload->held.calls[0]->answerWith(PhotoEditResultEntity{9});
        settle();
        QVERIFY(!QFile::exists(path));
        QVERIFY(f.s().localEditPaths->isEmpty());
    }

    // Another version made active from the history: the earlier local edit no longer shows, its file
    // goes, and the server's picture comes with a new stamp.
    void anotherActiveVersionDropsTheLocalEdit() {
        QTemporaryDir dir;
        const QString path = aLocalEdit(dir);
        QVERIFY(QFile::exists(path));
        Fixture f(files(5, 2), 0);
        f.bloc->editPhoto(5, path, {});
        f.upload->held.calls[0]->answerWith(PhotoEditResultEntity{9});
        settle();
        QCOMPARE(f.s().localEditPaths->value(5), path);
        const MediaFilePtr edited = f.s().currentFile();
        // Moves time on, so that a stamp read from the clock cannot repeat an earlier reading.
        f.clock->now += 1000;
        // Created after the upload has settled, so it counts only the changes that
        // activeEditChanged causes.
        QSignalSpy changes(f.bloc.get(), &MediaViewerBloc::stateChanged);
        f.bloc->activeEditChanged(5);
        settle();
        QVERIFY(!f.s().localEditPaths->contains(5));
        QVERIFY(!QFile::exists(path));
        QVERIFY(f.s().currentFile()->fileUrl != edited->fileUrl);
        QCOMPARE(f.s().editedFiles->value(5), f.s().currentFile());
        // The local edit goes with the new addresses, in one state.
        QCOMPARE(changes.count(), 1);
    }

    void closingDeletesLocalEdits() {
        QTemporaryDir dir;
        const QString path = aLocalEdit(dir);
        QVERIFY(QFile::exists(path));
        Fixture f(MediaFileList{file(5)}, 0);
        f.bloc->editPhoto(5, path, {});
        f.upload->held.calls[0]->answerWith(PhotoEditResultEntity{1});
        settle();
        // Success alone does not delete the file: it stays as long as the viewer shows it.
        QVERIFY(QFile::exists(path));
        // Destroys the bloc without a call to close first, so its destructor has to remove the
        // file. From here on f.s() must not be used, as it reads through this pointer.
        f.bloc.reset();
        QVERIFY(!QFile::exists(path));
    }
};

// Runs under a QCoreApplication, with no GUI; settle needs that application object to deliver
// events.
QTEST_GUILESS_MAIN(TstMediaViewerBloc)
#include "tst_media_viewer_bloc.moc"
