// The content's timers and fling rule on a virtual clock, and the filmstrip's model and centring.
#include "fake_timer_scheduler.h"
#include "fakes.h"

#include "presentation/media_viewer/media_viewer_bloc.h"
#include "presentation/media_viewer/media_viewer_content_controller.h"
#include "presentation/media_viewer/media_viewer_filmstrip_model.h"
#include "presentation/media_viewer/media_viewer_view_model.h"

#include <QAbstractItemModelTester>
#include <QCoroTimer>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The id is written into both addresses, so files with different ids differ in every address. The
// flag only picks the type string, which is what separates a photo from a video in the slideshow
// tests.
MediaFilePtr file(qint64 id, bool video = false) {
    auto f = std::make_shared<MediaFileEntity>();
    f->id = id;
    f->fileType = video ? QStringLiteral("video") : QStringLiteral("image");
    f->thumbUrl = QStringLiteral("http://s/thumb/%1").arg(id);
    f->fileUrl = QStringLiteral("http://s/file/%1").arg(id);
    return f;
}
// Ids run on from first, so the file at index i has id first + i: files(101, 10) holds 101 to 110
// and index 2 is 103. The filmstrip tests count on this when they turn a row into an expected id.
MediaFileList files(qint64 first, int count) {
    MediaFileList list;
    for (int i = 0; i < count; ++i)
        list.append(file(first + i));
    return list;
}
} // namespace

// A viewer without use cases, its controller on a virtual clock.
struct ContentFixture {
    // One clock is shared by the fixture and the scheduler, which takes it in its initialiser.
    // Members are initialised in the order they are declared, so the clock has to stay above the
    // scheduler.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeTimerScheduler> timers = std::make_shared<FakeTimerScheduler>(clock);
    std::unique_ptr<MediaViewerBloc> bloc;
    // The controller gets a raw pointer to the bloc. Declared after it, the controller is
    // destroyed first and never outlives what it points to; swapping the two members would break
    // that.
    std::unique_ptr<MediaViewerContentController> content;
    ContentFixture(MediaFileList list, int index) {
        MediaViewerOpening o;
        o.files = std::move(list);
        o.initialIndex = index;
        bloc = std::make_unique<MediaViewerBloc>(std::move(o), MediaViewerBlocDeps{});
        content = std::make_unique<MediaViewerContentController>(bloc.get(), timers);
    }
};

class TstMediaViewerContent : public QObject {
    Q_OBJECT
private slots:
    // Each row starts on index 1 of three files, so 2 means one step on, 0 one step back and 1 no
    // move. The rows pin two conditions: the horizontal speed must be strictly above 300, and a
    // fling that is faster vertically than horizontally does not navigate.
    void fling_data() {
        QTest::addColumn<double>("vx");
        QTest::addColumn<double>("vy");
        QTest::addColumn<int>("expectedIndex");
        QTest::newRow("-301/100 moves on") << -301.0 << 100.0 << 2;
        QTest::newRow("301/100 moves back") << 301.0 << 100.0 << 0;
        QTest::newRow("-299 stays") << -299.0 << 0.0 << 1;
        // The horizontal speed of 400 passes the limit by itself; only the larger vertical speed
        // of 500 keeps the file where it is.
        QTest::newRow("-400/500 is upright") << -400.0 << 500.0 << 1;
        QTest::newRow("exactly -300 stays") << -300.0 << 0.0 << 1;
        QTest::newRow("exactly 300 stays") << 300.0 << 0.0 << 1;
    }
    void fling() {
        QFETCH(double, vx);
        QFETCH(double, vy);
        QFETCH(int, expectedIndex);
        ContentFixture f(files(1, 3), 1);
        f.content->fling(vx, vy);
        QCOMPARE(f.bloc->state().currentIndex, expectedIndex);
    }

    void flingOnTheLastFileOnlyRestartsTheStep() {
        ContentFixture f(files(1, 2), 0);
        f.bloc->toggleSlideshow();
        // Four of the first file's five seconds pass, so a step is still pending when the fling
        // arrives and has to be gone afterwards.
        f.timers->advance(4000);
        f.content->fling(-500, 0); // moves to the last file; a new 5 s step is not armed (no next)
        QCOMPARE(f.bloc->state().currentIndex, 1);
        QVERIFY(!f.content->isSlideshowArmed());
        // Nothing follows index 1 of two files, so a fling above the limit must leave the index
        // alone instead of running past the end.
        f.content->fling(-500, 0);
        QCOMPARE(f.bloc->state().currentIndex, 1);
    }

    void slideshow_data() {
        QTest::addColumn<bool>("video");
        QTest::addColumn<int>("after5s");
        QTest::newRow("a photo advances after 5 s") << false << 1;
        QTest::newRow("a video never advances") << true << 0;
    }
    void slideshow() {
        QFETCH(bool, video);
        QFETCH(int, after5s);
        // Only the first file varies between photo and video. The two photos behind it leave room
        // for the second step that the photo row checks.
        ContentFixture f(MediaFileList{file(1, video), file(2), file(3)}, 0);
        f.bloc->toggleSlideshow();
        // One millisecond short of five seconds and then the last one: together they pin the step
        // to exactly 5000 ms.
        f.timers->advance(4999);
        QCOMPARE(f.bloc->state().currentIndex, 0);
        f.timers->advance(1);
        QCOMPARE(f.bloc->state().currentIndex, after5s);
        if (!video) {
            // A fling that does not navigate restarts the 5 s.
            f.timers->advance(3000);
            // The speed of 100 is under the limit, so the file stays at index 1. Without the
            // restart the step would fire 5 s after the photo came up, which is inside the
            // following 4 s wait (3000 + 4000 = 7000). With it, the step comes 4000 + 1000 = 5000
            // ms after the fling.
            f.content->fling(-100, 0);
            f.timers->advance(4000);
            QCOMPARE(f.bloc->state().currentIndex, 1);
            f.timers->advance(1000);
            QCOMPARE(f.bloc->state().currentIndex, 2);
        }
    }

    // One long run on a single clock: each section starts from the index and the pending timer the
    // one before it left, so a step added or removed in the middle shifts everything after it.
    void slideshowSteps() {
        ContentFixture f(MediaFileList{file(1), file(2, true), file(3), file(4), file(5)}, 0);
        f.bloc->toggleSlideshow();
        f.timers->advance(5000);
        QCOMPARE(f.bloc->state().currentIndex, 1);
        // A video: no timer; its end moves on, once.
        QVERIFY(!f.content->isSlideshowArmed());
        // Four full photo steps go by without a move, so a video's length is not bounded by the
        // slideshow's interval.
        f.timers->advance(20000);
        QCOMPARE(f.bloc->state().currentIndex, 1);
        f.content->videoEnded();
        QCOMPARE(f.bloc->state().currentIndex, 2);
        f.content->videoEnded(); // a late report of the same end
        QCOMPARE(f.bloc->state().currentIndex, 2);
        // Coming back to the video makes its end count again. The first report moves from 1 to 2;
        // the second finds the photo at index 2 on screen and must not push on to 3.
        f.bloc->selectIndex(1);
        f.content->videoEnded();
        f.content->videoEnded();
        QCOMPARE(f.bloc->state().currentIndex, 2);
        // An arrow cancels the pending step and the new file gets its 5 s.
        f.timers->advance(3000);
        // The photo at index 2 has already used 3 s. Were its step left pending, it would fire 2 s
        // after this call and the index would be 4 before the 4999 ms are over.
        f.content->next();
        QCOMPARE(f.bloc->state().currentIndex, 3);
        f.timers->advance(4999);
        QCOMPARE(f.bloc->state().currentIndex, 3);
        f.timers->advance(1);
        QCOMPARE(f.bloc->state().currentIndex, 4);
        // The last file with nothing more to load: it stays, the slideshow still on.
        f.timers->advance(10000);
        QCOMPARE(f.bloc->state().currentIndex, 4);
        QVERIFY(f.bloc->state().isSlideshowEnabled);
        QVERIFY(!f.content->isSlideshowArmed());
        // Index 3 is a photo with a file after it, so the slideshow, which was never turned off,
        // arms again without another toggle.
        f.content->previous();
        QCOMPARE(f.bloc->state().currentIndex, 3);
        QVERIFY(f.content->isSlideshowArmed());
        // Turning the slideshow off cancels the pending step at once.
        f.bloc->toggleSlideshow();
        QVERIFY(!f.content->isSlideshowArmed());
        // A whole step's time passes, which shows that no timer is left behind, beyond what the
        // armed flag says.
        f.timers->advance(5000);
        QCOMPARE(f.bloc->state().currentIndex, 3);
    }

    void videoEndWithoutSlideshowStays() {
        // A video with a file after it: there is somewhere to go, so staying at 0 can only come
        // from the slideshow being off.
        ContentFixture f(MediaFileList{file(1, true), file(2)}, 0);
        f.content->videoEnded();
        QCOMPARE(f.bloc->state().currentIndex, 0);
    }

    void navigationHidesAndComesBack() {
        ContentFixture f(files(1, 3), 0);
        // The three signals counted at the end are hidden at 3 s, shown by the pointer, and hidden
        // again. The change of file happens while the navigation is visible and must not emit one.
        QSignalSpy spy(f.content.get(), &MediaViewerContentController::navVisibleChanged);
        QVERIFY(f.content->navVisible());
        f.timers->advance(2999);
        QVERIFY(f.content->navVisible());
        f.timers->advance(1);
        QVERIFY(!f.content->navVisible());
        f.content->pointerReleased();
        QVERIFY(f.content->navVisible());
        f.timers->advance(2000);
        f.bloc->selectIndex(2); // a change of file restarts the 3 s
        // This is 4 s after the pointer was released, so the navigation would be gone had the
        // change of file not restarted the time. The last 1000 ms complete 3 s counted from that
        // change.
        f.timers->advance(2000);
        QVERIFY(f.content->navVisible());
        f.timers->advance(1000);
        QVERIFY(!f.content->navVisible());
        QCOMPARE(spy.count(), 3);
    }

    void stoppedControllerDoesNothing() {
        ContentFixture f(files(1, 3), 0);
        f.bloc->toggleSlideshow();
        // Stopping must cancel the slideshow's step and the hiding of the navigation alike, which
        // is why the active timers are counted instead of asking isSlideshowArmed(). The fling
        // after it is fast enough to move a running controller from 0 to 1.
        f.content->stop();
        QCOMPARE(f.timers->activeCount(), 0);
        f.content->fling(-500, 0);
        QCOMPARE(f.bloc->state().currentIndex, 0);
    }

    void centringTarget_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("expected");
        // A 600 px viewport over 20 thumbnails: extent 16 + 20 × 68 − 4 + 16 − 600 = 788.
        QTest::newRow("the first file clamps to 0") << 0 << 0.0;
        // A thumbnail is 64 px wide with a gap of 4, hence 68 a row after a margin of 16. Its
        // middle goes to the viewport's middle: 680 + 16 − (300 − 32) = 428. The same sum gives
        // −252 for index 0 and 1040 for index 19, which is why those two clamp.
        QTest::newRow("a middle file") << 10 << 10 * 68.0 + 16 - (300 - 32);
        QTest::newRow("the last file clamps to the extent") << 19 << 788.0;
    }
    void centringTarget() {
        QFETCH(int, index);
        QFETCH(double, expected);
        QCOMPARE(MediaViewerFilmstripModel::centringTarget(index, 600, 788), expected);
    }

    void wheel_data() {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("expected");
        QTest::newRow("a vertical notch scrolls sideways") << 0.0 << 120.0 << 220.0;
        QTest::newRow("a horizontal touchpad scroll") << -30.0 << 0.0 << 70.0;
        // The strip starts at 100 in every row. A vertical delta that is not zero is used alone:
        // 100 − 20 = 80, where adding both would give 130.
        QTest::newRow("vertical wins over horizontal") << 50.0 << -20.0 << 80.0;
        QTest::newRow("nothing") << 0.0 << 0.0 << 100.0;
        // 100 + 1000 would be 1100; the result stops at the largest offset, 300.
        QTest::newRow("clamped at the end") << 0.0 << 1000.0 << 300.0;
    }
    void wheel() {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(double, expected);
        QCOMPARE(MediaViewerFilmstripModel::wheelTarget(100, dx, dy, 300), expected);
    }

    void filmstripFollowsByRowRanges() {
        MediaViewerOpening o;
        o.files = files(101, 10);
        o.initialIndex = 2;
        MediaViewerBloc viewer(o, {});
        MediaViewerFilmstripModel model(&viewer);
        // The tester listens to the model and fails the test when a change breaks the item model
        // contract, such as a row count that disagrees with the announced insertions and removals.
        QAbstractItemModelTester tester(&model);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy centre(&model, &MediaViewerFilmstripModel::centreRequested);

        // Row 2 loses the selection and row 5 gains it. The strip is also asked to centre on row
        // 5.
        viewer.selectIndex(5); // two rows change
        QCOMPARE(changed.count(), 2);
        QCOMPARE(centre.last().at(0).toInt(), 5);

        // One removal before the current file: the index stays, so the next file is now current and
        // its row is told so.
        changed.clear();
        // File 104 sits in row 3. Once it is gone the rows hold 101, 102, 103, 105, 106, 107 and
        // so on, so 106 slides to row 4 and gives up the selection while 107 takes over at row 5.
        viewer.fileMovedOut(104);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.last().at(1).toInt(), 3);
        QCOMPARE(model.rowCount(), 9);
        QCOMPARE(centre.last().at(0).toInt(), 5);
        QCOMPARE(model.data(model.index(5), MediaViewerFilmstripModel::FileIdRole).toLongLong(), 107);
        QCOMPARE(model.data(model.index(5), MediaViewerFilmstripModel::SelectedRole).toBool(), true);
        QCOMPARE(changed.count(), 2);
        // A reset would make a view rebuild all its delegates, so a removal has to be announced as
        // just that.
        QCOMPARE(reset.count(), 0);
    }

    // The file on screen as a layout's view sees it: another identity is a removal and an insertion
    // (the view is made afresh and the old one never holds the next file), the same identity with
    // other details a change of the row, and nothing at all when nothing changed.
    void viewModelFollowsTheIdentity_data() {
        QTest::addColumn<QVariantMap>("first");
        QTest::addColumn<QVariantMap>("second");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("changed");
        QTest::addColumn<double>("shownId"); // 0: no row
        const QVariantMap one{{"viewKey", "image_1"}, {"id", 1.0}, {"thumbUrl", "t1"}};
        const QVariantMap two{{"viewKey", "image_2"}, {"id", 2.0}, {"thumbUrl", "t2"}};
        // The copy keeps viewKey and id, so by identity it is the same file and only the
        // thumbnail's address differs.
        QVariantMap oneAgain = one;
        oneAgain.insert("thumbUrl", "t1b");
        QTest::newRow("the next file") << one << two << 1 << 1 << 0 << 2.0;
        QTest::newRow("the same file with another detail") << one << oneAgain << 0 << 0 << 1 << 1.0;
        QTest::newRow("the same file as it was") << one << one << 0 << 0 << 0 << 1.0;
        QTest::newRow("the viewer emptied") << one << QVariantMap() << 1 << 0 << 0 << 0.0;
    }
    void viewModelFollowsTheIdentity() {
        QFETCH(QVariantMap, first);
        QFETCH(QVariantMap, second);
        QFETCH(int, removed);
        QFETCH(int, inserted);
        QFETCH(int, changed);
        QFETCH(double, shownId);
        // The argument names the map entry that holds a file's identity; the other entries count
        // as details.
        MediaViewerViewModel model(QStringLiteral("viewKey"));
        QAbstractItemModelTester tester(&model);
        // The first file is shown before the spies exist, so its own insertion is not in the
        // counts below.
        model.show(first);
        QCOMPARE(model.rowCount(), 1);
        QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.show(second);
        QCOMPARE(removes.count(), removed);
        QCOMPARE(inserts.count(), inserted);
        QCOMPARE(changes.count(), changed);
        QCOMPARE(model.rowCount(), shownId > 0 ? 1 : 0);
        if (shownId > 0) {
            const QVariantMap shown = model.data(model.index(0), MediaViewerViewModel::FileRole).toMap();
            QCOMPARE(shown.value("id").toDouble(), shownId);
            QCOMPARE(shown, second);
            QCOMPARE(model.data(model.index(0), MediaViewerViewModel::KeyRole).toString(),
                     second.value("viewKey").toString());
        }
    }

    void filmstripPrependKeepsTheSameFileCentred() {
        MediaViewerOpening o;
        o.files = files(101, 10);
        o.initialIndex = 2;
        MediaViewerFeedDelegate d;
        d.loadBefore = [](MediaFilePtr) -> QCoro::Task<std::optional<MediaFileList>> {
            // The short sleep hands control back to the event loop, so the older files arrive
            // after the model and its spies are set up. An answer given at once could be inserted
            // before anyone listens.
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            co_return files(71, 30);
        };
        o.feedDelegate = d;
        MediaViewerBloc viewer(o, {});
        MediaViewerFilmstripModel model(&viewer);
        QAbstractItemModelTester tester(&model);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy centre(&model, &MediaViewerFilmstripModel::centreRequested);
        // Nothing here asks for older files: opening at index 2, close to the start, is enough.
        // The macro runs the event loop until the insertion arrives.
        QTRY_COMPARE(inserted.count(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 0);
        QCOMPARE(inserted.first().at(2).toInt(), 29);
        // Thirty files, ids 71 to 100, go in front, so the current index moves from 2 to 2 + 30 =
        // 32 and still means file 103.
        QCOMPARE(model.currentIndex(), 32);
        QCOMPARE(centre.last().at(0).toInt(), 32);
        QCOMPARE(model.data(model.index(32), MediaViewerFilmstripModel::FileIdRole).toLongLong(), 103);
        QCOMPARE(model.data(model.index(32), MediaViewerFilmstripModel::SelectedRole).toBool(), true);
    }
};

// No display is needed, but an application object with an event loop is: the prepend test waits on
// a real timer.
QTEST_GUILESS_MAIN(TstMediaViewerContent)
#include "tst_media_viewer_content.moc"
