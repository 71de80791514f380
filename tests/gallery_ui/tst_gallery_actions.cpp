// The gallery's actions on files against the stand-in: selection, favourite and hidden toggles, and
// the bulk actions with their requests, outcomes and notices.
#include "async_test.h"
#include "fakes.h"
#include "gallery_standin_harness.h"

#include "core/services/snackbar_service.h"
#include "data/media/media_api.h"
#include "data/media/media_repository_impl.h"
#include "domain/cache/cache_usecases.h"
#include "domain/global_gallery/gallery_timeline_ops.h"
#include "domain/media/media_usecases.h"
#include "domain/media/media_viewer_file_usecases.h"
#include "standin_media_store.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Upper limit in milliseconds for the polling waits, which end as soon as their condition holds,
// so a passing test seldom takes this long.
constexpr int kWait = 10000;

// Keeps the messages in the order shown. Tests compare the whole list, so a second notice fails a
// test just as a wrong one does.
class RecordingSnackbar : public ISnackbarService {
public:
    QStringList shown;
    void showSnackbar(const QString& message) override { shown.append(message); }
};

// Notes which addresses are evicted. The other calls succeed with an empty or zero value, so a
// caller that awaits them goes on normally.
class RecordingCache : public ICacheRepository {
public:
    QStringList evicted;
    QCoro::Task<Result<QString>> getCachedFile(QString) override { co_return Result<QString>(QString()); }
    QCoro::Task<Result<void>> evictFile(QString url) override {
        evicted.append(url);
        co_return Result<void>();
    }
    QCoro::Task<Result<qint64>> cacheSizeBytes() override { co_return Result<qint64>(0); }
    QCoro::Task<Result<void>> clearCache() override { co_return Result<void>(); }
};

// The edit upload is another feature's; this answers what a test scripts.
class ScriptedUpload : public IUploadPhotoEditUsecase {
public:
    std::optional<int> failStatus; // set: fail with this status (0: without one)
    // Returned on success only. Left unset, the upload succeeds without an edit id, and the new
    // version then has to come from the clock.
    std::optional<qint64> editId;
    QStringList sent;
    // Records the path before the outcome is decided, so refused uploads are counted too. A set
    // failStatus wins over editId, which lets a test set both: status 403 gives a failure with
    // that code, while 0 gives a failure whose statusCode stays untouched.
    QCoro::Task<Result<PhotoEditResultEntity>> operator()(UploadPhotoEditParams params) override {
        sent.append(params.localFilePath);
        if (failStatus) {
            Failure f = Failure::withMessage(QStringLiteral("refused"));
            if (*failStatus)
                f.statusCode = *failStatus;
            co_return Result<PhotoEditResultEntity>(f);
        }
        co_return Result<PhotoEditResultEntity>(PhotoEditResultEntity{editId});
    }
};

// Noon UTC plus the given minute, in seconds since the epoch. The minute gives files of the same
// day different times without moving them to another day in UTC.
qint64 shotAt(int y, int m, int d, int minute = 0) {
    return QDateTime(QDate(y, m, d), QTime(12, minute), Qt::UTC).toSecsSinceEpoch();
}

// Flattens years, months and days in tree order, so the result follows the order on screen and
// leaves out empty levels.
QList<qint64> idsOf(const GalleryTree& tree) {
    QList<qint64> ids;
    for (const auto& y : tree)
        for (const auto& m : y.months)
            for (const auto& d : m.days)
                for (const auto& f : d.files)
                    ids.append(f->id);
    return ids;
}

// Keeps the order of the array, so it can be compared with the selection order. A body without
// "ids" gives an empty list.
QList<qint64> jsonIds(const QJsonObject& body) {
    QList<qint64> ids;
    for (const QJsonValue& v : body.value(QStringLiteral("ids")).toArray())
        ids.append(v.toInteger());
    return ids;
}

// Two different texts handed to the actions as their success and failure notices, so the message
// shown tells which outcome the action took.
const QString kOk = QStringLiteral("ok-text");
const QString kErr = QStringLiteral("error-text");
} // namespace

// A personal library of six photos and a video over three days of May 2024, two archived photos, a
// stack of three photos, and the same six in family 7.
struct ActionsFixture : GalleryStandinHarness {
    // Uses the token client of the base harness, whose constructor has already run when this
    // fixture's own constructor starts.
    std::shared_ptr<MediaRepositoryImpl> media;
    std::shared_ptr<RecordingSnackbar> snackbar = std::make_shared<RecordingSnackbar>();
    std::shared_ptr<RecordingCache> cache = std::make_shared<RecordingCache>();
    std::shared_ptr<ScriptedUpload> upload = std::make_shared<ScriptedUpload>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    QList<qint64> photos;   // personal, newest first
    qint64 video = 0;
    QList<qint64> archived; // personal, archived
    QList<qint64> stack;    // primary first
    QList<qint64> familyPhotos;

    ActionsFixture() {
        media = std::make_shared<MediaRepositoryImpl>(std::make_shared<MediaApi>(client, server->baseUrl().toString()));
        joinFamily(7);
        auto& s = store();
        const qint64 personal = s.personalSpace(accountId);
        for (int i = 0; i < 6; ++i) {
            StandinMediaRecord r;
            // Integer division puts two photos on each day: i = 0 and 1 fall on 10 May, 2 and 3 on
            // 9 May, 4 and 5 on 8 May. The minute runs from 12:00 to 12:05. The day toggle test
            // relies on photos 0 and 1 sharing a day and on photo 4 standing in another.
            r.shotAtSecs = shotAt(2024, 5, 10 - i / 2, i);
            photos.append(s.addMedia(personal, r));
            // The same record is added to both spaces, but each copy gets its own id, so a family
            // test has to pick from familyPhotos.
            familyPhotos.append(s.addMedia(StandinMediaStore::familySpace(7), r));
        }
        StandinMediaRecord v;
        v.shotAtSecs = shotAt(2024, 5, 10, 30);
        v.video = true;
        v.durationSec = 12;
        // Kept apart from photos, so the row indexes of the tests never pick the video although it
        // shares 10 May with photos 0 and 1.
        video = s.addMedia(personal, v);
        for (int i = 0; i < 2; ++i) {
            StandinMediaRecord a;
            a.shotAtSecs = shotAt(2024, 4, 2, i);
            a.archived = true;
            archived.append(s.addMedia(personal, a));
        }
        for (int i = 0; i < 3; ++i) {
            StandinMediaRecord m;
            m.shotAtSecs = shotAt(2024, 3, 3, i);
            stack.append(s.addMedia(personal, m));
        }
        // The links need a second pass: the stack's id is the id of its first photo, which is
        // known only after addMedia has returned it. All three records, the first included, carry
        // the same stack id and the count 3.
        for (qint64 id : stack) {
            s.find(id)->stackId = qint32(stack.first());
            s.find(id)->stackCount = 3;
        }
    }

    GlobalGalleryBlocDeps actionDeps() const {
        // Starts from the harness's reading use cases and adds the writing ones. The recorders,
        // the upload and the clock are shared with the fixture, so a test can script them or read
        // them while the bloc uses them.
        GlobalGalleryBlocDeps d = deps();
        d.snackbar = snackbar;
        d.clock = clock;
        d.archive = std::make_shared<ArchiveMediaUsecase>(media);
        d.deleteMedia = std::make_shared<DeleteMediaUsecase>(media);
        d.stack = std::make_shared<StackMediaUsecase>(media);
        d.unstack = std::make_shared<UnstackMediaUsecase>(media);
        d.setPrimary = std::make_shared<SetPrimaryMediaUsecase>(media);
        d.batchEdit = std::make_shared<BatchEditMediaUsecase>(media);
        d.uploadPhotoEdit = upload;
        d.evictFileCache = std::make_shared<EvictFileCacheUsecase>(cache);
        return d;
    }

    // A list-mode gallery, fully loaded.
    std::unique_ptr<GlobalGalleryBloc> open(const QString& view) {
        auto bloc = std::make_unique<GlobalGalleryBloc>(actionDeps());
        // Both stay unset for any name other than the three below, which opens the personal
        // gallery with no filter given.
        std::optional<GalleryFilterModel> filter;
        std::optional<qint64> family;
        if (view == u"archived") {
            GalleryFilterModel f = GalleryFilterModel::defaults();
            f.archivedOnly = true;
            filter = f;
        } else if (view == u"stack") {
            GalleryFilterModel f = GalleryFilterModel::defaults();
            f.stackId = stack.first();
            filter = f;
        } else if (view == u"family") {
            family = 7;
        }
        bloc->start(GalleryMediaType::all, family, filter, false);
        GlobalGalleryBloc* b = bloc.get();
        // Waits for every part of the first load: the list with its pagination, the undated files
        // and the statistics. If one were still under way, its request could arrive after the log
        // is cleared below and be counted as caused by the tested action. A timeout gives a
        // warning and the test goes on.
        if (!QTest::qWaitFor([b] {
                const auto& s = b->state().loaded;
                return b->isLoaded() && !s.isLoading && s.pagination && !s.isUndatedLoading && s.statistics;
            }, kWait))
            qWarning("the gallery did not load");
        // From here the request log and the notices hold only what the test itself sets off, which
        // is why tests can expect an empty log or exact counts.
        server->clearRequests();
        snackbar->shown.clear();
        return bloc;
    }

    // The ids a view shows on its loaded tree, newest first.
    QList<qint64> shownIn(const QString& view) {
        // Has to choose by the same names as open(), since the tests use row indexes into this
        // list to select files in the view that open() built.
        if (view == u"archived")
            return archived;
        if (view == u"stack")
            return stack;
        if (view == u"family")
            return familyPhotos;
        return photos;
    }
    // Adds the personal and the family list requests, so a reload is noticed in whichever view is
    // open.
    int listRequests() const { return int(server->requestsTo(QStringLiteral("/gallery/list")).size()) +
                                      int(server->requestsTo(QStringLiteral("/families/7/gallery/list")).size()); }
};

class TestGalleryActions : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so every row starts with a
    // new server, account and library. The bloc is a local of the test function and is therefore
    // gone before cleanup() drops the fixture.
    void init() { f = std::make_unique<ActionsFixture>(); }
    void cleanup() { f.reset(); }

    // ---- selection ----

    void selectionKeepsItsOrderAndItsMode() {
        auto bloc = f->open(QStringLiteral("gallery"));
        const QList<qint64>& p = f->photos;
        bloc->enterSelection(p[3]);
        bloc->enterSelection(p[0]); // a long press in selection mode adds
        bloc->toggleItemSelected(p[5]);
        // The order is that of selecting, 3, 0, 5, and not the order of the files in the tree. The
        // bulk requests send their ids in this order.
        QCOMPARE(bloc->state().loaded.selectedIds.inOrder(), (QList<qint64>{p[3], p[0], p[5]}));
        for (qint64 id : {p[3], p[0], p[5]})
            bloc->toggleItemSelected(id);
        // Deselecting the last file keeps selection mode; the actions then do nothing.
        QVERIFY(bloc->isSelectionMode());
        QCOMPARE(bloc->selectedCount(), 0);
        bloc->archiveSelected({kOk, kErr});
        bloc->deleteSelected({kOk, kErr});
        // Nothing signals that a request was not sent, so the test gives one time to appear before
        // it looks at the empty log.
        QTest::qWait(200);
        QVERIFY(f->server->requests().isEmpty());
        bloc->exitSelection();
        QVERIFY(!bloc->isSelectionMode());
    }

    void dayToggle_data() {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("after");
        // Indexes into the day of photos 0 and 1 (plus photo 4 of another day).
        QTest::newRow("none selected: all") << QList<int>{} << QList<int>{0, 1};
        // Only the missing file is added, behind the one already selected, so the result is 1, 0
        // and not the order of the day.
        QTest::newRow("one of two: all") << QList<int>{1} << QList<int>{1, 0};
        QTest::newRow("all: none") << QList<int>{0, 1} << QList<int>{};
        // The day is fully selected and so is deselected, while photo 4 of another day keeps its
        // place.
        QTest::newRow("others stay") << QList<int>{4, 0, 1} << QList<int>{4};
    }
    void dayToggle() {
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        auto bloc = f->open(QStringLiteral("gallery"));
        // Selecting a file and deselecting it again leaves selection mode on with nothing
        // selected, so each row starts in the mode, even the one whose list is empty.
        bloc->enterSelection(f->photos[2]);
        bloc->toggleItemSelected(f->photos[2]);
        for (int i : before)
            bloc->toggleItemSelected(f->photos[i]);
        bloc->toggleDaySelected({f->photos[0], f->photos[1]});
        QList<qint64> expected;
        for (int i : after)
            expected.append(f->photos[i]);
        QCOMPARE(bloc->state().loaded.selectedIds.inOrder(), expected);
        QVERIFY(bloc->isSelectionMode());
    }

    // ---- favourite and hidden ----

    void favouriteTappedTwiceSendsOneRequestThenShowsTheServersValue() {
        auto bloc = f->open(QStringLiteral("gallery"));
        const qint64 id = f->photos[0];
        // The delay keeps the first request unanswered while the second tap arrives; it applies to
        // one request.
        f->server->setFault(QStringLiteral("/gallery/file/favorite"), StandinFault{.delayMs = 300, .times = 1});
        bloc->toggleFavorite(id);
        // At once, before the answer.
        QVERIFY(GalleryTimelineOps::findFileById(bloc->state().loaded.items, id)->isFavorite);
        // Comes while the first request is in flight and has to be ignored. Were it taken as a
        // toggle, the flag would go back to false or a second request would follow.
        bloc->toggleFavorite(id);
        QTRY_COMPARE_WITH_TIMEOUT(f->server->requestsTo(QStringLiteral("/gallery/file/favorite")).size(), 1, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(f->store().find(id)->favorite, kWait);
        // Longer than the 300 ms delay, so the answer has arrived and a late second request would
        // be in the log before the count is checked again.
        QTest::qWait(400);
        QCOMPARE(f->server->requestsTo(QStringLiteral("/gallery/file/favorite")).size(), 1);
        QVERIFY(GalleryTimelineOps::findFileById(bloc->state().loaded.items, id)->isFavorite);
    }

    void failedFavouriteRestoresTheFlagWithItsMessage() {
        auto bloc = f->open(QStringLiteral("gallery"));
        const qint64 id = f->photos[1];
        f->store().find(id)->hidden = false;
        // Hides the file first, and successfully, so that the failed favourite below has another
        // flag it could wrongly reset.
        bloc->toggleHidden(id);
        QTRY_VERIFY_WITH_TIMEOUT(f->store().find(id)->hidden, kWait);
        // Two refusals are needed: one is used up by the direct call below, the other by the
        // bloc's own request.
        f->server->setFault(QStringLiteral("/gallery/file/favorite"), StandinFault{.status = 503, .times = 2});
        // The message the failure itself carries, as the use case reports it.
        SetFavoriteUsecase direct(f->repository);
        // Sends the same change without the bloc to learn the failure's text, so the test needs no
        // fixed copy of that message.
        const Result<MediaFlagEntity> refused = await(direct(SetFavoriteParams{id, true}));
        QVERIFY(!refused.ok() && !refused.failure().message.isEmpty());
        bloc->toggleFavorite(id);
        QTRY_VERIFY_WITH_TIMEOUT(!f->snackbar->shown.isEmpty(), kWait);
        QCOMPARE(f->snackbar->shown.last(), refused.failure().message);
        const MediaFilePtr file = GalleryTimelineOps::findFileById(bloc->state().loaded.items, id);
        QVERIFY(!file->isFavorite);
        QVERIFY(file->isHidden); // the other flag is left alone, and a hidden file stays in the tree
    }

    // ---- bulk actions ----

    void bulkActions_data() {
        // Each row names an action, the view it runs in and the files picked there, then the one
        // request it should send and the state it should leave. For example, the first row selects
        // photo 2 and then photo 0, expects a single request to /media/archive with the ids in
        // that order and archived=true, then the success notice, an empty selection and a reload.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QList<int>>("picked");     // indexes into the view's files, in selection order
        QTest::addColumn<int>("faultStatus");       // 0: none
        QTest::addColumn<QByteArray>("faultBody");  // a scripted answer (status 200) or error body
        QTest::addColumn<QString>("path");          // the operation's path; empty: none sent
        QTest::addColumn<QString>("bodyCheck");     // key=value that the body must hold
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<bool>("selectionCleared");
        QTest::addColumn<bool>("reloads");

        const QByteArray none;
        QTest::newRow("archive") << "archive" << "gallery" << QList<int>{2, 0} << 0 << none << "/media/archive"
                                 << "archived=true" << true << true << true;
        // The same action and path as archiving, but in the archived view the request has to carry
        // false, which brings the file back.
        QTest::newRow("restore in the archived view")
            << "archive" << "archived" << QList<int>{1} << 0 << none << "/media/archive" << "archived=false" << true
            << true << true;
        // Archiving in a family keeps the common path and names the family in the body, unlike
        // deleting in a family, which has a path of its own.
        QTest::newRow("archive in a family") << "archive" << "family" << QList<int>{0} << 0 << none
                                             << "/media/archive" << "family_id=7" << true << true << true;
        QTest::newRow("archive refused") << "archive" << "gallery" << QList<int>{0} << 503 << none
                                         << "/media/archive" << "" << false << false << false;
        // A full delete takes the files out of the loaded tree itself, so no list request is
        // expected. Outside a stack's view the request asks for whole stacks to be deleted.
        QTest::newRow("delete") << "delete" << "gallery" << QList<int>{4, 1} << 0 << none << "/media/delete"
                                << "expand_stacks=true" << true << true << false;
        // Inside a stack's view the files are picked one by one, so the rest of the stack must not
        // go with them.
        QTest::newRow("delete in a stack") << "delete" << "stack" << QList<int>{2} << 0 << none << "/media/delete"
                                           << "expand_stacks=false" << true << true << false;
        QTest::newRow("delete in a family") << "delete" << "family" << QList<int>{0} << 0 << none
                                            << "/families/7/media/delete" << "" << true << true << false;
        // A status of 200 is not enough for success: an answer that counts no files has to give
        // the failure notice and keep the selection.
        QTest::newRow("delete counting 0") << "delete" << "gallery" << QList<int>{0} << 200
                                           << QByteArray(R"({"files":0,"applied":[]})") << "/media/delete" << ""
                                           << false << false << false;
        // Fewer deleted than sent: which stayed is unknown, so the gallery reloads.
        QTest::newRow("delete counting fewer") << "delete" << "gallery" << QList<int>{0, 1, 2} << 200
                                               << QByteArray(R"({"files":1,"applied":["trash"]})")
                                               << "/media/delete" << "" << true << true << true;
        QTest::newRow("stack") << "stack" << "gallery" << QList<int>{3, 1} << 0 << none << "/media/stack" << ""
                               << true << true << true;
        // Here too the zero count in a 200 answer decides, so the two files stay selected and
        // nothing reloads.
        QTest::newRow("stack answering 0") << "stack" << "gallery" << QList<int>{3, 1} << 200
                                           << QByteArray(R"({"stack_id":0,"count":0})") << "/media/stack" << ""
                                           << false << false << false;
        // A stack needs at least two files. The empty path tells the test to expect no request and
        // no notice.
        QTest::newRow("stack of one: nothing") << "stack" << "gallery" << QList<int>{3} << 0 << none << ""
                                               << "" << false << false << false;
        QTest::newRow("set primary") << "setPrimary" << "stack" << QList<int>{1} << 0 << none
                                     << "/media/set-primary" << "" << true << true << true;
        // A stack has one primary, so the action does nothing unless exactly one file is selected.
        QTest::newRow("set primary of two: nothing") << "setPrimary" << "stack" << QList<int>{1, 2} << 0 << none
                                                     << "" << "" << false << false << false;
        // Acts on the stack's id and not on a selection, so nothing is picked and the selection
        // column is false.
        QTest::newRow("unstack") << "unstack" << "stack" << QList<int>{} << 0 << none << "/media/unstack" << ""
                                 << true << false << false;
        QTest::newRow("unstack of 0") << "unstack" << "stack" << QList<int>{} << 200
                                      << QByteArray(R"({"unstacked":0})") << "/media/unstack" << "" << false
                                      << false << false;
        QTest::newRow("batch edit") << "batchEdit" << "gallery" << QList<int>{5, 0} << 0 << none << "/media/batch"
                                    << "" << true << true << true;
        QTest::newRow("batch edit refused") << "batchEdit" << "gallery" << QList<int>{0} << 500 << none
                                            << "/media/batch" << "" << false << false << false;
    }
    void bulkActions() {
        QFETCH(QString, action);
        QFETCH(QString, view);
        QFETCH(QList<int>, picked);
        QFETCH(int, faultStatus);
        QFETCH(QByteArray, faultBody);
        QFETCH(QString, path);
        QFETCH(QString, bodyCheck);
        QFETCH(bool, succeeds);
        QFETCH(bool, selectionCleared);
        QFETCH(bool, reloads);

        auto bloc = f->open(view);
        const QList<qint64> files = f->shownIn(view);
        QList<qint64> selected;
        for (int i : picked)
            selected.append(files.at(i));
        // The first file turns selection mode on and the rest are toggled in. Rows that pick
        // nothing never enter the mode.
        if (!selected.isEmpty()) {
            bloc->enterSelection(selected.first());
            for (qsizetype i = 1; i < selected.size(); ++i)
                bloc->toggleItemSelected(selected.at(i));
        }
        if (faultStatus)
            f->server->setFault(path, StandinFault{.status = faultStatus, .body = faultBody, .times = 1});
        const GlobalGalleryBloc::Notices notices{kOk, kErr};
        // Unstacking needs its own checks below: it is given the stack's id and its outcome is
        // read from stackDissolved().
        const bool isUnstack = action == u"unstack";
        if (action == u"archive")
            bloc->archiveSelected(notices);
        else if (action == u"delete")
            bloc->deleteSelected(notices);
        else if (action == u"stack")
            bloc->stackSelected(notices);
        else if (action == u"setPrimary")
            bloc->setPrimarySelected(notices);
        else if (isUnstack)
            bloc->unstackGroup(f->stack.first(), notices);
        else if (action == u"batchEdit")
            bloc->batchEdit(MediaBatchOps{true, QStringLiteral("2021-03-05 07:09:00"), false, {}}, notices);

        // Rows without a path end here: after the pause there may be no request, no notice and no
        // action still marked as running.
        if (path.isEmpty()) {
            QTest::qWait(300);
            QVERIFY(f->server->requests().isEmpty());
            QVERIFY(f->snackbar->shown.isEmpty());
            QVERIFY(!bloc->isBulkActionInProgress());
            return;
        }
        // The notice is the sign that the action has ended; the checks of the request and the
        // state below depend on it.
        QTRY_VERIFY_WITH_TIMEOUT(!f->snackbar->shown.isEmpty(), kWait);
        QCOMPARE(f->snackbar->shown, QStringList{succeeds ? kOk : kErr});
        QVERIFY(!bloc->isBulkActionInProgress());

        const QList<StandinRequest> sent = f->server->requestsTo(path);
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.first().object();
        // The other actions send the whole selection under "ids". Unstacking and setting the
        // primary are left out of this comparison.
        if (!isUnstack && action != u"setPrimary")
            QCOMPARE(jsonIds(body), selected); // in selection order
        if (!bodyCheck.isEmpty()) {
            // Splits "family_id=7" into the key family_id and the value 7. The JSON value is
            // turned into text the same way, a boolean as true or false and anything else as an
            // integer, so one text column covers both kinds.
            const QString key = bodyCheck.section(u'=', 0, 0);
            const QString value = bodyCheck.section(u'=', 1);
            const QJsonValue got = body.value(key);
            QCOMPARE(got.isBool() ? QString(got.toBool() ? "true" : "false") : QString::number(got.toInteger()),
                     value);
        }
        // Unstack rows have no selection, so they expect selection mode to be off even though
        // their selectionCleared is false.
        QCOMPARE(bloc->isSelectionMode(), !selectionCleared && !selected.isEmpty());
        if (!selectionCleared)
            QCOMPARE(bloc->state().loaded.selectedIds.inOrder(), selected);
        if (reloads)
            QTRY_VERIFY_WITH_TIMEOUT(f->listRequests() > 0, kWait);
        // Leaves time for an unwanted reload to show before the zero count below is trusted.
        QTest::qWait(300);
        if (!reloads)
            QCOMPARE(f->listRequests(), 0);
        if (isUnstack)
            QCOMPARE(bloc->stackDissolved(), succeeds);
        if (action == u"delete" && succeeds && !reloads) {
            // The files left the tree without a reload; the totals are the server's again.
            const QList<qint64> left = idsOf(bloc->state().loaded.items);
            for (qint64 id : selected)
                QVERIFY(!left.contains(id));
            // Removing files locally does not refresh the totals, so the bloc asks for them. Two
            // statistics requests are expected, on the family's path in the family view and on the
            // personal one otherwise.
            QTRY_VERIFY_WITH_TIMEOUT(f->server->requestsTo(view == u"family" ? QStringLiteral("/families/7/gallery/statistics")
                                                                            : QStringLiteral("/gallery/statistics"))
                                             .size() == 2,
                                     kWait);
        }
    }

    // A second action while one runs sends nothing; a state gone during the request emits nothing.
    void secondActionIsIgnoredAndAGoneStateStaysQuiet() {
        auto bloc = f->open(QStringLiteral("gallery"));
        bloc->enterSelection(f->photos[0]);
        // The delay keeps the archive request open long enough for the two calls after it to meet
        // a running action.
        f->server->setFault(QStringLiteral("/media/archive"), StandinFault{.delayMs = 400});
        bloc->archiveSelected({kOk, kErr});
        // The running mark has to be set before archiveSelected() returns. If it were set later,
        // the calls on the next lines would still get through.
        QVERIFY(bloc->isBulkActionInProgress());
        bloc->deleteSelected({kOk, kErr});
        bloc->stackSelected({kOk, kErr});
        QTest::qWait(100);
        QCOMPARE(f->server->requestsTo(QStringLiteral("/media/delete")).size(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!bloc->isBulkActionInProgress(), kWait);
        // One notice, that of the archive: the ignored actions must not report anything either.
        QCOMPARE(f->snackbar->shown, QStringList{kOk});

        f->snackbar->shown.clear();
        // The successful archive reloads the gallery. The second part waits for that, so the
        // reload's own state changes cannot be counted below.
        QTRY_VERIFY_WITH_TIMEOUT(bloc->isLoaded() && !bloc->isLoading(), kWait);
        bloc->enterSelection(f->photos[1]);
        bloc->archiveSelected({kOk, kErr});
        int changes = 0;
        // Connected after the action has started, so its immediate changes are not counted; what
        // is left are changes from close() or from the late answer.
        connect(bloc.get(), &GlobalGalleryBloc::stateChanged, this, [&] { ++changes; });
        bloc->close();
        // Longer than the 400 ms delay, so the answer would have arrived after the bloc was
        // closed.
        QTest::qWait(700);
        QCOMPARE(changes, 0);
        QVERIFY(f->snackbar->shown.isEmpty());
    }

    // Partly refused: the refused files stay selected, the failure shows, and the gallery reloads.
    void hide_data() {
        // The first column is how many of the three requests are refused. The notice is the
        // failure text as soon as one is refused, while the reload depends on at least one having
        // been accepted.
        QTest::addColumn<int>("refused");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("leftSelected");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("all accepted") << 0 << kOk << 0 << true;
        QTest::newRow("two of three refused") << 2 << kErr << 2 << true;
        // Nothing changed on the server, so there is nothing to reload and all three files stay
        // selected.
        QTest::newRow("all refused") << 3 << kErr << 3 << false;
    }
    void hide() {
        QFETCH(int, refused);
        QFETCH(QString, notice);
        QFETCH(int, leftSelected);
        QFETCH(bool, reloads);
        auto bloc = f->open(QStringLiteral("gallery"));
        const QList<qint64> picked{f->photos[0], f->photos[2], f->photos[4]};
        bloc->enterSelection(picked[0]);
        bloc->toggleItemSelected(picked[1]);
        bloc->toggleItemSelected(picked[2]);
        if (refused)
            f->server->setFault(QStringLiteral("/gallery/file/hidden"), StandinFault{.status = 500, .times = refused});
        bloc->hideSelected({kOk, kErr});
        QTRY_VERIFY_WITH_TIMEOUT(!f->snackbar->shown.isEmpty(), kWait);
        QCOMPARE(f->snackbar->shown, QStringList{notice});
        // Hiding sends one request per file, and a refused one stops neither the others nor is it
        // sent again, so the count is three in every row.
        QCOMPARE(f->server->requestsTo(QStringLiteral("/gallery/file/hidden")).size(), 3);
        QCOMPARE(int(bloc->state().loaded.selectedIds.size()), leftSelected);
        // Selection mode ends when all files were accepted and stays on while refused ones are
        // left to try again.
        QCOMPARE(bloc->isSelectionMode(), leftSelected > 0);
        if (reloads)
            QTRY_VERIFY_WITH_TIMEOUT(f->listRequests() > 0, kWait);
        else
            QCOMPARE(f->listRequests(), 0);
    }

    // Totals stay the server's after a delete, and a failed first statistics request changes neither.
    void deleteLowersTotalsAndAFailedFirstStatisticsChangesNothing() {
        auto bloc = f->open(QStringLiteral("gallery"));
        // A copy, because the state changes during the delete; a reference would show the new
        // values on both sides of the comparisons.
        const auto before = bloc->state().loaded;
        const qint64 mayTotal = before.items.first().months.first().totalFiles;
        bloc->enterSelection(f->photos[0]);
        // One failure for the two statistics requests that follow a delete, so the first is
        // refused and the second gets its normal answer.
        f->server->setFault(QStringLiteral("/gallery/statistics"), StandinFault{.status = 503, .times = 1});
        bloc->deleteSelected({kOk, kErr});
        QTRY_COMPARE_WITH_TIMEOUT(f->server->requestsTo(QStringLiteral("/gallery/statistics")).size(), 2, kWait);
        QTest::qWait(200);
        const auto& after = bloc->state().loaded;
        // The month's total falls by one locally, since no list request brings a new one.
        QCOMPARE(after.items.first().months.first().totalFiles, mayTotal - 1);
        // One refused request of the two leaves both sets of totals as they were, so the screen
        // never mixes a new one with an old one.
        QCOMPARE(after.statistics, before.statistics);
        QCOMPARE(after.myStatistics, before.myStatistics);
        QCOMPARE(f->listRequests(), 0);
    }

    void photoEdit_data() {
        QTest::addColumn<int>("failStatus"); // -1: success
        QTest::addColumn<QString>("notice");
        QTest::newRow("saved with an edit id") << -1 << "saved";
        QTest::newRow("bad request") << 400 << "invalid";
        QTest::newRow("forbidden") << 403 << "forbidden";
        QTest::newRow("not found") << 404 << "missing";
        QTest::newRow("server error") << 500 << "error";
        // Status 0 makes the scripted failure carry no status code, which has to lead to the
        // general error text just as 500 does.
        QTest::newRow("no status") << 0 << "error";
    }
    void photoEdit() {
        QFETCH(int, failStatus);
        QFETCH(QString, notice);
        auto bloc = f->open(QStringLiteral("stack"));
        const qint64 id = f->stack[1];
        bloc->enterSelection(id);
        QTemporaryDir dir;
        // A real file is written, so that its removal after the edit can be observed.
        const QString edited = dir.filePath(QStringLiteral("edit_%1.jpg").arg(id));
        QFile out(edited);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("jpeg");
        out.close();
        // The value -1 leaves failStatus unset, which makes the upload succeed.
        if (failStatus >= 0)
            f->upload->failStatus = failStatus;
        // Set in the failing rows too, where it must have no effect because the failure is
        // answered first.
        f->upload->editId = 77;
        // Taken before the edit, so the old addresses are still at hand when the new ones and the
        // evicted ones are compared with them.
        const MediaFilePtr old = GalleryTimelineOps::findFileById(bloc->state().loaded.items, id);
        // The texts are matched by position, in the order saved, forbidden, missing, invalid,
        // error. Status 400 therefore has to show the fourth text and 404 the third.
        bloc->editPhoto(id, edited, {"saved", "forbidden", "missing", "invalid", "error"});
        QTRY_VERIFY_WITH_TIMEOUT(!f->snackbar->shown.isEmpty(), kWait);
        QCOMPARE(f->snackbar->shown, QStringList{notice});
        QVERIFY(!QFile::exists(edited)); // gone whatever the outcome
        QVERIFY(!bloc->isBulkActionInProgress());
        QCOMPARE(bloc->state().loaded.selectedIds.inOrder(), QList<qint64>{id}); // kept
        const MediaFilePtr now = GalleryTimelineOps::findFileById(bloc->state().loaded.items, id);
        if (failStatus >= 0) {
            // A failed edit leaves the address as it was and evicts nothing, since the cached
            // picture still matches the server's.
            QCOMPARE(now->fileUrl.text(), old->fileUrl.text());
            QVERIFY(f->cache->evicted.isEmpty());
            return;
        }
        // The edit id becomes the version in both addresses, so the edited picture is fetched
        // under an address not used before.
        QCOMPARE(now->fileUrl.text(), GalleryTimelineOps::withCacheBust(old->fileUrl, 77));
        QCOMPARE(now->thumbUrl.text(), GalleryTimelineOps::withCacheBust(old->thumbUrl, 77));
        // The cache is cleared under the old addresses, for the full picture as well as the
        // thumbnail.
        QVERIFY(f->cache->evicted.contains(old->fileUrl.text()));
        QVERIFY(f->cache->evicted.contains(old->thumbUrl.text()));
    }

    // Without an edit id the version is the current time in milliseconds.
    void photoEditWithoutEditIdStampsTheTime() {
        auto bloc = f->open(QStringLiteral("gallery"));
        const qint64 id = f->photos[2];
        // The fixture's upload has no edit id here, so this fixed time is the version that must
        // appear as v=1712345678901.
        f->clock->now = 1'712'345'678'901;
        const MediaFilePtr old = GalleryTimelineOps::findFileById(bloc->state().loaded.items, id);
        // The file does not exist. The scripted upload does not open it, and having nothing to
        // remove afterwards must not keep the success notice from showing.
        bloc->editPhoto(id, QStringLiteral("/nonexistent/edit.jpg"), {"saved", "f", "n", "b", "e"});
        QTRY_VERIFY_WITH_TIMEOUT(!f->snackbar->shown.isEmpty(), kWait);
        const MediaFilePtr now = GalleryTimelineOps::findFileById(bloc->state().loaded.items, id);
        QVERIFY(now->thumbUrl.text().contains(QStringLiteral("v=1712345678901")));
    }

    // What the viewer confirmed or edited reaches the tree.
    void viewerFlagsAndEditsReachTheTree() {
        auto bloc = f->open(QStringLiteral("gallery"));
        const qint64 a = f->photos[0];
        const qint64 b = f->photos[1];
        // Passes both flags as true for one file, as confirmed values keyed by its id, and the
        // tree has to show them at once.
        bloc->flagsUpdated({{a, MediaFlagEntity{true, true}}});
        const MediaFilePtr file = GalleryTimelineOps::findFileById(bloc->state().loaded.items, b);
        // Changes the thumbnail's address alone and gives the copy to the bloc, so the check below
        // sees whether the tree took over the edited entity.
        MediaFileEntity::Changes c;
        c.thumbUrl = file->thumbUrl.text() + QStringLiteral("?v=5");
        bloc->editVersionsUpdated({{b, file->copyWith(c)}});
        QVERIFY(GalleryTimelineOps::findFileById(bloc->state().loaded.items, a)->isFavorite);
        QVERIFY(GalleryTimelineOps::findFileById(bloc->state().loaded.items, a)->isHidden);
        QCOMPARE(GalleryTimelineOps::findFileById(bloc->state().loaded.items, b)->thumbUrl.text(), *c.thumbUrl);
    }

private:
    // Replaced for each row by init(), so nothing kept in it carries over from one test to the
    // next.
    std::unique_ptr<ActionsFixture> f;
};

// Supplies main() with the Qt application the tests run in. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestGalleryActions)
#include "tst_gallery_actions.moc"
