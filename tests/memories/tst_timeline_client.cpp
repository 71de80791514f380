// Every memory operation through its use case, the repository and the client against the stand-in
// over real HTTP, in the personal and the family form: what the stand-in received and what came back.
#include "memories_standin_harness.h"

#include "await_result.h"
#include "core/error/make_request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {
// Runs one memory operation per table row against the harness's HTTP server and compares two
// things: a short text of the outcome and the request the server logged. A row names an Op, and
// run() builds the matching use case, waits for it and turns its value or its Failure into a
// string, so a single column can expect either. init() seeds a new harness for each row and
// empties the log last. operations() then checks the exact request, while failures() first changes
// the server's state or plants a fault on the path.
enum class Op { feed, detail, create, update, remove, requestVideo, videoStatus, buckets };

// Parsing and printing again removes spacing, and QJsonObject keeps its keys sorted. The expected
// bodies must therefore be compact with their keys in alphabetical order, as in audio_track_id,
// cover_file_id, file_ids.
QString bodyText(const QByteArray& body) {
    if (body.isEmpty())
        return QString();
    return QString::fromUtf8(QJsonDocument::fromJson(body).toJson(QJsonDocument::Compact));
}
} // namespace

// Lets an Op travel through a test table column. The macro specialises a Qt template, so it has to
// stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Op)

class TestTimelineClient : public QObject {
    Q_OBJECT
    std::unique_ptr<MemoriesStandinHarness> h;
    // Ids of three files in each space, picked anew by init(). They change from row to row, so
    // tables cannot name them directly.
    QList<qint64> m_personalFiles;
    QList<qint64> m_familyFiles;

    // A Failure, or a short text of the value, for one operation.
    QString run(Op op, std::optional<qint64> familyId, qint64 memoryId) {
        auto repo = h->repository;
        // Chosen by whether a family is given, not by which one. A row for another family that
        // sends files must refill m_familyFiles first, as the viewer rows do.
        const QList<qint64> files = familyId ? m_familyFiles : m_personalFiles;
        // The text function runs only on a good result. A failure prints 0 for a missing status
        // and nothing for a missing code, so one with neither reads "failure 0 " with a trailing
        // space, which the tables must repeat.
        const auto describe = [](const auto& result, const auto& text) {
            return result.ok() ? text(result.value())
                               : QStringLiteral("failure %1 %2").arg(result.failure().statusCode.value_or(0))
                                     .arg(result.failure().errorCode.value_or(QString()));
        };
        switch (op) {
        case Op::feed: {
            GetMemoriesUsecase use(repo);
            // The 0 is what the feed rows expect back as "type=0" in the query.
            auto r = awaitResult(use(GetMemoriesParams{0, familyId}));
            return describe(r, [](const MemoriesFeedEntity& f) {
                return QStringLiteral("%1 memories v%2").arg(f.memories.size()).arg(f.generationVersion);
            });
        }
        case Op::detail: {
            GetMemoryDetailUsecase use(repo);
            auto r = awaitResult(use(GetMemoryDetailParams{memoryId, familyId}));
            return describe(r, [](const MemoryDetailEntity& d) {
                return QStringLiteral("%1, track %2, %3 files").arg(d.title.value_or("-")).arg(d.musicTrackId.value_or(0)).arg(d.files.size());
            });
        }
        case Op::create: {
            CreateMemoryUsecase use(repo);
            // The memory id goes out as from_memory_id, the last file as the cover and 2 as the
            // track. files.last() needs a list that is not empty.
            auto r = awaitResult(use(CreateMemoryParams{familyId, QStringLiteral("New"), files, files.last(), memoryId, 2}));
            return describe(r, [](qint64 id) { return QStringLiteral("id %1").arg(id); });
        }
        case Op::update: {
            UpdateMemoryUsecase use(repo);
            // The empty optionals must be left out of the body altogether: the PATCH rows expect
            // file_ids as its only key.
            auto r = awaitResult(use(UpdateMemoryParams{memoryId, familyId, std::nullopt, files, std::nullopt, std::nullopt}));
            return describe(r, [](qint64 id) { return QStringLiteral("id %1").arg(id); });
        }
        case Op::remove: {
            DeleteMemoryUsecase use(repo);
            auto r = awaitResult(use(DeleteMemoryParams{memoryId, familyId}));
            return describe(r, [](qint64 id) { return QStringLiteral("id %1").arg(id); });
        }
        case Op::requestVideo:
        case Op::videoStatus: {
            const MemoryVideoParams params{memoryId, familyId};
            // The two use cases are different types with the same result type, so the result is
            // built in whichever branch runs and described once below.
            std::optional<Result<MemoryVideoStatusEntity>> r;
            if (op == Op::requestVideo) {
                RequestMemoryVideoUsecase use(repo);
                r.emplace(awaitResult(use(params)));
            } else {
                GetMemoryVideoStatusUsecase use(repo);
                r.emplace(awaitResult(use(params)));
            }
            return describe(*r, [](const MemoryVideoStatusEntity& v) {
                return memoryVideoStatusText(v.status) + (v.isDownloadable() ? QStringLiteral(" downloadable") : QString());
            });
        }
        case Op::buckets: {
            GetTimelineBucketsUsecase use(repo);
            // Takes neither the family nor the memory id, which is why the table has a single,
            // personal row for it.
            auto r = awaitResult(use(GetTimelineBucketsParams{}));
            return describe(r, [](const QList<TimelineBucketEntity>& b) {
                qint64 total = 0;
                // Summing the buckets keeps the answer independent of how the generated media fall
                // over the days.
                for (const auto& bucket : b)
                    total += bucket.count;
                return QStringLiteral("%1 media").arg(total);
            });
        }
        }
        // Each case above returns, so this serves only a value outside the enum.
        return {};
    }

private slots:
    // Qt Test calls this before each data row, so a row that deletes or edits memory 12 leaves
    // nothing behind for the next. The expected answers lean on this seed: two personal memories
    // and one in the family give "2 memories" and "1 memories", and a change here can also move
    // the id 14 that the create rows expect.
    void init() {
        h = std::make_unique<MemoriesStandinHarness>();
        // The 20 here is the total that the day counts row expects as "20 media".
        h->media().generate(h->personalSpace(), 20, QDate::currentDate(), 1, 3);
        h->joinFamily(7, QStringLiteral("owner"));
        m_personalFiles = h->mediaOf(h->personalSpace(), 3);
        m_familyFiles = h->mediaOf(StandinMediaStore::familySpace(7), 3);
        // Memory 12 in both spaces, the user's own; and one more in the personal space.
        StandinMemory own = MemoriesStandinHarness::memory("custom", "Ours", 12);
        own.userCreated = true;
        own.canEdit = true;
        // Read back by the detail rows as "track 5".
        own.audioTrackId = 5;
        h->addMemory(h->personalSpace(), own);
        h->addMemory(h->personalSpace(), MemoriesStandinHarness::memory("trip", "Away"));
        h->addMemory(StandinMediaStore::familySpace(7), own);
        // Has to stay the last step: operations() demands exactly one logged request, so nothing
        // from the set-up may remain.
        h->server->clearRequests();
    }
    void cleanup() { h.reset(); }

    void operations_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<bool>("family");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("body"); // "$files" stands for the space's three files
        QTest::addColumn<QString>("answer");
        // One entry holds both answers because it becomes two test rows, one personal and one for
        // family 7.
        const struct {
            Op op;
            const char* name;
            const char* method;
            const char* path;
            const char* query;
            const char* body;
            const char* personal;
            const char* family;
        } rows[] = {
            {Op::feed, "feed", "GET", "/memories", "type=0", "", "2 memories v1", "1 memories v1"},
            {Op::detail, "detail", "GET", "/memories/12", "", "", "Ours, track 5, 3 files", "Ours, track 5, 3 files"},
            {Op::create, "create", "POST", "/memories", "",
             R"({"audio_track_id":2,"cover_file_id":$last,"file_ids":$files,"from_memory_id":12,"title":"New"})",
             "id 14", "id 14"},
            {Op::update, "update", "PATCH", "/memories/12", "", R"({"file_ids":$files})", "id 12", "id 12"},
            {Op::remove, "delete", "DELETE", "/memories/12", "", "", "id 12", "id 12"},
            {Op::requestVideo, "video request", "POST", "/memories/12/video", "", "", "pending", "pending"},
            {Op::videoStatus, "video status", "GET", "/memories/12/video", "", "", "none", "none"},
        };
        // For example, "video request" with family true becomes the row "video request, family 7"
        // with the path "/families/7/memories/12/video".
        for (const auto& row : rows)
            for (const bool family : {false, true})
                QTest::addRow("%s, %s", row.name, family ? "family 7" : "personal")
                    << row.op << family << row.method
                    << (family ? QStringLiteral("/families/7") : QString()) + QString::fromLatin1(row.path)
                    << row.query << row.body << (family ? row.family : row.personal);
        // The query is compared as text, so the order of its parameters counts as well as their
        // values.
        QTest::newRow("day counts, personal only") << Op::buckets << false << "GET" << "/timeline/buckets"
                                                   << "granularity=day&type=0" << "" << "20 media";
    }
    void operations() {
        QFETCH(Op, op);
        QFETCH(bool, family);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, body);
        QFETCH(QString, answer);
        const QList<qint64> files = family ? m_familyFiles : m_personalFiles;
        QStringList fileTexts;
        for (qint64 id : files)
            fileTexts << QString::number(id);
        // Filled in here because Qt Test builds the table before init() has picked the files. Ids
        // 4, 5 and 6 would turn $files into [4,5,6], without spaces to match the compact body, and
        // $last into 6.
        body.replace(QStringLiteral("$files"), QLatin1Char('[') + fileTexts.join(',') + QLatin1Char(']'));
        body.replace(QStringLiteral("$last"), QString::number(files.last()));

        QCOMPARE(run(op, family ? std::optional<qint64>(7) : std::nullopt, 12), answer);
        const QList<StandinRequest> seen = h->server->requests();
        // Catches a repeated or additional call, and guards the first() calls below against an
        // empty list.
        QCOMPARE(seen.size(), 1);
        QCOMPARE(QString::fromLatin1(seen.first().method), method);
        QCOMPARE(seen.first().path, path);
        QCOMPARE(seen.first().query.toString(), query);
        QCOMPARE(bodyText(seen.first().body), body);
    }

    // What the server refuses, and answers it must not be taken for.
    void failures_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<int>("familyId"); // 0: personal
        QTest::addColumn<qint64>("memoryId");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("answer");
        QTest::newRow("unknown memory") << Op::detail << 0 << qint64(99) << "" << "failure 404 NOT_FOUND";
        QTest::newRow("unknown memory of a family") << Op::videoStatus << 7 << qint64(99) << "" << "failure 404 NOT_FOUND";
        QTest::newRow("stale video status") << Op::videoStatus << 7 << qint64(12) << "stale" << "failure 410 MEMORY_STALE";
        QTest::newRow("stale video request") << Op::requestVideo << 0 << qint64(12) << "stale" << "failure 410 MEMORY_STALE";
        // init() joins family 7 only, so 8 is a family this user does not belong to.
        QTest::newRow("a family the user is not in") << Op::feed << 8 << qint64(0) << "" << "failure 404 FAMILY_NOT_FOUND";
        QTest::newRow("a viewer creates") << Op::create << 9 << qint64(12) << "viewer" << "failure 403 FORBIDDEN";
        QTest::newRow("a viewer deletes") << Op::remove << 9 << qint64(12) << "viewer" << "failure 403 FORBIDDEN";
        // The status is 200 but there is nothing to read, so the failure is expected to carry
        // neither a status nor a code. The same text is expected for the delete and the video
        // request: a bare 200 must not pass for success.
        QTest::newRow("empty 200 feed") << Op::feed << 0 << qint64(0) << "empty" << "failure 0 ";
        QTest::newRow("empty 200 delete") << Op::remove << 7 << qint64(12) << "empty" << "failure 0 ";
        QTest::newRow("empty 200 video") << Op::requestVideo << 0 << qint64(12) << "empty" << "failure 0 ";
        // One bad entry is expected to fail the feed as a whole, not to be dropped from a shorter
        // list.
        QTest::newRow("a feed with one unreadable memory") << Op::feed << 0 << qint64(0) << "unreadable" << "failure 0 ";
        QTest::newRow("video done with its address")
            << Op::videoStatus << 0 << qint64(12) << "done" << "done downloadable";
    }
    void failures() {
        QFETCH(Op, op);
        QFETCH(int, familyId);
        QFETCH(qint64, memoryId);
        QFETCH(QString, setup);
        QFETCH(QString, answer);
        const std::optional<qint64> family = familyId ? std::optional<qint64>(familyId) : std::nullopt;
        const qint64 space = family ? StandinMediaStore::familySpace(*family) : h->personalSpace();
        // Used as the key for planted faults, so it must equal the path the operation will
        // request. Memory id 0 adds no suffix and leaves the list path, while both video
        // operations end in "/video".
        const QString path = TimelineApi::memoriesPath(family, memoryId ? QStringLiteral("/%1").arg(memoryId) : QString()) +
                             (op == Op::requestVideo || op == Op::videoStatus ? QStringLiteral("/video") : QString());
        if (setup == u"stale")
            h->memories().video(space, memoryId).stale = true;
        if (setup == u"done") {
            h->memories().video(space, memoryId).status = QStringLiteral("done");
            h->memories().video(space, memoryId).downloadUrl = QStringLiteral("http://127.0.0.1/v.mp4");
        }
        // The role in family 9 is view only. The family gets its own memory 12 and its own files,
        // since those from init() belong to family 7 and could get the request refused for another
        // reason than the role.
        if (setup == u"viewer") {
            h->joinFamily(9, QStringLiteral("member_view"));
            StandinMemory theirs = MemoriesStandinHarness::memory("period", "Garden", 12);
            h->addMemory(space, theirs);
            m_familyFiles = h->mediaOf(space, 3);
        }
        // The fault lives in this row's server and goes with it in cleanup().
        if (setup == u"empty")
            h->server->setFault(path, StandinFault{.status = 200, .body = QByteArray()});
        if (setup == u"unreadable")
            h->server->setFault(path, StandinFault{.status = 200,
                                                   .body = R"({"memories": [{"id": 1}, {"id": "2"}], "generation_version": 1})"});
        QCOMPARE(run(op, family, memoryId), answer);
        // Nothing changed on a refused mutation.
        if (setup == u"viewer")
            QVERIFY(h->memories().find(space, 12));
    }
};

QTEST_GUILESS_MAIN(TestTimelineClient)
#include "tst_timeline_client.moc"
