// The day grid's rules, the tiles' badges, the selection bar's lines and the narrow page's app bar,
// back sequence and send flow, over the gallery state holder with an in-memory queue and a device
// source that lists albums.
#include "async_test.h"
#include "fake_gallery_queue.h"

#include "core/services/snackbar_service.h"
#include "presentation/local_gallery/local_gallery_grid.h"
#include "presentation/local_gallery/local_gallery_page_controller.h"
#include "presentation/local_gallery/local_viewer_args.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using Action = LocalGalleryGrid::TileAction;
using Back = LocalGalleryPageController::BackAction;
// QTest::addColumn and QFETCH identify a column by its metatype. These types are used as columns
// below, so they are declared here, at global scope and ahead of the tables.
Q_DECLARE_METATYPE(std::optional<UploadStatus>)
Q_DECLARE_METATYPE(PermissionStatusType)

namespace {
// Keeps every message in the order shown, so a test can compare the whole list and notice an extra
// message as well as a missing one.
class RecordingSnackbar : public ISnackbarService {
public:
    QStringList shown;
    void showSnackbar(const QString& message) override { shown << message; }
};

// Builds an open album by hand, with no page or queue behind it, for the static functions that
// work from a state alone. It holds a 1000 byte photo and a 2000 byte video, so totals come to
// 3000 bytes. The selected ids are full paths such as /photos/a.jpg, not file names.
LocalGalleryState loadedState(bool selecting, QSet<QString> selected = {}, bool sending = false) {
    LocalGalleryState s;
    s.kind = LocalGalleryStateKind::albumMediaLoaded;
    s.media = galleryMedia({galleryFile("a.jpg", 1000), galleryFile("b.mov", 2000, true)});
    s.media.album = LocalAlbumEntity{QStringLiteral("/photos"), QStringLiteral("Trip"), 2, QString()};
    s.isSelectionMode = selecting;
    s.selectedIds = selected;
    s.isSending = sending;
    return s;
}
} // namespace

// Two kinds of test share this class. The table-driven ones mostly call static functions with
// plain values or a state from loadedState(), while the others drive a real page controller from
// makePage() or openTrip() and read its properties back.
class TestLocalGalleryViews : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeGalleryQueue> queue;
    // Shared with each page, so a test can still read what was shown through its own handle.
    std::shared_ptr<RecordingSnackbar> snackbar;
    // Read at the moment the page asks for albums, so a test that wants another list changes it
    // before makePage().
    QList<LocalAlbumEntity> albums;
    PermissionStatusType permission = PermissionStatusType::granted;

    // Creates a page that starts by itself and returns it once its first answer is in. If the wait
    // runs out the page comes back still "loading", and the caller's first check on body() reports
    // it.
    std::unique_ptr<LocalGalleryPageController> makePage() {
        auto deps = queue->deps();
        // The two replacements go into deps before the bloc is built from it. Each lambda captures
        // this and reads the member when called, so a permission changed later counts at the next
        // start().
        deps.requestPermission = [this]() -> QCoro::Task<Result<PermissionStatusType>> {
            co_return Result<PermissionStatusType>(permission);
        };
        deps.deviceAlbums = [this]() -> QCoro::Task<Result<QList<LocalAlbumEntity>>> {
            co_return Result<QList<LocalAlbumEntity>>(QList<LocalAlbumEntity>(albums));
        };
        auto page =
            std::make_unique<LocalGalleryPageController>(std::make_shared<LocalGalleryBloc>(deps), snackbar);
        QTest::qWaitFor([&] { return page->body() != QStringLiteral("loading"); });
        return page;
    }
    // Goes one step further than makePage() and opens the first album, so queue->media and the
    // quota have to be set before the call. It returns null when a step fails, because QVERIFY
    // contains a plain return and cannot be used in a function that returns a value; callers
    // verify the pointer instead.
    std::unique_ptr<LocalGalleryPageController> openTrip() {
        auto page = makePage();
        if (page->body() != QStringLiteral("albums"))
            return nullptr;
        page->openAlbum(0);
        if (!QTest::qWaitFor([&] { return page->body() == QStringLiteral("album"); }))
            return nullptr;
        return page;
    }

private slots:
    // Runs before every test function and every data row, so enqueued requests, upload states and
    // messages do not carry over from one row to the next.
    void init() {
        queue = std::make_unique<FakeGalleryQueue>();
        snackbar = std::make_shared<RecordingSnackbar>();
        albums = {LocalAlbumEntity{QStringLiteral("/photos"), QStringLiteral("Trip"), 3, QString()}};
        permission = PermissionStatusType::granted;
    }

    // Limited access is enough to list albums. The three refusals share one body and differ in the
    // permanent flag: a plain denial leaves it false, while a final denial and a restriction set
    // it. An unsupported device has a body of its own.
    void bodyByPermission_data() {
        QTest::addColumn<PermissionStatusType>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("permanent");
        QTest::newRow("granted") << PermissionStatusType::granted << "albums" << false;
        QTest::newRow("limited") << PermissionStatusType::limited << "albums" << false;
        QTest::newRow("denied") << PermissionStatusType::denied << "permission" << false;
        QTest::newRow("denied for good") << PermissionStatusType::permanentlyDenied << "permission" << true;
        QTest::newRow("restricted") << PermissionStatusType::restricted << "permission" << true;
        QTest::newRow("unsupported") << PermissionStatusType::unsupported << "unsupported" << false;
    }
    void bodyByPermission() {
        QFETCH(PermissionStatusType, status);
        QFETCH(QString, body);
        QFETCH(bool, permanent);
        // Set before the page exists, because the page asks for permission as part of starting.
        permission = status;
        auto page = makePage();
        QCOMPARE(page->body(), body);
        QCOMPARE(page->permanent(), permanent);
        QVERIFY(!page->hasActions());
        // Granting afterwards runs the whole start again.
        permission = PermissionStatusType::granted;
        // The answer arrives asynchronously, hence the retrying compare. In the rows that already
        // list albums it merely confirms that a second start ends in the same place.
        page->start();
        QTRY_COMPARE(page->body(), QStringLiteral("albums"));
    }

    // The result stays within 3 to 8 columns. The pair 672 and 671 pins the exact width at which a
    // fourth column fits, so a change to the tile or gap arithmetic shows up here. A width of zero
    // still gives 3, so a caller dividing by the count never divides by zero.
    void gridColumns_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("400 raised to 3") << 400.0 << 3;
        QTest::newRow("1500 capped at 8") << 1500.0 << 8;
        QTest::newRow("no width") << 0.0 << 3;
        QTest::newRow("672 just four") << 672.0 << 4;
        QTest::newRow("671 still three") << 671.0 << 3;
        // The desktop grid beside the 248 px sidebar of a 1440 px window.
        QTest::newRow("desktop 1191") << 1191.0 << 7;
    }
    void gridColumns() {
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(LocalGalleryGrid::columnsForWidth(width), columns);
    }

    // Seven cases fall into three outcomes. Completed and duplicate both mean the file is already
    // stored, queued, uploading and paused all count as pending, and a failed file looks like one
    // never sent, so it can be chosen and sent again.
    void tileByUploadStatus_data() {
        QTest::addColumn<std::optional<UploadStatus>>("status");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("locked");
        QTest::newRow("never sent") << std::optional<UploadStatus>() << "" << false;
        QTest::newRow("completed") << std::optional(UploadStatus::completed) << "stored" << true;
        QTest::newRow("duplicate") << std::optional(UploadStatus::duplicate) << "stored" << true;
        QTest::newRow("queued") << std::optional(UploadStatus::queued) << "pending" << true;
        QTest::newRow("uploading") << std::optional(UploadStatus::uploading) << "pending" << true;
        QTest::newRow("paused") << std::optional(UploadStatus::paused) << "pending" << true;
        QTest::newRow("failed: selectable again") << std::optional(UploadStatus::failed) << "" << false;
    }
    void tileByUploadStatus() {
        QFETCH(std::optional<UploadStatus>, status);
        QFETCH(QString, badge);
        QFETCH(bool, locked);
        auto state = loadedState(true);
        const auto file = state.media.files.first();
        // A file that was never sent has no entry in the map at all, which is a different case
        // from an entry with some status. Entries are keyed by the file's path.
        if (status)
            state.uploadStates.insert(file.path, *status);
        const auto tile = LocalGalleryGrid::tile(file, state);
        QCOMPARE(tile.value("badge").toString(), badge);
        QCOMPARE(tile.value("locked").toBool(), locked);
        // A file that can be chosen answers a tap in selection mode by toggling.
        QCOMPARE(LocalGalleryGrid::tapAction(true, locked) == Action::toggle, !locked);
    }

    // A lock stops selection but not viewing: a locked tile still opens when browsing and ignores
    // taps only in selection mode. A long press matters only for a free tile while browsing; once
    // selection is on it does nothing, so it cannot disturb the files already chosen.
    void tapAndLongPress_data() {
        QTest::addColumn<bool>("selecting");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<Action>("tap");
        QTest::addColumn<Action>("longPress");
        QTest::newRow("browsing, free") << false << false << Action::open << Action::enterSelection;
        QTest::newRow("browsing, locked") << false << true << Action::open << Action::none;
        QTest::newRow("selecting, free") << true << false << Action::toggle << Action::none;
        QTest::newRow("selecting, locked") << true << true << Action::none << Action::none;
    }
    void tapAndLongPress() {
        QFETCH(bool, selecting);
        QFETCH(bool, locked);
        QFETCH(Action, tap);
        QFETCH(Action, longPress);
        QCOMPARE(LocalGalleryGrid::tapAction(selecting, locked), tap);
        QCOMPARE(LocalGalleryGrid::longPressAction(selecting, locked), longPress);
    }

    // Minutes are not wrapped at 60 and seconds always take two digits: 3725 s is 62 minutes and 5
    // seconds, giving 62:05 and not 1:02:05.
    void durations_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0:00";
        QTest::newRow("75") << qint64(75) << "1:15";
        QTest::newRow("hours not split") << qint64(3725) << "62:05";
    }
    void durations() {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(LocalGalleryGrid::durationText(seconds), text);
    }

    // Whether a group is today comes from its own flag, not from the clock, so the fixed dates
    // here give the same labels whenever the test runs. A group without a date is labelled too,
    // and the plain label leaves out the year.
    void dayLabels() {
        QCOMPARE(LocalGalleryGrid::dayLabel(LocalMediaDayGroupEntity{}), QStringLiteral("NO DATE"));
        QCOMPARE(LocalGalleryGrid::dayLabel(LocalMediaDayGroupEntity{QDate(2026, 1, 2), true, {}}),
                 QStringLiteral("TODAY"));
        QCOMPARE(LocalGalleryGrid::dayLabel(LocalMediaDayGroupEntity{QDate(2025, 7, 15), false, {}}),
                 QStringLiteral("15 JUL"));
    }

    // Each day starts with a header row and then breaks into rows of at most three cells. Seven
    // photos of one day give 3, 3 and 1, and the undated file does not fill the two free places;
    // it gets its own header and row.
    void gridRowsSplitDaysIntoColumns() {
        LocalGalleryState s = loadedState(false);
        QList<LocalMediaFileEntity> files;
        for (int i = 0; i < 7; ++i)
            files << galleryFile(QStringLiteral("p%1.jpg").arg(i), 1);
        // The explicit nullopt is needed because a file made without a date argument gets a
        // default one, seen below as the 1 JUN header.
        files << galleryFile("undated.jpg", 1, false, std::nullopt);
        s.media = galleryMedia(files);
        const auto rows = LocalGalleryGrid::rows(s.media.dayGroups, s, 3);
        // Flattens the rows to something easy to compare: a header contributes its label, a row of
        // tiles the number of its cells.
        QStringList shape;
        for (const auto& row : rows)
            shape << (row.value("isHeader").toBool() ? row.value("dayLabel").toString()
                                                     : QString::number(row.value("cells").toList().size()));
        QCOMPARE(shape, (QStringList{"1 JUN", "3", "3", "1", "NO DATE", "1"}));
    }

    // Sizes switch unit at 1024, so 1000 bytes stay in bytes while the photo and the video
    // together, 3000 / 1024 = 2.93, read 2.9 KB. The video count is added only when a video is
    // among the chosen files.
    void selectionBarLines_data() {
        QTest::addColumn<QSet<QString>>("selected");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("detail");
        QTest::newRow("photo only: the size alone") << QSet<QString>{"/photos/a.jpg"} << "1 SELECTED"
                                                    << "1000 B";
        QTest::newRow("with a video") << QSet<QString>{"/photos/a.jpg", "/photos/b.mov"} << "2 SELECTED"
                                      << QStringLiteral("2.9 KB  ·  1 VIDEO");
    }
    void selectionBarLines() {
        QFETCH(QSet<QString>, selected);
        QFETCH(QString, count);
        QFETCH(QString, detail);
        const auto state = loadedState(true, selected);
        QCOMPARE(LocalGalleryPageController::selectedLineFor(state), count);
        QCOMPARE(LocalGalleryPageController::selectionDetailLineFor(state), detail);
    }

    // The title and the actions belong to an open album. The subtitle counts albums in the list
    // and files in an album, and selecting does not change it. Sending needs all three: selection
    // mode, at least one chosen file and no send in progress; the last three rows take these apart
    // one at a time.
    void appBarValues_data() {
        QTest::addColumn<LocalGalleryState>("state");
        QTest::addColumn<bool>("hasTitle");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("selecting");
        QTest::addColumn<bool>("canSend");
        QTest::addColumn<bool>("actions");
        LocalGalleryState none;
        LocalGalleryState albumList;
        albumList.kind = LocalGalleryStateKind::albumsLoaded;
        LocalGalleryState twoAlbums = albumList;
        twoAlbums.albums = {LocalAlbumEntity{"/a", "A", 1, {}}, LocalAlbumEntity{"/b", "B", 2, {}}};
        LocalGalleryState failure;
        failure.kind = LocalGalleryStateKind::failure;
        // The size covers the whole album, 1000 + 2000 bytes, even in the rows where only the
        // photo is selected.
        const QString albumLine = QStringLiteral("2 items  ·  2.9 KB");
        QTest::newRow("initial") << none << false << "" << false << false << false;
        QTest::newRow("failure") << failure << false << "" << false << false << false;
        QTest::newRow("no albums") << albumList << false << "0 items" << false << false << false;
        QTest::newRow("two albums") << twoAlbums << false << "2 items" << false << false << false;
        QTest::newRow("album") << loadedState(false) << true << albumLine << false << false << true;
        QTest::newRow("selecting nothing") << loadedState(true) << true << albumLine << true << false << true;
        QTest::newRow("selecting one")
            << loadedState(true, {"/photos/a.jpg"}) << true << albumLine << true << true << true;
        QTest::newRow("while sending")
            << loadedState(true, {"/photos/a.jpg"}, true) << true << albumLine << true << false << true;
    }
    void appBarValues() {
        QFETCH(LocalGalleryState, state);
        QFETCH(bool, hasTitle);
        QFETCH(QString, subtitle);
        QFETCH(bool, selecting);
        QFETCH(bool, canSend);
        QFETCH(bool, actions);
        const auto bar = LocalGalleryPageController::appBarValuesFor(state);
        QCOMPARE(bar.hasAlbumTitle, hasTitle);
        QCOMPARE(bar.albumTitle, hasTitle ? QStringLiteral("Trip") : QString());
        QCOMPARE(bar.subtitle, subtitle);
        QCOMPARE(bar.selectionMode, selecting);
        QCOMPARE(bar.canSend, canSend);
        QCOMPARE(bar.hasActions, actions);
    }

    // Back undoes one level at a time: it first leaves selection mode, then closes the album, and
    // then returns false to say that the page itself has nothing left to undo.
    void backSequence() {
        queue->media = galleryMedia({galleryFile("a.jpg", 10), galleryFile("b.jpg", 20)});
        auto page = openTrip();
        QVERIFY(page);
        // Watches the row model for the rest of the test, so a wrong insert, remove or reset while
        // selecting or closing the album fails it. It is declared after the page and is therefore
        // destroyed before the model it watches.
        QAbstractItemModelTester tester(page->gridRows(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // One long press does two things: it turns selection mode on and selects the pressed file,
        // which is why the count is already 1.
        page->tileLongPressed(QStringLiteral("/photos/a.jpg"));
        QVERIFY(page->selectionMode());
        QCOMPARE(page->selectedCount(), 1);
        QCOMPARE(LocalGalleryPageController::backActionFor(page->gallery()->state()), Back::exitSelection);
        QVERIFY(page->back());
        QVERIFY(!page->selectionMode());
        QCOMPARE(page->body(), QStringLiteral("album"));
        QVERIFY(page->back());
        QCOMPARE(page->body(), QStringLiteral("albums"));
        QCOMPARE(page->subtitle(), QStringLiteral("1 items"));
        QVERIFY(!page->back()); // the third step leaves the page
    }

    // A device without albums is a normal result, not a failure: the body is still "albums", with
    // an empty model behind it.
    void noAlbumsShowsTheEmptyList() {
        albums.clear();
        auto page = makePage();
        QCOMPARE(page->body(), QStringLiteral("albums"));
        QCOMPARE(page->albums()->count(), 0);
        QCOMPARE(page->subtitle(), QStringLiteral("0 items"));
        QVERIFY(!page->hasAlbumTitle());
    }

    void tappingAFileOpensTheWholeAlbumNewestFirst() {
        auto older = galleryFile("old.jpg", 1, false, QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
        auto newer = galleryFile("new.jpg", 1);
        // The newer file comes first, so the older one sits at index 1 in the viewer's list. A
        // viewer given just the tapped file would get a list of one and index 0.
        queue->media = galleryMedia({newer, older});
        auto page = openTrip();
        QVERIFY(page);
        QSignalSpy open(page.get(), &LocalGalleryPageController::openViewerRequested);
        // With selection mode off a tap asks for the viewer, and the request is emitted before
        // rowTapped() returns, so the count is checked without waiting.
        page->rowTapped(older.path);
        QCOMPARE(open.size(), 1);
        const auto args = open.first().first().value<LocalViewerArgs>();
        QCOMPARE(args.files.size(), 2);
        QCOMPARE(args.files.first().path, newer.path);
        QCOMPARE(args.index, 1);
        // A locked file is neither toggled nor does a long press start selecting.
        queue->states.insert(newer.path, UploadStatus::completed);
        // Comes after the insert, so that what is published already includes the completed file.
        queue->publish();
        page->tileLongPressed(newer.path);
        QVERIFY(!page->selectionMode());
        // Unlike a long press this turns selection on with nothing chosen, so the count of 0 after
        // the next tap shows that the locked file was refused.
        page->select();
        page->rowTapped(newer.path);
        QCOMPARE(page->selectedCount(), 0);
        // The free file is the counterpart: the same tap in the same mode does select it, so the
        // refusal above came from the lock.
        page->rowTapped(older.path);
        QCOMPARE(page->selectedCount(), 1);
    }

    // The two flags are independent, so a mixed selection sets both. Each row expects a different
    // total: 10 + 30, 10 + 20 and 20 bytes.
    void sheetKinds_data() {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<bool>("photos");
        QTest::addColumn<bool>("videos");
        QTest::newRow("photos only") << QStringList{"/photos/a.jpg", "/photos/c.jpg"} << true << false;
        QTest::newRow("mixed") << QStringList{"/photos/a.jpg", "/photos/b.mov"} << true << true;
        QTest::newRow("video only") << QStringList{"/photos/b.mov"} << false << true;
    }
    void sheetKinds() {
        QFETCH(QStringList, chosen);
        QFETCH(bool, photos);
        QFETCH(bool, videos);
        queue->media = galleryMedia(
            {galleryFile("a.jpg", 10), galleryFile("b.mov", 20, true), galleryFile("c.jpg", 30)});
        auto page = openTrip();
        QVERIFY(page);
        page->select();
        // Added up from the queue's own files, separately from the page, so the page's total is
        // checked against a second calculation.
        qint64 bytes = 0;
        for (const auto& path : chosen) {
            page->rowTapped(path);
            for (const auto& f : queue->media.files)
                if (f.path == path)
                    bytes += f.size;
        }
        QCOMPARE(page->selectionHasPhoto(), photos);
        QCOMPARE(page->selectionHasVideo(), videos);
        QCOMPARE(page->selectedCount(), chosen.size());
        QCOMPARE(page->selectedBytes(), bytes);
    }

    // An album id of 0 stands for no album and must reach the request as an empty optional, not as
    // the id 0, while the family id 7 is passed on unchanged.
    void familyGeneralAlbumSendsFamilyWithoutAlbum() {
        queue->media = galleryMedia({galleryFile("a.jpg", 10)});
        auto page = openTrip();
        QVERIFY(page);
        page->select();
        page->rowTapped(QStringLiteral("/photos/a.jpg"));
        page->send(QStringLiteral("family"), 7, 0);
        // Sending is asynchronous, so the test waits for the request. The queue records batches,
        // hence first() twice: the first batch, then its first file.
        QTRY_COMPARE(queue->enqueued.size(), 1);
        const auto request = queue->enqueued.first().first();
        QCOMPARE(request.targetContext, std::optional<QString>(QStringLiteral("family")));
        QCOMPARE(request.familyId, std::optional<qint64>(7));
        QCOMPARE(request.albumId, std::optional<qint64>());
    }

    void sendIsDisabledWhileSending() {
        queue->media = galleryMedia({galleryFile("a.jpg", 10)});
        auto page = openTrip();
        QVERIFY(page);
        page->select();
        page->rowTapped(QStringLiteral("/photos/a.jpg"));
        QVERIFY(page->canSend());
        QList<bool> canSendSeen;
        // The sending phase can begin and end between two checks from outside, so canSend() is
        // sampled from inside the change signal, while isSending is set.
        connect(page.get(), &LocalGalleryPageController::changed, this, [&] {
            if (page->gallery()->state().isSending)
                canSendSeen << page->canSend();
        });
        page->send(QString(), 0, 0);
        // The order of the two waits matters: isSending may still be false just after send(), so
        // waiting for it alone could pass before anything had begun.
        QTRY_VERIFY(!queue->enqueued.isEmpty());
        QTRY_VERIFY(!page->gallery()->state().isSending);
        // Without this check an empty list would satisfy the next line, and the test would pass
        // having observed nothing.
        QVERIFY(!canSendSeen.isEmpty());
        QVERIFY(!canSendSeen.contains(true));
    }

    // With this quota the send of a 100 byte file ends in the quotaExceeded signal. The page stays
    // in the album instead of switching to a failure body.
    void quotaAndFailureNotices() {
        queue->media = galleryMedia({galleryFile("a.jpg", 100)});
        queue->quota = Result<UploadQuotaEntity>(UploadQuotaEntity{10, 1000, std::nullopt});
        auto page = openTrip();
        QVERIFY(page);
        QSignalSpy quota(page.get(), &LocalGalleryPageController::quotaExceeded);
        page->select();
        page->rowTapped(QStringLiteral("/photos/a.jpg"));
        page->send(QString(), 0, 0);
        QTRY_COMPARE(quota.size(), 1);
        QCOMPARE(page->body(), QStringLiteral("album"));
        page->buyStorageChosen();
        // Compares the complete list, so it also shows that the quota stop raised no message of
        // its own; the only one comes from choosing to buy storage.
        QCOMPARE(snackbar->shown, QStringList{QStringLiteral("Buying extra storage is coming soon")});
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the full definition.
QTEST_MAIN(TestLocalGalleryViews)
#include "tst_local_gallery_views.moc"
