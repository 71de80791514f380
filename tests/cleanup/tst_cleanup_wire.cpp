// The clean-up review on the wire, against the stand-in: the space in query and body, "limit" on
// every stack request, the readers' defaults and strictness, and preview addresses made absolute.
#include "cleanup_fixture.h"

#include "data/cleanup/cleanup_models.h"

#include <QJsonArray>

using F = CleanupFixture;

namespace {
// Takes the task as an rvalue and moves it into await, so a coroutine just returned by the
// repository can be run to its end within one expression.
template <typename T> T run(QCoro::Task<T>&& task) { return await(std::move(task)); }
} // namespace

class TestCleanupWire : public QObject {
    Q_OBJECT
private slots:
    void spaceTravelsInQueryAndBody_data() {
        // An invalid QVariant means the personal space and a valid one holds the family id, so one
        // column can carry an optional number.
        QTest::addColumn<QVariant>("familyId");
        QTest::newRow("personal") << QVariant();
        QTest::newRow("family 7") << QVariant(qint64(7));
    }
    void spaceTravelsInQueryAndBody() {
        QFETCH(QVariant, familyId);
        const std::optional<qint64> family =
            familyId.isValid() ? std::optional<qint64>(familyId.toLongLong()) : std::nullopt;
        F f;
        auto repo = f.repository();
        // The calls depend on each other: the stack supplies the id that decide sends, and undo
        // then names that same file. The recorded requests are examined after all four have
        // succeeded.
        QVERIFY(run(repo->getStats(family)).ok());
        const Result<CleanupStackEntity> stack = run(repo->getStack(family, 30));
        QVERIFY(stack.ok());
        // Ends the test here on an empty batch, because first() on an empty list is not allowed.
        QVERIFY(!stack.value().files.isEmpty());
        const qint64 id = stack.value().files.first().id;
        QVERIFY(run(repo->decide(id, CleanupDecision::trash, family)).ok());
        QVERIFY(run(repo->undo(id, family)).ok());

        const QString ctx = family ? QStringLiteral("family") : QStringLiteral("personal");
        for (const QString path : {QStringLiteral("/cleanup/stats"), QStringLiteral("/cleanup/stack")}) {
            const StandinRequest r = f.server->requestsTo(path).first();
            QCOMPARE(r.method, QByteArray("GET"));
            QCOMPARE(r.query.queryItemValue(QStringLiteral("ctx")), ctx);
            // The key must be absent for the personal space. Comparing its value alone would not
            // tell a missing key from an empty one.
            QCOMPARE(r.query.hasQueryItem(QStringLiteral("family_id")), bool(family));
            if (family)
                QCOMPARE(r.query.queryItemValue(QStringLiteral("family_id")), QStringLiteral("7"));
        }
        QCOMPARE(f.server->requestsTo(QStringLiteral("/cleanup/stack")).first().query.queryItemValue(QStringLiteral("limit")),
                 QStringLiteral("30"));
        // A body that is not JSON parses to an empty object, so it shows up as a failure in the
        // key comparison below.
        const QJsonObject decide =
            QJsonDocument::fromJson(f.server->requestsTo(QStringLiteral("/cleanup/decide")).first().body).object();
        const QJsonObject undo =
            QJsonDocument::fromJson(f.server->requestsTo(QStringLiteral("/cleanup/undo")).first().body).object();
        // The complete key sets are compared, so a surplus field fails the test just as a missing
        // one does.
        QStringList decideKeys{"media_id", "decision", "ctx"};
        QStringList undoKeys{"media_id", "ctx"};
        if (family) {
            decideKeys << "family_id";
            undoKeys << "family_id";
            // toInteger gives 0 for a string, so this also requires the id to travel as a JSON
            // number: "7" in quotes would fail.
            QCOMPARE(decide.value(QStringLiteral("family_id")).toInteger(), qint64(7));
            QCOMPARE(undo.value(QStringLiteral("family_id")).toInteger(), qint64(7));
        }
        // QJsonObject::keys() comes sorted, so the expected lists must be too. For a family,
        // decide is compared as ctx, decision, family_id, media_id.
        decideKeys.sort();
        undoKeys.sort();
        QStringList got = decide.keys();
        QCOMPARE(got, decideKeys);
        got = undo.keys();
        QCOMPARE(got, undoKeys);
        QCOMPARE(decide.value(QStringLiteral("ctx")).toString(), ctx);
        QCOMPARE(decide.value(QStringLiteral("decision")).toString(), QStringLiteral("trash"));
        QCOMPARE(decide.value(QStringLiteral("media_id")).toInteger(), id);
    }

    // Each row gives one canned body for one path. The path also selects which repository call
    // readersAnswers makes.
    void readersAnswers_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expect"); // "ok" or "fail"
        QTest::newRow("{} statistics: seven zeros") << "/cleanup/stats" << QByteArray("{}") << "ok";
        QTest::newRow("a batch without files") << "/cleanup/stack" << QByteArray("{\"limit\":30}") << "ok";
        QTest::newRow("a number as text") << "/cleanup/stats" << QByteArray("{\"candidates_count\":\"3\"}") << "fail";
        QTest::newRow("a file without id") << "/cleanup/stack" << QByteArray("{\"files\":[{\"width\":3}]}") << "fail";
        // The first record is valid and the second is not: one bad record must fail the whole
        // answer instead of being left out of the list.
        QTest::newRow("an unreadable shot_at")
            << "/cleanup/stack" << QByteArray("{\"files\":[{\"id\":1},{\"id\":2,\"shot_at\":\"yesterday\"}]}") << "fail";
        QTest::newRow("a reason that is no text")
            << "/cleanup/stack" << QByteArray("{\"files\":[{\"id\":1,\"reasons\":[3]}]}") << "fail";
        // The success flag is true here, so the failure can come from the shape of stats alone.
        QTest::newRow("stats that are no object")
            << "/cleanup/decide" << QByteArray("{\"success\":true,\"stats\":[]}") << "fail";
        QTest::newRow("no JSON object") << "/cleanup/stats" << QByteArray("[]") << "fail";
    }
    void readersAnswers() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, expect);
        F f;
        // The canned answer has to be in place before the repository sends its request.
        f.answer(path, body);
        auto repo = f.repository();
        bool ok = false;
        if (path.endsWith(u"stats")) {
            const auto r = run(repo->getStats(std::nullopt));
            ok = r.ok();
            // The value is read only after success. An empty object must equal a
            // default-constructed entity, so absent counters read as their defaults.
            if (ok)
                QCOMPARE(r.value(), CleanupStatsEntity{});
        } else if (path.endsWith(u"stack")) {
            const auto r = run(repo->getStack(std::nullopt, 30));
            ok = r.ok();
            if (ok)
                QVERIFY(r.value().files.isEmpty());
        } else {
            ok = run(repo->decide(1, CleanupDecision::keep, std::nullopt)).ok();
        }
        // Rows marked "fail" pass when the call returned a failed result, so a malformed body has
        // to surface as an error value.
        QCOMPARE(ok, expect == u"ok");
    }

    void fileRecordDefaults() {
        // A null shot_at counts as no date, unlike unreadable text, which is an error. Fractions
        // are cut off, not rounded: 12.7 becomes 12.
        const CleanupFile plain = CleanupFile::fromJson(
            QJsonDocument::fromJson("{\"id\":4,\"shot_at\":null,\"width\":12.0,\"height\":12.7}").object());
        QCOMPARE(plain.fileType, QStringLiteral("image"));
        QVERIFY(plain.reasons.isEmpty());
        QVERIFY(!plain.shotAt);
        QCOMPARE(plain.width, qint64(12));
        QCOMPARE(plain.height, qint64(12));
        const CleanupFile dated = CleanupFile::fromJson(
            QJsonDocument::fromJson("{\"id\":5,\"shot_at\":\"2024-05-01T10:00:00Z\",\"reasons\":[\"blurry\"],\"file_type\":\"video\"}")
                .object());
        QCOMPARE(dated.shotAt->toUTC(), QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
        QCOMPARE(dated.reasons, QStringList{QStringLiteral("blurry")});
        QCOMPARE(dated.fileType, QStringLiteral("video"));
        // An answer without stats is valid and leaves the optional unset, whereas stats of the
        // wrong type fail in readersAnswers.
        const CleanupMutationResponse refused = CleanupMutationResponse::fromJson(QJsonObject{{"success", false}});
        QVERIFY(!refused.success);
        QVERIFY(!refused.stats);
    }

    void previewAddressesBecomeAbsolute_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        const QString api = QStringLiteral("http://127.0.0.1:8123/api");
        QTest::newRow("empty") << api << "" << "";
        QTest::newRow("absolute http") << api << "http://127.0.0.1:8123/x.jpg" << "http://127.0.0.1:8123/x.jpg";
        QTest::newRow("absolute https") << api << "https://cdn.example/p/1.jpg" << "https://cdn.example/p/1.jpg";
        QTest::newRow("another host stays") << api << "http://10.0.0.9:9000/p.jpg" << "http://10.0.0.9:9000/p.jpg";
        // A rooted address replaces the base's whole path, so /api survives only because the
        // address brings it along.
        QTest::newRow("rooted keeps the prefix") << api << "/api/cleanup/p/1.jpg" << "http://127.0.0.1:8123/api/cleanup/p/1.jpg";
        // The base path has no trailing slash, so "api" is its last segment and standard URL
        // resolution replaces it: /api with cleanup/p/1.jpg gives /cleanup/p/1.jpg.
        QTest::newRow("relative loses the prefix") << api << "cleanup/p/1.jpg" << "http://127.0.0.1:8123/cleanup/p/1.jpg";
        // With no path in the base, the slash between the port and the relative address has to be
        // supplied.
        QTest::newRow("base without a path") << "http://127.0.0.1:8123" << "cleanup/p/1.jpg"
                                             << "http://127.0.0.1:8123/cleanup/p/1.jpg";
        QTest::newRow("query kept") << api << "media/3/photo?size=1280" << "http://127.0.0.1:8123/media/3/photo?size=1280";
    }
    void previewAddressesBecomeAbsolute() {
        QFETCH(QString, base);
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(cleanupAbsoluteUrl(address, QUrl(base)), expected);
    }

    void stackAnswerCarriesAbsolutePreviews() {
        F f;
        // Registers the personal space's first suggestion before the stack is fetched, so that the
        // answer is built with it in the set.
        f.cleanup().absolutePreviews.insert(f.cleanup().suggestions.value(f.media().personalSpace(f.accountId)).first());
        const auto stack = run(f.repository()->getStack(std::nullopt, 30));
        QVERIFY(stack.ok());
        // Checks each file against the server's own base address, and a failure prints the
        // offending address.
        for (const CleanupFileEntity& file : stack.value().files)
            QVERIFY2(file.previewUrl.startsWith(f.server->baseUrl().toString() + QStringLiteral("/media/")),
                     qPrintable(file.previewUrl));
        QCOMPARE(stack.value().files.first().width, qint64(4000));
    }
};

QTEST_MAIN(TestCleanupWire)
#include "tst_cleanup_wire.moc"
