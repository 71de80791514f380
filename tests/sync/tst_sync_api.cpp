/*
 * Checks SyncApi against a fake HTTP client: a reply is queued, a call is awaited, and then either
 * the decoded result or the recorded request is compared. A new client and API are built before
 * each test function and data row, so replies and requests do not leak between them. Within one
 * test a reply stays in the list after use, so a test that wants a different answer has to remove
 * the old one first.
 */
#include "await_or_throw.h"
#include "fake_http_client.h"

#include "data/sync/api/sync_api.h"

#include <QTest>

namespace {
QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(json).object();
}
QList<QPair<QByteArray, QByteArray>> fields(const HttpRequest& r) {
    return r.formFields;
}
} // namespace

class TestSyncApi : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeHttpClient> m_http;
    std::unique_ptr<SyncApi> m_api;

private slots:
    // Qt Test calls this before each test function and, for data-driven ones, before each row.
    void init() {
        m_http = std::make_shared<FakeHttpClient>();
        m_api = std::make_unique<SyncApi>(m_http, QStringLiteral("http://host/api"));
    }

    // Rows with readable set to false expect a DecodeError, and their remaining columns are not
    // looked at. In the other rows -1 stands for an absent number and an empty list for an absent
    // list.
    void createSessionReader_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("alreadyExists");
        QTest::addColumn<qint64>("mediaId");   // -1: absent
        QTest::addColumn<qint64>("chunkSize"); // -1: absent
        QTest::addColumn<QList<qint64>>("missing");
        QTest::newRow("already exists")
            << QByteArray(R"({"success":true,"already_exists":true,"media_file_id":12})") << true << true
            << qint64(12) << qint64(-1) << QList<qint64>{};
        QTest::newRow("no already_exists") << QByteArray(R"({"success":true,"session_id":4})") << true
                                           << false << qint64(-1) << qint64(-1) << QList<qint64>{};
        // A null is read like a missing key, so alreadyExists falls back to false.
        QTest::newRow("already_exists null") << QByteArray(R"({"success":true,"already_exists":null})")
                                             << true << false << qint64(-1) << qint64(-1) << QList<qint64>{};
        // A false success is an answer to be read, not a decoding error. Whole numbers written as
        // doubles are accepted: 5242880.0 gives 5242880 and 1.0 gives 1. The index list keeps the
        // server's order, 3, 1, 2.
        QTest::newRow("success false still read")
            << QByteArray(R"({"success":false,"chunk_size":5242880.0,"missing_chunks":[3,1.0,2]})") << true
            << false << qint64(-1) << qint64(5242880) << QList<qint64>{3, 1, 2};
        // The fraction is cut off, not rounded: 2.9 gives 2, not 3.
        QTest::newRow("fractions truncate") << QByteArray(R"({"success":true,"media_file_id":2.9})") << true
                                            << false << qint64(2) << qint64(-1) << QList<qint64>{};
        // success is the one key a reply cannot do without; the next row shows that it must also
        // be a real boolean.
        QTest::newRow("no success") << QByteArray(R"({"session_id":4})") << false << false << qint64(-1)
                                    << qint64(-1) << QList<qint64>{};
        QTest::newRow("success as text") << QByteArray(R"({"success":"true"})") << false << false
                                         << qint64(-1) << qint64(-1) << QList<qint64>{};
        // Text is not converted to a number, even when it holds digits. One wrongly typed field
        // refuses the whole reply.
        QTest::newRow("number as text") << QByteArray(R"({"success":true,"chunk_size":"5"})") << false
                                        << false << qint64(-1) << qint64(-1) << QList<qint64>{};
        // One bad element refuses the reply as a whole; the good 1 before it is not kept.
        QTest::newRow("text in index list") << QByteArray(R"({"success":true,"missing_chunks":[1,"2"]})")
                                            << false << false << qint64(-1) << qint64(-1) << QList<qint64>{};
        // Null passes as false, but the number 1 does not pass as true.
        QTest::newRow("already_exists as number")
            << QByteArray(R"({"success":true,"already_exists":1})") << false << false << qint64(-1)
            << qint64(-1) << QList<qint64>{};
        QTest::newRow("body not an object")
            << QByteArray("[1]") << false << false << qint64(-1) << qint64(-1) << QList<qint64>{};
    }
    void createSessionReader() {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        m_http->respondRaw(json);
        // A lambda, so that the same call can run inside the exception macro for unreadable rows
        // and plainly for the readable ones.
        auto call = [&] {
            return awaitOrThrow(m_api->createSession("h", "a.jpg", QDateTime::fromSecsSinceEpoch(0, Qt::UTC),
                                                     10, SyncApi::kChunkSize));
        };
        if (!readable) {
            QVERIFY_THROWS_EXCEPTION(DecodeError, call());
            return;
        }
        const CreateSessionResponse r = call();
        QFETCH(bool, alreadyExists);
        QFETCH(qint64, mediaId);
        QFETCH(qint64, chunkSize);
        QFETCH(QList<qint64>, missing);
        QCOMPARE(r.alreadyExists, alreadyExists);
        // value_or turns an absent value into the marker used in the table. For the list below,
        // absent and empty therefore compare as equal.
        QCOMPARE(r.mediaFileId.value_or(-1), mediaId);
        QCOMPARE(r.chunkSize.value_or(-1), chunkSize);
        QCOMPARE(r.missingChunks.value_or(QList<qint64>{}), missing);
    }

    // Both texts are matched whole and with their case: "Duplicate", "OPEN" and "opened" count as
    // neither.
    void statusTexts_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("duplicate");
        QTest::addColumn<bool>("open");
        QTest::newRow("duplicate") << "duplicate" << true << false;
        QTest::newRow("Duplicate") << "Duplicate" << false << false;
        QTest::newRow("open") << "open" << false << true;
        QTest::newRow("OPEN") << "OPEN" << false << false;
        QTest::newRow("opened") << "opened" << false << false;
        QTest::newRow("closed") << "closed" << false << false;
    }
    void statusTexts() {
        QFETCH(QString, status);
        const QJsonObject json{{"success", true}, {"status", status}};
        QCOMPARE(UploadResponse::fromJson(json).isDuplicate(),
                 QTest::currentDataTag() == QByteArray("duplicate"));
        QFETCH(bool, open);
        QCOMPARE(SessionStatusResponse::fromJson(json).isOpen(), open);
        // A reply without a status is still readable and is not a duplicate.
        QCOMPARE(UploadResponse::fromJson(QJsonObject{{"success", true}}).isDuplicate(), false);
    }

    void uploadSingleRequest() {
        m_http->respondJson(QJsonObject{{"success", true}, {"media_file_id", 5}, {"status", "duplicate"}});
        // The path ends in IMG_1.JPG while the name argument is IMG_1.jpg. The difference in case
        // shows which of the two ends up where: the file part takes its name from the path, the
        // file_name field takes the argument.
        const auto r = awaitOrThrow(m_api->uploadSingle("/home/u/Pictures/IMG_1.JPG", "abc",
                                                        QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC),
                                                        "IMG_1.jpg", 7, QString("family"), 12));
        QCOMPARE(r.mediaFileId, std::optional<qint64>(5));
        QVERIFY(r.isDuplicate());
        const HttpRequest& req = m_http->requests.first();
        QCOMPARE(req.method, QByteArray("POST"));
        QCOMPARE(req.path, QStringLiteral("http://host/api/sync/upload"));
        QCOMPARE(req.answerTimeout, std::optional<std::chrono::milliseconds>(SyncApi::kStoreAnswerTimeout));
        QCOMPARE(req.formFiles.first().fieldName, QByteArray("file"));
        QCOMPARE(req.formFiles.first().fileName, QStringLiteral("IMG_1.JPG"));
        // The whole list is compared, so the order of the fields counts as well as their text. The
        // time goes out in UTC with milliseconds and a Z: 2 January 2024, 3:04:05 becomes
        // 2024-01-02T03:04:05.000Z. Numbers such as 7 and 12 are sent as decimal text.
        QCOMPARE(fields(req),
                 (QList<QPair<QByteArray, QByteArray>>{{"file_hash", "abc"},
                                                       {"created_at", "2024-01-02T03:04:05.000Z"},
                                                       {"file_name", "IMG_1.jpg"},
                                                       {"album_id", "7"},
                                                       {"target_context", "family"},
                                                       {"family_id", "12"}}));
    }

    // Sends six requests in a row and then checks them by position: 0 creates the session, 1 reads
    // it, 2 puts a chunk, 3 completes, 4 aborts, 5 completes an edit. A call added in between
    // shifts the indexes used below.
    void sessionRequests() {
        // One reply answers the six calls, since it stays queued after use. A bare success is
        // enough for each of their readers.
        m_http->respondJson(QJsonObject{{"success", true}});
        awaitOrThrow(m_api->createSession("h", "n", QDateTime::fromSecsSinceEpoch(0, Qt::UTC), 99,
                                          SyncApi::kChunkSize));
        // The chunk size is the last of five form fields, written as decimal text.
        QCOMPARE(fields(m_http->requests.at(0)).at(4),
                 (QPair<QByteArray, QByteArray>{"chunk_size", "5242880"}));
        QCOMPARE(fields(m_http->requests.at(0)).size(), 5);
        awaitOrThrow(m_api->getSession(8));
        awaitOrThrow(m_api->uploadChunk(8, 2, "xyz"));
        awaitOrThrow(m_api->completeSession(8));
        awaitOrThrow(m_api->abortSession(8));
        awaitOrThrow(m_api->completeEditSession(8, QJsonObject{{"edit_of_media_id", 3}}));
        const auto& r = m_http->requests;
        QCOMPARE(r.at(1).method + " " + r.at(1).path.toUtf8(),
                 QByteArray("GET http://host/api/sync/uploads/8"));
        // Session id and chunk index are both path segments, and the chunk itself is the raw body,
        // not a form.
        QCOMPARE(r.at(2).method + " " + r.at(2).path.toUtf8(),
                 QByteArray("PUT http://host/api/sync/uploads/8/chunks/2"));
        QCOMPARE(r.at(2).body, QByteArray("xyz"));
        QCOMPARE(r.at(2).contentType, QByteArray("application/octet-stream"));
        QCOMPARE(r.at(3).method + " " + r.at(3).path.toUtf8(),
                 QByteArray("POST http://host/api/sync/uploads/8/complete"));
        // A plain completion carries no JSON, while completing an edit sends the object it was
        // given.
        QVERIFY(!r.at(3).json);
        QCOMPARE(r.at(4).method, QByteArray("DELETE"));
        QCOMPARE(r.at(5).json->toObject().value("edit_of_media_id").toInt(), 3);
        // The server may store or assemble a large upload before answering: those requests wait
        // longer for their answer; the others keep the client's limits.
        const std::optional<std::chrono::milliseconds> storing(SyncApi::kStoreAnswerTimeout);
        // The chunk upload and the two completions; the loop after it covers creating, reading and
        // aborting.
        for (int i : {2, 3, 5})
            QCOMPARE(r.at(i).answerTimeout, storing);
        for (int i : {0, 1, 4})
            QVERIFY(!r.at(i).answerTimeout);
    }

    // The nullopt in front leaves no parameter behind, so the query holds the three given values
    // and nothing with an empty value. Their order is part of the comparison.
    void quotaQuery() {
        m_http->respondJson(QJsonObject{{"success", true}, {"quota_bytes", 1000.0}, {"fits", false}});
        const auto r = awaitOrThrow(m_api->uploadQuota(std::nullopt, 12, 100, QString("family")));
        QCOMPARE(r.quotaBytes, std::optional<qint64>(1000));
        QCOMPARE(r.fits, std::optional<bool>(false));
        QCOMPARE(QUrl(m_http->requests.first().path).query(),
                 QStringLiteral("target_context=family&family_id=12&incoming_bytes=100"));
        // The new reply is queued behind the first one, which is then removed, so the next call
        // reads "yes" where a boolean belongs.
        m_http->respondJson(QJsonObject{{"success", true}, {"fits", "yes"}});
        m_http->replies.removeFirst();
        QVERIFY_THROWS_EXCEPTION(DecodeError,
                                 awaitOrThrow(m_api->uploadQuota(1, std::nullopt, 5, std::nullopt)));
    }

    void bulkCheck() {
        // The states are handed on as text without being checked against a list of known words, so
        // "whatever" is kept as an entry too.
        m_http->respondRaw(R"({"a":"missing","b":"present","c":"whatever"})");
        const auto r = awaitOrThrow(m_api->checkHashes({"a", "b", "c"}));
        QCOMPARE(r.value("a"), QStringLiteral("missing"));
        QCOMPARE(r.size(), 3);
        const QUrlQuery q(QUrl(m_http->requests.first().path));
        // The hashes travel as one repeated hashes[] parameter, in the order given.
        QCOMPARE(q.allQueryItemValues("hashes[]"), (QStringList{"a", "b", "c"}));
        m_http->replies = {};
        // The value must be text, though: a number is a DecodeError.
        m_http->respondRaw(R"({"a":1})");
        QVERIFY_THROWS_EXCEPTION(DecodeError, awaitOrThrow(m_api->checkHashes({"a"})));
    }

    // An edit goes out with the id of the media file it belongs to as its last form field. A
    // version number sent as 2.0 is read as 2.
    void editUpload() {
        m_http->respondJson(
            QJsonObject{{"success", true}, {"edit_id", 4}, {"version_no", 2.0}, {"mode", "version"}});
        const auto r = awaitOrThrow(
            m_api->uploadEditSingle("/p/e.jpg", "h", QDateTime::currentDateTimeUtc(), "e.jpg", 77));
        QCOMPARE(r.versionNo, std::optional<qint64>(2));
        QCOMPARE(fields(m_http->requests.first()).last(),
                 (QPair<QByteArray, QByteArray>{"edit_of_media_id", "77"}));
    }

    // HTTP error answers and connection failures both reach the caller as TransportError; for the
    // first kind the status code is still there to read.
    void errorsPassThrough() {
        m_http->respondJson(QJsonObject{{"message", "too large"}}, 413);
        try {
            awaitOrThrow(m_api->completeSession(1));
            QFAIL("expected an error");
        } catch (const TransportError& e) {
            QCOMPARE(e.statusCode(), std::optional<int>(413));
        }
        // Without this the 413 reply would still be first in the list and answer the next call.
        m_http->replies = {};
        m_http->fail(TransportErrorKind::ConnectionError);
        QVERIFY_THROWS_EXCEPTION(TransportError, awaitOrThrow(m_api->getSession(1)));
    }
};

QTEST_GUILESS_MAIN(TestSyncApi)
#include "tst_sync_api.moc"
