// Saving one archive part: the save dialog in the Downloads folder with the suggested name, the part
// streamed from the stand-in into the chosen file, and every way it can fail. Whatever goes wrong
// (a refusal, a connection cut halfway, a body shorter than announced, the process killed halfway)
// leaves a file the user already had at the chosen place byte for byte as it was, and no temporary
// under the final name; a file that appears at a free place meanwhile is kept.
#include "exports_fixture.h"
#include "raw_http_server.h"

#include "core/network/unfinished_downloads.h"
#include "data/exports/services/archive_export_download_service_impl.h"

#include <QProcess>
#include <QtTest>

namespace {
struct Run {
    ArchiveExportDownloadOutcome outcome;
    QList<QPair<qint64, qint64>> progress;
    int placed = 0; // how often the service said the place was chosen
};

Run download(ExportsFixture& f, const QString& url, std::function<void(qint64, qint64)> onProgress = {}) {
    auto run = std::make_shared<Run>();
    auto service = f.downloads();
    auto saving = service->downloadPart(nullptr, url, QStringLiteral("archive_personal_part_1.zip"),
                                        [run] { run->placed += 1; },
                                        [run, onProgress](qint64 received, qint64 total) {
                                            run->progress.append({received, total});
                                            if (onProgress)
                                                onProgress(received, total);
                                        });
    run->outcome = await(std::move(saving));
    return *run;
}

QString reasonOf(const ArchiveExportDownloadOutcome& outcome) {
    return outcome ? archiveExportDownloadFailureName(outcome->reason) : QStringLiteral("saved");
}

int failureLogs(const ExportsFixture& f) {
    int count = 0;
    for (const LogEntry& entry : f.logger->entries())
        if (entry.message == ArchiveExportDownloadServiceImpl::kFailureLog)
            ++count;
    return count;
}

const QByteArray kUsersFile = QByteArrayLiteral("the user's own archive from last year");
} // namespace

class TestArchiveExportDownload : public QObject {
    Q_OBJECT
private slots:
    // The main road: the dialog opens in Downloads with the suggested name, the part lands there whole.
    void savesThePartWhereTheUserChose() {
        ExportsFixture f;
        const ExportEntity job = f.finishedPersonal({3 * 1024 * 1024 + 11, 1024 * 1024});
        const ExportPartEntity part = job.parts.constFirst();
        const QString target = QDir(ExportsFixture::downloadsFolder()).filePath(QStringLiteral("archive_personal_part_1.zip"));
        f.dialogs->saveFile = SaveFileChoice{target, false};
        const qint64 leftBefore = f.standinPart(part)->downloadsLeft;

        const Run run = download(f, *part.downloadUrl);
        QCOMPARE(reasonOf(run.outcome), QStringLiteral("saved"));
        QCOMPARE(run.placed, 1);
        QCOMPARE(f.dialogs->lastFolder, ExportsFixture::downloadsFolder());
        QCOMPARE(f.dialogs->lastSuggestedName, QStringLiteral("archive_personal_part_1.zip"));
        QCOMPARE(ExportsFixture::sha256(ExportsFixture::fileBytes(target)), ExportsFixture::sha256(f.partBytes(part)));
        QCOMPARE(ExportsFixture::filesIn(ExportsFixture::downloadsFolder()), QStringList{"archive_personal_part_1.zip"});
        QCOMPARE(f.standinPart(part)->downloadsLeft, leftBefore - 1);
        // The token went with the request to the server that gave the link.
        QCOMPARE(f.server->requestsTo(ExportsFixture::pathOf(part)).constLast().bearerToken(), f.token);
        QCOMPARE(failureLogs(f), 0);
    }

    void startsInDownloadsElseDocuments_data() {
        QTest::addColumn<bool>("downloadsExists");
        QTest::newRow("Downloads") << true;
        QTest::newRow("no Downloads: documents") << false;
    }
    void startsInDownloadsElseDocuments() {
        QFETCH(bool, downloadsExists);
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        if (downloadsExists)
            QVERIFY(QDir().mkpath(downloads));
        else
            QVERIFY(QDir(downloads).removeRecursively());
        QCOMPARE(ArchiveExportDownloadServiceImpl::defaultStartFolder(),
                 downloadsExists ? downloads : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QVERIFY(QDir().mkpath(downloads));
    }

    // A dismissed dialog: nothing asked of the server, nothing written, nothing logged.
    void dismissedDialogWritesNothing() {
        ExportsFixture f;
        const ExportPartEntity part = f.finishedPersonal({4096}).parts.constFirst();
        f.dialogs->saveFile.reset();
        const Run run = download(f, *part.downloadUrl);
        QCOMPARE(reasonOf(run.outcome), QStringLiteral("cancelled"));
        QCOMPARE(run.placed, 0);
        QCOMPARE(f.dialogs->asked, 1);
        QVERIFY(f.server->requestsTo(ExportsFixture::pathOf(part)).isEmpty());
        QVERIFY(ExportsFixture::filesIn(ExportsFixture::downloadsFolder()).isEmpty());
        QVERIFY(run.progress.isEmpty());
        QCOMPARE(failureLogs(f), 0);
    }

    // The reason follows the status first, then the body's "error_code".
    void refusalReasons_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        QTest::newRow("409 whatever its body says")
            << 409 << QByteArray(R"({"error_code":"EXPORT_DOWNLOAD_LIMIT_REACHED"})") << "notReady";
        QTest::newRow("409 without JSON") << 409 << QByteArray("busy") << "notReady";
        QTest::newRow("410 EXPORT_EXPIRED") << 410 << QByteArray(R"({"error_code":"EXPORT_EXPIRED"})") << "expired";
        QTest::newRow("403 EXPORT_DOWNLOAD_LIMIT_REACHED")
            << 403 << QByteArray(R"({"error_code":"EXPORT_DOWNLOAD_LIMIT_REACHED"})") << "limitReached";
        QTest::newRow("400 EXPORT_PART_NOT_READY") << 400 << QByteArray(R"({"error_code":"EXPORT_PART_NOT_READY"})")
                                                   << "notReady";
        QTest::newRow("403 whose body is not JSON") << 403 << QByteArray("<html>Forbidden</html>") << "failed";
        QTest::newRow("403 with an empty code") << 403 << QByteArray(R"({"error_code":""})") << "failed";
        QTest::newRow("410 with another code") << 410 << QByteArray(R"({"error_code":"NOT_FOUND"})") << "failed";
        QTest::newRow("500") << 500 << QByteArray(R"({"error_code":"INTERNAL_ERROR"})") << "failed";
    }
    void refusalReasons() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        ExportsFixture f;
        const ExportPartEntity part = f.finishedPersonal({4096}).parts.constFirst();
        f.server->setFault(ExportsFixture::pathOf(part), StandinFault{.status = status, .body = body});
        f.dialogs->saveFile = SaveFileChoice{QDir(ExportsFixture::downloadsFolder()).filePath("a.zip"), false};
        const Run run = download(f, *part.downloadUrl);
        QCOMPARE(reasonOf(run.outcome), reason);
        QVERIFY(ExportsFixture::filesIn(ExportsFixture::downloadsFolder()).isEmpty());
        QCOMPARE(failureLogs(f), 1);
    }

    // The stand-in's own refusals: an export still being made, no downloads left, a replaced export.
    void standinRefusals_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("reason");
        QTest::newRow("still processing") << "processing" << "notReady";
        QTest::newRow("no downloads left") << "limit" << "limitReached";
        QTest::newRow("ordered again since") << "replaced" << "expired";
    }
    void standinRefusals() {
        QFETCH(QString, situation);
        QFETCH(QString, reason);
        ExportsFixture f;
        const QString key = StandinArchiveExportsStore::personalKey(f.accountId);
        StandinArchiveExport& seeded = f.exports().seedFinished(key, {4096}, situation == u"processing" ? "processing" : "done");
        if (situation == u"limit")
            seeded.parts.first().downloadsLeft = 0;
        const QString url = f.server->baseUrl().toString() + standinArchivePartPath(seeded.id, 1);
        if (situation == u"replaced")
            f.exports().seedFinished(key, {4096});
        f.dialogs->saveFile = SaveFileChoice{QDir(ExportsFixture::downloadsFolder()).filePath("a.zip"), false};
        QCOMPARE(reasonOf(download(f, url).outcome), reason);
        QVERIFY(ExportsFixture::filesIn(ExportsFixture::downloadsFolder()).isEmpty());
    }

    // The total is the answer's length; unknown (-1) for a compressed answer or one without a length.
    void progressTotals_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Content-Length") << "length";
        QTest::newRow("gzip") << "gzip";
        QTest::newRow("no length") << "none";
    }
    void progressTotals() {
        QFETCH(QString, answer);
        ExportsFixture f;
        const qint64 size = 2 * 1024 * 1024 + 5;
        const ExportPartEntity part = f.finishedPersonal({size}).parts.constFirst();
        f.exports().gzipParts = answer == u"gzip";
        RawHttpServer raw;
        const QByteArray body = f.partBytes(part);
        raw.script = [&](const QByteArray&) { return RawHttpReply::ok(body, -1, false); };
        const QString url = answer == u"none" ? raw.url(QStringLiteral("/part/1")).toString() : *part.downloadUrl;
        const QString target = QDir(ExportsFixture::downloadsFolder()).filePath("p.zip");
        f.dialogs->saveFile = SaveFileChoice{target, false};
        const Run run = download(f, url);
        QCOMPARE(reasonOf(run.outcome), QStringLiteral("saved"));
        QVERIFY(!run.progress.isEmpty());
        const qint64 expectedTotal = answer == u"length" ? size : -1;
        for (const auto& [received, total] : run.progress)
            QCOMPARE(total, expectedTotal);
        QCOMPARE(run.progress.constLast().first, size);
        // The part itself, also when the server compressed it.
        QCOMPARE(ExportsFixture::sha256(ExportsFixture::fileBytes(target)), ExportsFixture::sha256(body));
        // Each report follows the one before it.
        for (qsizetype i = 1; i < run.progress.size(); ++i)
            QVERIFY(run.progress.at(i).first >= run.progress.at(i - 1).first);
    }

    // A link on another origin gets no token, and its 401 does not end the session.
    void anotherOriginGetsNoToken() {
        ExportsFixture f;
        StandinServer other;
        QVERIFY(other.start(0));
        standinServeArchivePartsOn(*f.server, other);
        const ExportPartEntity part = f.finishedPersonal({4096}).parts.constFirst();
        QCOMPARE(QUrl(*part.downloadUrl).port(), int(other.port()));
        f.dialogs->saveFile = SaveFileChoice{QDir(ExportsFixture::downloadsFolder()).filePath("a.zip"), false};
        const Run run = download(f, *part.downloadUrl);
        QCOMPARE(reasonOf(run.outcome), QStringLiteral("failed"));
        QCOMPARE(other.requests().size(), 1);
        QVERIFY(!other.requests().constFirst().hasHeader("Authorization"));
        QCOMPARE(await(f.tokens->getAuthToken()), std::optional<QString>(f.token));
        QVERIFY(ExportsFixture::filesIn(ExportsFixture::downloadsFolder()).isEmpty());
    }

    // Each way a download fails, with the user's own file at the chosen place (the dialog asked and
    // the user agreed to replace it): the file stays as it was and no temporary is left.
    void failureKeepsTheUsersFile_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("409 refusal") << "refused" << "notReady";
        QTest::newRow("connection closed halfway") << "cut" << "failed";
        QTest::newRow("body shorter than its Content-Length") << "short" << "failed";
    }
    void failureKeepsTheUsersFile() {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        ExportsFixture f;
        const qint64 size = 4 * 1024 * 1024;
        const ExportPartEntity part = f.finishedPersonal({size}).parts.constFirst();
        const QString path = ExportsFixture::pathOf(part);
        if (fault == u"refused")
            f.server->setFault(path, StandinFault{.status = 409, .body = R"({"error_code":"EXPORT_PART_NOT_READY"})"});
        else if (fault == u"cut")
            f.server->setFault(path, StandinFault{.cutAfterBytes = size / 2});
        else if (fault == u"short")
            f.server->setFault(path, StandinFault{.contentLengthDelta = 4096});
        const QString target = QDir(ExportsFixture::downloadsFolder()).filePath(QStringLiteral("archive_personal_part_1.zip"));
        ExportsFixture::writeFile(target, kUsersFile);
        f.dialogs->saveFile = SaveFileChoice{target, true};

        const Run run = download(f, *part.downloadUrl);
        QCOMPARE(reasonOf(run.outcome), reason);
        QCOMPARE(ExportsFixture::fileBytes(target), kUsersFile);
        QCOMPARE(ExportsFixture::filesIn(ExportsFixture::downloadsFolder()), QStringList{"archive_personal_part_1.zip"});
        QVERIFY(QDir(UnfinishedDownloads::folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QCOMPARE(failureLogs(f), 1);
    }

    // A file at the chosen place that the dialog did not offer to replace (Qt's own dialog never
    // asks): said as such, the file kept, and nothing asked of the server, so no download is taken.
    void takenPlaceWithoutConsentAsksNothing() {
        ExportsFixture f;
        const ExportPartEntity part = f.finishedPersonal({4096}).parts.constFirst();
        const QString target = QDir(ExportsFixture::downloadsFolder()).filePath(QStringLiteral("archive_personal_part_1.zip"));
        ExportsFixture::writeFile(target, kUsersFile);
        const qint64 leftBefore = f.standinPart(part)->downloadsLeft;
        f.dialogs->saveFile = SaveFileChoice{target, false};

        const Run run = download(f, *part.downloadUrl);
        QCOMPARE(reasonOf(run.outcome), QStringLiteral("fileExists"));
        QCOMPARE(run.placed, 0);
        QCOMPARE(ExportsFixture::fileBytes(target), kUsersFile);
        QVERIFY(f.server->requestsTo(ExportsFixture::pathOf(part)).isEmpty());
        QCOMPARE(f.standinPart(part)->downloadsLeft, leftBefore);
        QCOMPARE(ExportsFixture::filesIn(ExportsFixture::downloadsFolder()), QStringList{"archive_personal_part_1.zip"});
        QCOMPARE(failureLogs(f), 0);
    }

    // The place was free when chosen; a file that appears there during the download is kept, and the
    // failure says why.
    void fileAppearingMeanwhileIsKept() {
        ExportsFixture f;
        const qint64 size = 4 * 1024 * 1024;
        const ExportPartEntity part = f.finishedPersonal({size}).parts.constFirst();
        const QString target = QDir(ExportsFixture::downloadsFolder()).filePath(QStringLiteral("archive_personal_part_1.zip"));
        f.dialogs->saveFile = SaveFileChoice{target, false};
        bool created = false;
        const Run run = download(f, *part.downloadUrl, [&](qint64 received, qint64) {
            if (!created && received >= size / 2) {
                ExportsFixture::writeFile(target, kUsersFile);
                created = true;
            }
        });
        QVERIFY(created);
        QCOMPARE(run.placed, 1);
        QCOMPARE(reasonOf(run.outcome), QStringLiteral("fileExists"));
        QCOMPARE(ExportsFixture::fileBytes(target), kUsersFile);
        QCOMPARE(ExportsFixture::filesIn(ExportsFixture::downloadsFolder()), QStringList{"archive_personal_part_1.zip"});
    }

    // A process killed halfway through a part leaves the user's file as it was; the temporary it
    // leaves has no final name and goes at the next start.
    void killedHalfwayKeepsTheUsersFile() {
        ExportsFixture f;
        const qint64 size = 8 * 1024 * 1024;
        const ExportPartEntity part = f.finishedPersonal({size}).parts.constFirst();
        // The rest of the body waits far longer than the test.
        f.server->setFault(ExportsFixture::pathOf(part), StandinFault{.stallAfterBytes = size / 2, .stallMs = 600000});
        const QString folder = ExportsFixture::downloadsFolder();
        const QString target = QDir(folder).filePath(QStringLiteral("archive_personal_part_1.zip"));
        ExportsFixture::writeFile(target, kUsersFile);

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(ARCHIVE_EXPORT_DOWNLOAD_CHILD),
                    {QCoreApplication::organizationName(), QCoreApplication::applicationName(),
                     f.server->baseUrl().toString(), f.token, *part.downloadUrl, target});
        QVERIFY(child.waitForStarted());
        QByteArray output;
        qint64 received = 0;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     output += child.readAllStandardOutput();
                                     const QList<QByteArray> lines = output.trimmed().split('\n');
                                     received = lines.constLast().split(' ').value(1).toLongLong();
                                     return received >= size / 2;
                                 }()),
                                 30000);
        const QStringList during = ExportsFixture::filesIn(folder);
        child.kill(); // SIGKILL
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        QCOMPARE(ExportsFixture::fileBytes(target), kUsersFile);
        const QStringList left = ExportsFixture::filesIn(folder);
        QCOMPARE(left.size(), 2);
        QVERIFY(left.contains(QStringLiteral("archive_personal_part_1.zip")));
        QString temporary;
        for (const QString& name : left)
            if (name != QLatin1String("archive_personal_part_1.zip"))
                temporary = name;
        QVERIFY2(temporary.startsWith(QLatin1String(".quillane-partial-")), qPrintable(temporary));
        QVERIFY(during.contains(temporary));
        QVERIFY(QFileInfo(QDir(folder).filePath(temporary)).size() > 0);

        // The next start.
        QCOMPARE(UnfinishedDownloads::removeLeftovers(), 1);
        QCOMPARE(ExportsFixture::filesIn(folder), QStringList{"archive_personal_part_1.zip"});
        QCOMPARE(ExportsFixture::fileBytes(target), kUsersFile);
    }
};

QTEST_GUILESS_MAIN(TestArchiveExportDownload)
#include "tst_archive_export_download.moc"
