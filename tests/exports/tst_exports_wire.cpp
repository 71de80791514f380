// The archive export on the wire: the readers' defaults and strictness, the scope in the query of a
// read and in the body of an order (no "family_id" for the personal space), and the texts the screen
// builds from the records (part sizes in gigabytes, the names of saved parts).
#include "exports_fixture.h"

#include "data/exports/export_models.h"
#include "presentation/archive_export/archive_export_state.h"

#include <QtTest>

class TestExportsWire : public QObject {
    Q_OBJECT
private slots:
    // The raw strings write "/" as "\/" (valid JSON): moc takes "//" in a raw string for a comment.
    void reading_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("hasExport");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("inProgress");
        QTest::addColumn<int>("downloadable"); // of the first part; -1: no part
        QTest::addColumn<QList<qint64>>("choices");
        const QList<qint64> none;
        // A whole number written with a fraction, 1610612736.0, is accepted and becomes the
        // integer 1610612736.
        QTest::newRow("no export: the choices alone")
            << QByteArray(R"({"chunk_choices":[1073741824, 1610612736.0]})") << true << false << "" << false << -1
            << QList<qint64>{1073741824, 1610612736};
        // Nothing is required at the top level: a missing export gives no job and missing choices
        // give an empty list, neither being an error.
        QTest::newRow("an empty answer") << QByteArray("{}") << true << false << "" << false << -1 << none;
        // A status the reader does not know counts as pending rather than as a failure, so the
        // export is still treated as running.
        QTest::newRow("unknown status: pending, in progress")
            << QByteArray(R"({"export":{"status":"queued"}})") << true << true << "pending" << true << -1 << none;
        QTest::newRow("no status: pending") << QByteArray(R"({"export":{}})") << true << true << "pending" << true
                                            << -1 << none;
        QTest::newRow("processing") << QByteArray(R"({"export":{"status":"processing"}})") << true << true
                                    << "processing" << true << -1 << none;
        QTest::newRow("failed is not in progress") << QByteArray(R"({"export":{"status":"failed"}})") << true << true
                                                   << "failed" << false << -1 << none;
        // The 2.9 is cut to 2, which is above zero. A part needs all three to be downloadable: its
        // own status done, a link that is not empty, and downloads left; each of the next three
        // rows takes one away.
        QTest::newRow("done part with a link and downloads left")
            << QByteArray(R"({"export":{"status":"done","parts":[{"index":1,"status":"done","download_url":"https:\/\/h\/p","downloads_left":2.9}]}})")
            << true << true << "done" << false << 1 << none;
        QTest::newRow("done part, 0 downloads left: not downloadable")
            << QByteArray(R"({"export":{"status":"done","parts":[{"index":1,"status":"done","download_url":"https:\/\/h\/p","downloads_left":0}]}})")
            << true << true << "done" << false << 0 << none;
        QTest::newRow("done part, empty link: not downloadable")
            << QByteArray(R"({"export":{"status":"done","parts":[{"index":1,"status":"done","download_url":"","downloads_left":3}]}})")
            << true << true << "done" << false << 0 << none;
        // The export's "done" does not pass down to its parts; a part without a status of its own
        // is not ready.
        QTest::newRow("part not done yet: not downloadable")
            << QByteArray(R"({"export":{"status":"done","parts":[{"index":1,"download_url":"https:\/\/h\/p","downloads_left":3}]}})")
            << true << true << "done" << false << 0 << none;
        // A missing value gets a default, but a value of the wrong type refuses the entire answer:
        // the good first number is not kept and the bad one is not skipped.
        QTest::newRow("a text among chunk_choices fails the answer")
            << QByteArray(R"({"chunk_choices":[1073741824,"5 GB"]})") << false << false << "" << false << -1 << none;
        QTest::newRow("a text for a part's size fails the answer")
            << QByteArray(R"({"export":{"parts":[{"index":1,"bytes":"12"}]}})") << false << false << "" << false
            << -1 << none;
        QTest::newRow("an export that is a list fails the answer")
            << QByteArray(R"({"export":[]})") << false << false << "" << false << -1 << none;
        QTest::newRow("a number for the status fails the answer")
            << QByteArray(R"({"export":{"status":3}})") << false << false << "" << false << -1 << none;
    }
    // The columns after "readable" matter only for answers that can be read, and those after
    // "hasExport" only when there is an export, hence the early returns.
    void reading() {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(bool, hasExport);
        QFETCH(QString, status);
        QFETCH(bool, inProgress);
        QFETCH(int, downloadable);
        QFETCH(QList<qint64>, choices);
        // Rows need valid JSON: malformed text turns into an empty object here and would be read
        // as the empty answer.
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        // Stays empty when decoding throws, which is how a refused answer is told from one without
        // an export. Only DecodeError is caught; another exception would fail the test.
        std::optional<ExportPackage> package;
        try {
            package = ExportResponse::fromJson(object).toEntity();
        } catch (const DecodeError&) {
        }
        QCOMPARE(package.has_value(), readable);
        if (!package)
            return;
        QCOMPARE(package->exportJob.has_value(), hasExport);
        QCOMPARE(package->chunkChoices, choices);
        if (!hasExport)
            return;
        QCOMPARE(exportStatusName(package->exportJob->status), status);
        QCOMPARE(package->exportJob->isInProgress(), inProgress);
        // With -1 the row has no part and constFirst must not be called; otherwise 1 means
        // downloadable and 0 not.
        if (downloadable >= 0)
            QCOMPARE(package->exportJob->parts.constFirst().isDownloadable(), downloadable == 1);
    }

    // Numbers of any JSON kind are whole numbers; the writers give back what was read.
    void numbersAreTruncatedAndWrittenBack() {
        // Fractions are dropped, not rounded: 1048576.9 bytes become 1048576 and the expiry
        // 1767225600.7 becomes 1767225600.
        const QByteArray json =
            R"({"export":{"id":4,"status":"done","expires_at":1767225600.7,"parts":[{"index":2.0,"bytes":1048576.9,"file_count":12,"downloads_left":4,"max_downloads":5,"download_url":"https:\/\/h\/p"}]},"chunk_choices":[5368709120]})";
        const ExportResponse read = ExportResponse::fromJson(QJsonDocument::fromJson(json).object());
        const ExportPartEntity part = read.toEntity().exportJob->parts.constFirst();
        QCOMPARE(part.partNumber, qint64(2));
        QCOMPARE(part.sizeBytes, qint64(1048576));
        QCOMPARE(part.downloadLimit, qint64(5));
        QCOMPARE(read.toEntity().exportJob->expiresAt, std::optional<qint64>(1767225600));
        // The round trip is compared as entities rather than as JSON text, since the cut fractions
        // cannot come back.
        QCOMPARE(ExportResponse::fromJson(read.toJson()).toEntity(), read.toEntity());
    }

    void scopeOnTheWire_data() {
        QTest::addColumn<bool>("family");
        QTest::newRow("personal: no family_id") << false;
        QTest::newRow("family: its id") << true;
    }
    void scopeOnTheWire() {
        QFETCH(bool, family);
        // A new fixture for each row, so the first read finds no export and the recorded requests
        // belong to this row alone.
        ExportsFixture f;
        const ExportScope scope = family ? f.clan() : f.personal();
        const ExportPackage before = f.package(scope);
        QVERIFY(!before.exportJob);
        // In bytes 1073741824, 1610612736 and 5368709120; the last does not fit in 32 bits, so
        // sizes are carried as 64-bit numbers.
        QCOMPARE(before.chunkChoices, (QList<qint64>{1LL << 30, 3LL << 29, 5LL << 30}));

        // The use case is held in a local so that it outlives the call awaited below.
        auto order = sl().get<RequestExportUsecase>();
        auto ordering = (*order)(RequestExportParams{scope, 3LL << 29});
        const Result<ExportPackage> ordered = await(std::move(ordering));
        QVERIFY(ordered.ok());
        QVERIFY(ordered.value().exportJob);
        QCOMPARE(ordered.value().exportJob->status, ExportStatus::pending);

        // The first request is the read made for "before".
        const StandinRequest read = f.server->requestsTo(QStringLiteral("/exports")).first();
        QCOMPARE(read.method, QByteArray("GET"));
        QCOMPARE(read.query.queryItemValue(QStringLiteral("scope")), QString(family ? "family" : "personal"));
        QCOMPARE(read.query.hasQueryItem(QStringLiteral("family_id")), family);
        if (family)
            QCOMPARE(read.query.queryItemValue(QStringLiteral("family_id")), QStringLiteral("7"));

        // Taken before the status is read again, because each further read would add a GET behind
        // the order.
        const StandinRequest post = f.server->requestsTo(QStringLiteral("/exports")).last();
        QCOMPARE(post.method, QByteArray("POST"));
        QStringList keys = post.object().keys();
        keys.sort();
        // The complete key list is compared, so a personal order carrying "family_id" with a null
        // or zero value would fail too.
        QCOMPARE(keys, family ? QStringList({"chunk_bytes", "family_id", "scope"})
                              : QStringList({"chunk_bytes", "scope"}));
        QCOMPARE(post.object().value(QStringLiteral("scope")).toString(), QString(family ? "family" : "personal"));
        QCOMPARE(post.object().value(QStringLiteral("chunk_bytes")).toInteger(), 3LL << 29);
        if (family)
            QCOMPARE(post.object().value(QStringLiteral("family_id")).toInteger(), qint64(7));

        // The order moves on as it is read, and ends with its parts.
        QCOMPARE(f.package(scope).exportJob->status, ExportStatus::processing);
        const ExportEntity done = *f.package(scope).exportJob;
        QCOMPARE(done.status, ExportStatus::done);
        QVERIFY(!done.parts.isEmpty());
        QVERIFY(done.parts.constFirst().isDownloadable());
        QVERIFY(done.expiresAt.has_value());
    }

    // A family the caller is not in reads as missing; the failure carries the server's code.
    void anotherFamilyIsRefused() {
        ExportsFixture f;
        auto get = sl().get<GetExportUsecase>();
        // This 404 is a family id; the 404 expected below is the HTTP status, and the two are
        // unrelated.
        auto reading = (*get)(ExportScope::family(404, QStringLiteral("Strangers")));
        const Result<ExportPackage> answer = await(std::move(reading));
        QVERIFY(!answer.ok());
        QCOMPARE(answer.failure().statusCode, std::optional<int>(404));
        QCOMPARE(answer.failure().errorCode, std::optional<QString>(QStringLiteral("FAMILY_NOT_FOUND")));
    }

    void partSizeText_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 GiB") << (1LL << 30) << "1";
        // 1610612736 / 1073741824 = 1.5. One decimal is shown only when there is something to
        // show, so 1 GiB gives "1" and not "1.0".
        QTest::newRow("3 × 2^29") << (3LL << 29) << "1.5";
        QTest::newRow("5 × 2^30") << (5LL << 30) << "5";
        // The same rule would give "100.4"; from 100 upward the decimal is left out.
        QTest::newRow("100.4 GiB: whole from 100 up") << qint64(100.4 * double(1LL << 30)) << "100";
        QTest::newRow("half a GiB") << (1LL << 29) << "0.5";
    }
    void partSizeText() {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(archiveExportChunkText(bytes), text);
    }

    void partFileName_data() {
        QTest::addColumn<int>("scope"); // 0 none, 1 personal, 2 family
        QTest::addColumn<QString>("name");
        QTest::newRow("personal") << 1 << "archive_personal_part_2.zip";
        QTest::newRow("family") << 2 << "archive_family_part_2.zip";
        QTest::newRow("no scope") << 0 << "archive_export_part_2.zip";
    }
    void partFileName() {
        QFETCH(int, scope);
        QFETCH(QString, name);
        // Left empty for the row without a scope, which must still get a usable name,
        // "archive_export_part_2.zip".
        std::optional<ExportScope> chosen;
        if (scope == 1)
            chosen = ExportScope::personal(QStringLiteral("Mine"));
        else if (scope == 2)
            chosen = ExportScope::family(7, QStringLiteral("Clan"));
        // The label never enters the name: a family called "Clan" still gives
        // "archive_family_part_2.zip", so no text typed by a user ends up in a file name.
        QCOMPARE(archiveExportPartFileName(chosen, 2), name);
    }

    // Kind and family id make a scope; the label plays no part.
    void scopesCompareByKindAndFamily() {
        QVERIFY(ExportScope::family(7, QStringLiteral("Clan")) == ExportScope::family(7, QStringLiteral("Other")));
        QVERIFY(!(ExportScope::family(7, QStringLiteral("Clan")) == ExportScope::family(8, QStringLiteral("Clan"))));
        // Both labels are "7", so only the kind and the family id can tell these two apart.
        QVERIFY(!(ExportScope::personal(QStringLiteral("7")) == ExportScope::family(7, QStringLiteral("7"))));
    }
};

// Runs without a GUI application, so this test needs no display.
QTEST_GUILESS_MAIN(TestExportsWire)
#include "tst_exports_wire.moc"
