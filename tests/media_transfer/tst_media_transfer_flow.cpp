#include "media_transfer_harness.h"

#include <QSignalSpy>
#include <QTimer>

#include <stdexcept>

namespace {

// Hands each request on to the real use case, writing down when it starts and ends; `before` runs
// before the n-th request (0-based) and may script a fault for it, or throw.
template <typename Base, typename Params, typename Value> class Recording : public Base {
public:
    // The base gets no repository, because the overridden call operator passes everything to the
    // inner use case and does not touch the base's own.
    explicit Recording(std::shared_ptr<Base> inner)
        : Base(nullptr)
        , m_inner(std::move(inner)) {}
    QStringList log;
    std::function<void(int)> before;

    QCoro::Task<Result<Value>> operator()(Params params) override {
        // Counted before the hook runs, so a request whose hook throws still has its number. In
        // that case no start is logged and the inner use case is not called.
        const int index = m_calls++;
        if (before)
            before(index);
        // Requests that follow one another log start, end, start, end. Overlapping ones would log
        // two starts in a row, which is how the tests notice them.
        log << QStringLiteral("start %1").arg(params.sourceAlbumId);
        // The inner use case gets a copy, because the source id is needed again for the end line.
        auto task = (*m_inner)(params);
        Result<Value> result = co_await task;
        log << QStringLiteral("end %1").arg(params.sourceAlbumId);
        co_return result;
    }

private:
    std::shared_ptr<Base> m_inner;
    int m_calls = 0;
};
using RecordingMove = Recording<MoveMediaBetweenAlbumsUsecase, MoveMediaBetweenAlbumsParams, MediaMoveBetweenResultEntity>;
using RecordingCopy = Recording<CopyMediaBetweenAlbumsUsecase, CopyMediaBetweenAlbumsParams, MediaCopyBetweenResultEntity>;

const QString kMovePath = QStringLiteral("/media/move-between-albums");
const QString kCopyPath = QStringLiteral("/media/copy-between-albums");

// The harness is constructed first and registers the use cases, so the members below can fetch
// them from the locator.
struct Fixture : MediaTransferHarness {
    std::shared_ptr<ScriptedTransferPresenter> presenter = std::make_shared<ScriptedTransferPresenter>();
    std::shared_ptr<RecordingMove> move = std::make_shared<RecordingMove>(sl().get<MoveMediaBetweenAlbumsUsecase>());
    std::shared_ptr<RecordingCopy> copy = std::make_shared<RecordingCopy>(sl().get<CopyMediaBetweenAlbumsUsecase>());
    WorkspaceScope scope = WorkspaceScope::personal();
    // The caller's object, which the flow is given as the view it works for.
    QObject view;

    MediaTransferDeps deps() {
        MediaTransferDeps d;
        d.move = move;
        d.copy = copy;
        d.fetchAlbums = sl().get<FetchAlbumsUsecase>();
        d.fetchFamilyAlbums = sl().get<FetchFamilyAlbumsUsecase>();
        // The scope is read when the flow asks for it, so it follows a change made by the test.
        // The lambda points to this fixture, which must therefore outlive the flow.
        d.scope = [this] { return scope; };
        d.presenter = presenter;
        return d;
    }
    // "A" "B" "C" "F" to their ids; "-" for none.
    std::optional<qint64> album(const QString& letter) {
        if (letter == u"A")
            return albumA;
        if (letter == u"B")
            return albumB;
        if (letter == u"C")
            return albumC;
        if (letter == u"F")
            return albumF;
        return std::nullopt;
    }
    // "101:A 103:B 102:-" to files.
    QList<MediaTransferFile> files(const QString& text) {
        // "101:A 102:-" gives file 101 with the id of album A and file 102 with no album.
        QList<MediaTransferFile> list;
        for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            list.append({part.section(QLatin1Char(':'), 0, 0).toLongLong(), album(part.section(QLatin1Char(':'), 1))});
        return list;
    }
    void target(const QString& letter) {
        // Must be one of the four letters, since "-" has no id to take. The letter is also the
        // album's name, which is why the expected notices end in "→ C" or "→ F".
        presenter->answer = MoveMediaTarget{*album(letter), letter};
    }
    // The source album letters of the requests sent to `path`, in order.
    QStringList sources(const QString& path) {
        // Translates the source id in each request body back to its letter, so the tables need not
        // know the ids that the store gave out.
        QStringList out;
        for (const StandinRequest& r : server->requestsTo(path)) {
            const qint64 id = r.object().value(QStringLiteral("source_album_id")).toInteger();
            for (const QString& letter : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("F")})
                if (album(letter) == id)
                    out << letter;
        }
        return out;
    }
};

} // namespace

class TestMediaTransferFlow : public QObject {
    Q_OBJECT
private slots:
    // Moves, grouped by source album, one request after another, and the one notice.
    void moveTable_data() {
        QTest::addColumn<QString>("files");
        QTest::addColumn<QString>("sourceAlbum");
        QTest::addColumn<int>("firstStatus"); // a scripted failure of the first request; 0: none
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("moved"); // -1: no result

        // The groups follow the first appearance of their album. 102 joins the group of 101
        // although 103 stands between them, so two requests go out and 2 + 1 items are moved.
        QTest::newRow("two albums, A first") << "101:A 103:B 102:A" << "-" << 0 << "C" << QStringList{"A", "B"}
                                             << "Moved 3 items → C" << 3;
        // Files that already lie in the target are dropped before anything is sent, so there is no
        // request and no result, just the notice.
        QTest::newRow("all already in the target") << "101:A 102:A" << "-" << 0 << "A" << QStringList{}
                                                    << "Nothing was moved" << -1;
        // The skipped file does not count as a failure: the notice names one item and does not say
        // that some could not be moved.
        QTest::newRow("files without an album are skipped")
            << "101:- 103:B" << "-" << 0 << "C" << QStringList{"B"} << "Moved 1 items → C" << 1;
        QTest::newRow("only files without an album") << "101:- 102:-" << "-" << 0 << "C" << QStringList{}
                                                     << "Nothing was moved" << -1;
        // 103 does not lie in A: the server answers it as an item error inside a success.
        QTest::newRow("the given source groups every file")
            << "101:A 103:B" << "A" << 0 << "C" << QStringList{"A"} << "Moved 1 items → C" << 1;
        // Lack of space takes precedence in the notice, although the second request moved 103 to
        // 106. The result still reports these 4.
        QTest::newRow("413 first, the second moves 4") << "101:A 103:B 104:B 105:B 106:B" << "-" << 413 << "C"
                                                       << QStringList{"A", "B"}
                                                       << "Not enough space in the destination storage" << 4;
        // With another failure the notice counts what went, here 103 and 104, and adds that some
        // files stayed.
        QTest::newRow("500 first, the second moves 2")
            << "101:A 103:B 104:B" << "-" << 500 << "C" << QStringList{"A", "B"}
            << "Moved 2 items → C. Some files couldn't be moved." << 2;
        // The request for B is sent even after A has failed. Only when no request succeeds is
        // there no result.
        QTest::newRow("every request fails") << "101:A 103:B" << "-" << 500 << "C" << QStringList{"A", "B"}
                                             << "Couldn't move the files" << -1;
    }
    void moveTable() {
        QFETCH(QString, files);
        QFETCH(QString, sourceAlbum);
        QFETCH(int, firstStatus);
        QFETCH(QString, target);
        QFETCH(QStringList, sources);
        QFETCH(QString, notice);
        QFETCH(int, moved);
        Fixture f;
        f.target(target);
        // The first answer comes late: the second request must wait for it all the same.
        StandinFault first{.delayMs = 300, .times = 1};
        // Without a scripted status the fault only delays the first answer, and the request
        // succeeds.
        if (firstStatus)
            first.status = firstStatus;
        // The table has a column just for the first request's status, so this row is picked by its
        // name to fail without limit. Renaming the row means changing the text here too.
        if (QByteArray(QTest::currentDataTag()) == "every request fails")
            first.times = -1;
        f.server->setFault(kMovePath, first);
        MediaTransferOptions options;
        // "-" leaves the source unset, and the flow then groups by each file's own album.
        options.sourceAlbumId = f.album(sourceAlbum);

        const auto result = await(MoveMediaFlow::run(&f.view, f.files(files), options, f.deps()));

        QCOMPARE(f.sources(kMovePath), sources);
        // Built as strict start and end pairs, so the comparison fails if the second request
        // begins before the late first one is answered.
        QStringList expectedLog;
        for (const QString& s : sources)
            expectedLog << QStringLiteral("start %1").arg(*f.album(s)) << QStringLiteral("end %1").arg(*f.album(s));
        QCOMPARE(f.move->log, expectedLog);
        QCOMPARE(f.presenter->notices, QStringList{notice});
        // The loader comes up once for all requests together, and not at all when there is nothing
        // to send.
        QCOMPARE(f.presenter->loaderShown, sources.isEmpty() ? 0 : 1);
        QCOMPARE(f.presenter->loaderHidden, f.presenter->loaderShown);
        // The notice has to come after the loader is closed, so it must be the last event.
        QCOMPARE(f.presenter->events.last(), QStringLiteral("notice"));
        QCOMPARE(result.has_value(), moved >= 0);
        if (result) {
            // The count and the list of ids are checked apart, since one could be right while the
            // other is wrong.
            QCOMPARE(result->moved, qint64(moved));
            // The server's own records carry the new album.
            for (const qint64 id : result->movedIds())
                QVERIFY(f.inAlbum(*f.album(target)).contains(id));
            QCOMPARE(result->movedIds().size(), qsizetype(moved));
        }
    }

    void theSheetIsOpenedWithTheSource_data() {
        QTest::addColumn<QString>("files");
        QTest::addColumn<bool>("inFamily");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<qint64>("sourceFamily");
        QTest::addColumn<QString>("name"); // looked up; "-": none
        QTest::newRow("move, one personal album") << "101:A 102:A" << false << false << qint64(0) << "A";
        // With two different source albums there is no single source to show, so neither id nor
        // name is given to the sheet.
        QTest::newRow("move, two albums") << "101:A 103:B" << false << false << qint64(0) << "-";
        QTest::newRow("copy, one family album") << "201:F" << true << true << qint64(7) << "F";
        QTest::newRow("copy from the personal space") << "101:A" << false << true << qint64(0) << "A";
    }
    void theSheetIsOpenedWithTheSource() {
        QFETCH(QString, files);
        QFETCH(bool, inFamily);
        QFETCH(bool, copy);
        QFETCH(qint64, sourceFamily);
        QFETCH(QString, name);
        Fixture f;
        // The family id in the sheet request comes from this scope. In the personal scope it stays
        // unset, which the table writes as 0.
        if (inFamily)
            f.scope = WorkspaceScope::family(7, QStringLiteral("Clan"), true, FamilyRole::owner);
        // No answer is scripted in this test, so the sheet counts as dismissed and both flows must
        // return nothing.
        const auto list = f.files(files);
        if (copy)
            QVERIFY(!await(CopyMediaFlow::run(&f.view, list, {}, f.deps())));
        else
            QVERIFY(!await(MoveMediaFlow::run(&f.view, list, {}, f.deps())));
        QCOMPARE(f.presenter->sheets.size(), 1);
        const MoveMediaSheetRequest& sheet = f.presenter->sheets.first();
        QCOMPARE(sheet.copy, copy);
        QCOMPARE(sheet.itemCount, qint64(list.size()));
        QCOMPARE(sheet.sourceAlbumName, name == u"-" ? std::nullopt : std::optional<QString>(name));
        QCOMPARE(sheet.sourceAlbumId.has_value(), name != u"-");
        QCOMPARE(sheet.sourceFamilyId, sourceFamily ? std::optional<qint64>(sourceFamily) : std::nullopt);
        // Dismissed: nothing sent, no loader, no notice.
        QVERIFY(f.server->requestsTo(copy ? kCopyPath : kMovePath).isEmpty());
        QCOMPARE(f.presenter->loaderShown, 0);
        QVERIFY(f.presenter->notices.isEmpty());
    }

    void aGivenNameIsNotLookedUp() {
        Fixture f;
        // The given name differs from the album's real name "A", so the sheet shows which of the
        // two was used.
        MediaTransferOptions options{f.albumA, QStringLiteral("Holiday")};
        QVERIFY(!await(MoveMediaFlow::run(&f.view, f.files("101:A"), options, f.deps())));
        QCOMPARE(f.presenter->sheets.first().sourceAlbumName, std::optional<QString>(QStringLiteral("Holiday")));
        QVERIFY(f.server->requestsTo(QStringLiteral("/albums")).isEmpty());
    }

    void copyTable_data() {
        QTest::addColumn<QString>("files");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("landed"); // -1: no result
        QTest::newRow("into a family") << "101:A 103:B" << "F" << 0 << "Copied 2 items → F" << 2;
        // Source and target both lie in the personal space. The server refuses each group, and the
        // user gets a notice of its own for that in place of the general failure text.
        QTest::newRow("within the personal space: 400 for every group")
            << "101:A 103:B" << "C" << 0 << "Pick an album in a different archive — copying works only between archives"
            << -1;
        // Both files are already in the family by content. They count as landed, so the notice
        // reads as for a fresh copy.
        QTest::newRow("only duplicates") << "101:A 102:A" << "F" << 0 << "Copied 2 items → F" << 2;
        // The first group with 101 fails, the second brings 103 and 104, so 2 landed and the
        // notice mentions the rest.
        QTest::newRow("500 first, the second copies") << "101:A 103:B 104:B" << "F" << 500
                                                      << "Copied 2 items → F. Some files couldn't be copied." << 2;
        QTest::newRow("413") << "101:A" << "F" << 413 << "Not enough space in the destination storage" << -1;
    }
    void copyTable() {
        QFETCH(QString, files);
        QFETCH(QString, target);
        QFETCH(int, firstStatus);
        QFETCH(QString, notice);
        QFETCH(int, landed);
        Fixture f;
        f.target(target);
        const bool duplicates = QByteArray(QTest::currentDataTag()) == "only duplicates";
        // Gives the family's 201 and 202 the hashes of 101 and 102 before the copy, so that the
        // server finds the same content at the target.
        if (duplicates) {
            auto& store = f.media();
            store.setFileHash(201, store.fileHash(*store.find(101)));
            store.setFileHash(202, store.fileHash(*store.find(102)));
        }
        if (firstStatus)
            f.server->setFault(kCopyPath, StandinFault{.status = firstStatus, .times = 1});
        // Taken before the run, because a duplicate must not add a record to the family's space.
        const qsizetype familyMediaBefore = f.media().space(StandinMediaStore::familySpace(7)).size();

        const auto result = await(CopyMediaFlow::run(&f.view, f.files(files), {}, f.deps()));

        QCOMPARE(f.presenter->notices, QStringList{notice});
        // Each row sends at least one request, so the loader is closed exactly once, after
        // failures too.
        QCOMPARE(f.presenter->loaderHidden, 1);
        QCOMPARE(result.has_value(), landed >= 0);
        if (result) {
            QCOMPARE(result->landed(), landed);
            for (const auto& item : result->items)
                QCOMPARE(item.status, duplicates ? QStringLiteral("duplicate") : QStringLiteral("copied"));
        }
        // A copy leaves the chosen files where they were.
        for (const auto& file : f.files(files))
            QVERIFY(f.inAlbum(*file.albumId).contains(file.id));
        if (duplicates)
            QCOMPARE(f.media().space(StandinMediaStore::familySpace(7)).size(), familyMediaBefore);
    }

    void nothingHappensWhenTheCallerWentDuringTheLookup() {
        Fixture f;
        f.target(QStringLiteral("C"));
        // The album lookup takes 400 ms and the view is deleted after 50, so it is gone when the
        // name arrives and the sheet would open.
        f.server->setFault(QStringLiteral("/albums"), StandinFault{.delayMs = 400, .times = 1});
        // Created on the heap because it is deleted in the middle of the run. The fixture's own
        // view lives until the end of the test.
        auto* view = new QObject;
        QTimer::singleShot(50, view, [view] { delete view; });
        const auto result = await(MoveMediaFlow::run(view, f.files("101:A"), {}, f.deps()));
        QVERIFY(!result);
        QVERIFY(f.presenter->sheets.isEmpty());
        QVERIFY(f.presenter->notices.isEmpty());
        QVERIFY(f.server->requestsTo(kMovePath).isEmpty());
    }

    void nothingHappensWhenTheCallerWentWhileTheSheetWasOpen() {
        Fixture f;
        f.target(QStringLiteral("C"));
        auto* view = new QObject;
        // The deletion happens before the sheet returns its answer. Album C is chosen all the
        // same, so only the missing caller can stop the copy.
        f.presenter->whileChoosing = [view] { delete view; };
        QVERIFY(!await(CopyMediaFlow::run(view, f.files("101:A"), {}, f.deps())));
        QVERIFY(f.presenter->notices.isEmpty());
        QVERIFY(f.server->requestsTo(kCopyPath).isEmpty());
    }

    void anEmptyListEndsAtOnce() {
        Fixture f;
        QVERIFY(!await(MoveMediaFlow::run(&f.view, {}, {}, f.deps())));
        QVERIFY(!await(CopyMediaFlow::run(&f.view, {}, {}, f.deps())));
        // Not even the sheet is opened. This differs from a list whose files have no album, which
        // ends with a notice.
        QVERIFY(f.presenter->events.isEmpty());
    }

    // An exception inside the request loop closes the loader and reaches the caller.
    void anExceptionClosesTheLoader() {
        Fixture f;
        f.target(QStringLiteral("C"));
        // Index 1 is the request for B. The one for A has gone through by then, so the loader is
        // up when the exception comes.
        f.move->before = [](int index) {
            if (index == 1)
                throw std::runtime_error("broken");
        };
        // The flag shows that the exception really came out of the awaited flow and was not turned
        // into a failed result or a notice.
        bool thrown = false;
        try {
            await(MoveMediaFlow::run(&f.view, f.files("101:A 103:B"), {}, f.deps()));
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        QVERIFY(thrown);
        QCOMPARE(f.presenter->loaderShown, 1);
        QCOMPARE(f.presenter->loaderHidden, 1);
        QVERIFY(!f.presenter->loaderUp);
        QVERIFY(f.presenter->notices.isEmpty());
        // The hook throws before the inner use case is called, so the request for B does not reach
        // the server.
        QCOMPARE(f.sources(kMovePath), QStringList{"A"});
    }

    // The connection drops during the second request: what went first stays moved, and the notice
    // says that not everything went.
    void aDroppedConnectionInTheSecondGroup() {
        Fixture f;
        f.target(QStringLiteral("C"));
        // The fault is set when the second request begins. Set before the run, it would hit the
        // first request as well.
        f.move->before = [&f](int index) {
            // Every try of this request: the network layer sends a request again once on a closed
            // connection.
            if (index == 1)
                f.server->setFault(kMovePath, StandinFault{.dropConnection = true, .times = -1});
        };
        const auto result = await(MoveMediaFlow::run(&f.view, f.files("101:A 102:A 103:B"), {}, f.deps()));
        // One group that succeeded is enough for a result. 101 and 102 share album A and went in
        // one request, which gives the count of 2.
        QVERIFY(result);
        QCOMPARE(result->moved, 2);
        QList<qint64> arrived = f.inAlbum(f.albumC);
        // Sorted because the test asks which files arrived, not in which order the album lists
        // them.
        std::sort(arrived.begin(), arrived.end());
        QCOMPARE(arrived, (QList<qint64>{101, 102}));
        // The file of the dropped request must still lie in its old album.
        QVERIFY(f.inAlbum(f.albumB).contains(103));
        QCOMPARE(f.presenter->notices, QStringList{"Moved 2 items → C. Some files couldn't be moved."});
        QCOMPARE(f.presenter->loaderHidden, 1);
    }
};

QTEST_MAIN(TestMediaTransferFlow)
#include "tst_media_transfer_flow.moc"
