/*
 * Proves that a scripted fault spoils just the request it was meant for. A test first arranges the
 * fault with standinAnswerBadlyOnce, then sends ordinary requests through the bench and compares
 * what arrives with a sound answer. The table covers the kinds that can be judged by status,
 * connection and body; the tests after it cover long texts, nested values, the choice of request,
 * and answers held back. Order matters throughout, because a matching request uses the fault up.
 */
#include "standin_bench.h"

#include "standin_bad_answers.h"
#include "standin_media_store.h"

#include <QJsonArray>
#include <QtTest>

// Lets the enum be stored in a test table column and fetched again. It has to stand outside any
// namespace.
Q_DECLARE_METATYPE(BadAnswer)

namespace {
const QString kStatistics = QStringLiteral("/gallery/statistics");
} // namespace

// Bad answers scripted for one request: what a client then receives, and that the next request is
// answered soundly again.
class TestStandinBadAnswers : public QObject {
    Q_OBJECT
    static QJsonObject sound(StandinBench& b) { return b.post(kStatistics, {}).object(); }

private slots:
    void oneRequestIsAnsweredBadly_data() {
        QTest::addColumn<BadAnswer>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("closed");   // the client saw the connection end mid-answer
        QTest::addColumn<bool>("readable"); // the body is a JSON object
        QTest::addColumn<QString>("value"); // the JSON of "total_files" (readable bodies)
        const auto row = [](BadAnswer kind, const char* key, int status, bool closed, bool readable,
                            const char* value) {
            // The row is named after its kind, so a failure report shows which fault was being
            // tried.
            QTest::newRow(badAnswerName(kind)) << kind << QString::fromLatin1(key) << status << closed << readable
                                               << QString::fromLatin1(value);
        };
        row(BadAnswer::Status500, "", 500, false, true, "");
        row(BadAnswer::EmptyStatus500, "", 500, false, false, "");
        row(BadAnswer::Unauthorized, "", 401, false, true, "");
        row(BadAnswer::Forbidden, "", 403, false, true, "");
        row(BadAnswer::Html, "", 200, false, false, "");
        row(BadAnswer::UnreadableJson, "", 200, false, false, "");
        // Here the client sees a complete answer whose JSON is cut short, with no network error.
        // The next row differs in that the connection itself ends early, which the client does
        // report.
        row(BadAnswer::HalfBody, "", 200, false, false, "");
        row(BadAnswer::ClosedMidBody, "", 200, true, false, "");
        row(BadAnswer::DroppedKey, "total_files", 200, false, true, "");
        // The value column holds JSON text, so the inner quotes count: the number 3 has become the
        // string "3".
        row(BadAnswer::WrongType, "total_files", 200, false, true, "\"3\"");
        row(BadAnswer::HugeNumber, "total_files", 200, false, true, "1e+300");
        row(BadAnswer::NegativeNumber, "total_files", 200, false, true, "-7");
    }
    void oneRequestIsAnsweredBadly() {
        QFETCH(BadAnswer, kind);
        QFETCH(QString, key);
        QFETCH(int, status);
        QFETCH(bool, closed);
        QFETCH(bool, readable);
        QFETCH(QString, value);
        StandinBench b;
        auto& media = b.server.state<StandinMediaStore>();
        media.generate(media.personalSpace(b.accountId), 3, QDate(2024, 6, 1), 1, 4);
        // Must come before the fault is scripted, or this request would use it up. It also serves
        // as the reference for the last comparison.
        const QJsonObject before = sound(b);
        QCOMPARE(before.value(QStringLiteral("total_files")).toInt(), 3);

        standinAnswerBadlyOnce(b.server, kStatistics, kind, {.key = key});
        const StandinFetched bad = b.post(kStatistics, {});
        QCOMPARE(bad.status, status);
        // Qt reports an error for statuses such as 500 and 403 too, so an error alone does not
        // mean a broken connection. Status500 has an error but not status 200, which gives false;
        // ClosedMidBody has both, which gives true.
        QCOMPARE(bad.error != QNetworkReply::NoError && bad.status == 200, closed);
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(bad.body, &error);
        // An empty body is a parse error as well, so EmptyStatus500 counts as unreadable while
        // Status500, which carries an object, does not.
        QCOMPARE(error.error == QJsonParseError::NoError && doc.isObject(), readable);
        if (kind == BadAnswer::DroppedKey)
            QVERIFY(!doc.object().contains(QStringLiteral("total_files")));
        if (!value.isEmpty()) {
            const QJsonValue got = doc.object().value(QStringLiteral("total_files"));
            // A JSON document holds an array or an object, not a bare value, so the value is
            // wrapped in an array and compared as text. For NegativeNumber that is "[-7]", and for
            // WrongType it is the string "3" in brackets, still quoted.
            QCOMPARE(QString::fromUtf8(QJsonDocument(QJsonArray{got}).toJson(QJsonDocument::Compact)),
                     QStringLiteral("[%1]").arg(value));
            // The other values stay.
            QCOMPARE(doc.object().value(QStringLiteral("total_years")), before.value(QStringLiteral("total_years")));
        }
        // Once only.
        QCOMPARE(sound(b), before);
    }

    void aHugeTextStandsInItsPlace() {
        StandinBench b;
        standinAnswerBadlyOnce(b.server, kStatistics, BadAnswer::HugeString, {.key = QStringLiteral("total_years")});
        const StandinFetched bad = b.post(kStatistics, {});
        QCOMPARE(bad.status, 200);
        // The length is 1048576 characters. A number would read as an empty string here, so the
        // check also shows that the type has changed.
        QCOMPARE(bad.object().value(QStringLiteral("total_years")).toString().size(), 1024 * 1024);
    }

    // A value inside an array of objects, by position.
    void aValueDeepInside() {
        StandinBench b;
        auto& media = b.server.state<StandinMediaStore>();
        const qint64 space = media.personalSpace(b.accountId);
        media.generate(space, 4, QDate(2024, 6, 1), 1, 4);
        const QString trash = QStringLiteral("/media/trash");
        for (const auto& record : media.space(space))
            b.post(QStringLiteral("/media/delete"), {{QStringLiteral("ids"), QJsonArray{record.id}}});
        // The key is a path with slashes, and a number in it is an array position counted from 0:
        // "files/1/id" is the id of the second file.
        standinAnswerBadlyOnce(b.server, trash, BadAnswer::WrongType, {.key = QStringLiteral("files/1/id")});
        // The fault was scripted for the path alone, and it still applies to a request that
        // carries a query.
        const QJsonArray files = b.get(trash + QStringLiteral("?limit=200&offset=0")).object().value(QStringLiteral("files")).toArray();
        QCOMPARE(files.size(), 4);
        // The first file keeps its numeric id, which shows that only the chosen position was
        // altered.
        QVERIFY(files.at(0).toObject().value(QStringLiteral("id")).isDouble());
        QVERIFY(files.at(1).toObject().value(QStringLiteral("id")).isString());
    }

    // The answers before the bad one are sound; the method decides which requests count.
    void afterSoundAnswersAndForOneMethod() {
        StandinBench b;
        // Both faults wait on the same path at once. The three POSTs below leave this one unused,
        // and the GET after them receives it.
        standinAnswerBadlyOnce(b.server, kStatistics, BadAnswer::Forbidden, {.method = "GET", .after = 0});
        // With after set to 1, one POST passes soundly and the second fails. The third is sound
        // again because the fault is spent.
        standinAnswerBadlyOnce(b.server, kStatistics, BadAnswer::Status500, {.method = "POST", .after = 1});
        QCOMPARE(b.post(kStatistics, {}).status, 200);
        QCOMPARE(b.post(kStatistics, {}).status, 500);
        QCOMPARE(b.post(kStatistics, {}).status, 200);
        QCOMPARE(b.get(kStatistics).status, 403);
        // Only a request whose body holds the bytes.
        standinAnswerBadlyOnce(b.server, kStatistics, BadAnswer::Status500, {.bodyContains = "include_hidden"});
        // The body sent here is an empty object without those bytes, so the request is answered
        // soundly and does not use up the fault. The next one contains them and gets 500.
        QCOMPARE(b.post(kStatistics, {}).status, 200);
        QCOMPARE(b.post(kStatistics, {{QStringLiteral("include_hidden"), true}}).status, 500);
        QCOMPARE(b.post(kStatistics, {{QStringLiteral("include_hidden"), true}}).status, 200);
    }

    // A held answer goes out when the test says, after a later one.
    void aHeldAnswerWaitsToBeReleased() {
        StandinBench b;
        standinAnswerBadlyOnce(b.server, kStatistics, BadAnswer::Forbidden, {.held = true});
        QNetworkRequest request = b.request(kStatistics);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // Sent through the network object directly, because post would wait for an answer that is
        // being held.
        QNetworkReply* first = b.network.post(request, QByteArrayLiteral("{}"));
        // Waits until the server holds the first request. If the second were sent sooner, it could
        // arrive first and take the fault in its place.
        QTRY_COMPARE(standinHeldAnswers(b.server, kStatistics), 1);
        QCOMPARE(b.post(kStatistics, {}).status, 200);
        QVERIFY(!first->isFinished());
        QCOMPARE(standinReleaseHeldAnswers(b.server), 1);
        // Works whether or not the answer has already arrived, and deletes the reply.
        QCOMPARE(b.finish(first).status, 403);
        QCOMPARE(standinHeldAnswers(b.server), 0);
    }
};

QTEST_GUILESS_MAIN(TestStandinBadAnswers)
#include "tst_standin_bad_answers.moc"
