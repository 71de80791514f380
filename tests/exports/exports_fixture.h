/*
 * Builds everything an export test needs in one constructor: a running server with two accounts
 * and two families, a client holding a token, and a service locator filled with the export
 * classes. A test seeds the server's store through the helpers, then reads or downloads through
 * the locator, and compares the result with the bytes the server would serve. The locator and the
 * base URL are shared by the whole process, so only one fixture may live at a time. The destructor
 * empties the one and lifts the override of the other.
 */
#pragma once

// A client signed in as "ana" against a fresh stand-in (families included: she owns "Clan", id 7,
// and is a member of "Neighbours", id 9), with the archive export's rows of the service locator as
// the App registers them, the save dialog a fake answering what a test puts there, and the Downloads
// folder of the test's own home.
#include "async_test.h"
#include "core/config/app_environment.h"
#include "fake_platform_services.h"
#include "test_api_client.h"

#include "core/di/service_locator.h"
#include "core/platform/dialogs_service.h"
#include "data/exports/exports_registrations.h"
#include "data/families/families_registrations.h"
#include "domain/families/families_usecases.h"
#include "domain/exports/archive_export_download_service.h"
#include "domain/exports/exports_usecases.h"
#include "standin_auth.h"
#include "standin_exports.h"
#include "standin_families.h"
#include "standin_server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>

struct ExportsFixture : TestApiClient {
    static constexpr qint64 kClan = 7;
    static constexpr qint64 kNeighbours = 9;

    // Declared before the client, so it is destroyed after it.
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<ApiHttpClient> client;
    std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
    QString token;
    qint64 accountId = 0;
    // JSON requests of the client as its request log saw them go out and come back (or fail).
    struct Traffic {
        int sent = 0;
        int answered = 0;
    };
    // Shared with the logger's callback, which holds its own copy and so can still count if the
    // client outlives the fixture.
    std::shared_ptr<Traffic> traffic = std::make_shared<Traffic>();

    ExportsFixture() {
        registerAllStandinRoutes(*server);
        if (!server->start(0))
            qFatal("stand-in did not start");
        auto& auth = server->state<StandinAuthStore>();
        StandinAccount& ana = auth.addAccount(QStringLiteral("ana"), QStringLiteral("ana@example.com"),
                                              QStringLiteral("correct horse"));
        // Copied at once, so that nothing relies on the reference after the next account is added.
        accountId = ana.id;
        StandinAccount& bo = auth.addAccount(QStringLiteral("bo"), QStringLiteral("bo@example.com"),
                                             QStringLiteral("battery staple"));
        auto& families = server->state<StandinFamiliesStore>();
        families.addFamily(QStringLiteral("Clan"), accountId, kClan);
        StandinFamily& neighbours = families.addFamily(QStringLiteral("Neighbours"), bo.id, kNeighbours);
        families.addMember(neighbours, accountId, QStringLiteral("member_view"), {});
        token = auth.issueToken(accountId);
        await(tokens->setAuthToken(token));
        ApiSettings::overrideBaseUrlForTesting(server->baseUrl());
        auto counts = traffic;
        // A line starting with "-->" counts as sent and any other as answered, so a failure counts
        // as answered too. The counts are right as long as each request logs one line each way.
        client = makeClient(server->baseUrl(), InterceptorLogger([counts](QtMsgType, const QString& line) {
                                if (line.startsWith(QLatin1String("-->")))
                                    counts->sent += 1;
                                else
                                    counts->answered += 1;
                            }));
        // Each case starts with an empty Downloads folder.
        QDir(downloadsFolder()).removeRecursively();
        QDir().mkpath(downloadsFolder());

        // Drops whatever an earlier test registered before this fixture's own objects go in.
        sl().reset();
        sl().registerSingleton<IHttpClient>(client);
        sl().registerSingleton<IDialogsService>(dialogs);
        sl().registerSingleton<IAppLogger>(logger);
        registerFamiliesApis(sl());
        registerFamiliesRepositories(sl());
        sl().registerFactory<FetchFamiliesUsecase>(
            [](ServiceLocator& s) { return std::make_shared<FetchFamiliesUsecase>(s.get<IFamiliesRepository>()); });
        registerExportsApis(sl());
        registerExportsRepositories(sl());
        registerExportsUsecases(sl());
        registerExportsServices(sl());
        // The test's record of requests starts empty, whatever the setup sent.
        server->clearRequests();
    }
    // Releases the locator's references to the client and the dialogs before the members
    // themselves go.
    ~ExportsFixture() {
        sl().reset();
        ApiSettings::overrideBaseUrlForTesting(std::nullopt);
    }

    // The constructor deletes this folder with all its contents, so the process must run with a
    // home of its own.
    static QString downloadsFolder() {
        return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    }
    StandinArchiveExportsStore& exports() { return server->state<StandinArchiveExportsStore>(); }
    std::shared_ptr<IArchiveExportDownloadService> downloads() { return sl().get<IArchiveExportDownloadService>(); }
    ExportScope personal() const { return ExportScope::personal(QStringLiteral("My archive")); }
    ExportScope clan() const { return ExportScope::family(kClan, QStringLiteral("Clan")); }

    // The scope's package as the client reads it.
    ExportPackage package(const ExportScope& scope) {
        // The use case stays in a local so that it lives until the read has been awaited.
        auto get = sl().get<GetExportUsecase>();
        auto reading = (*get)(scope);
        const Result<ExportPackage> answer = await(std::move(reading));
        // A failed read ends the whole run, so callers get a package without having to check for
        // errors.
        if (!answer.ok())
            qFatal("reading the export failed: %s", qPrintable(answer.failure().message));
        return answer.value();
    }
    // A finished personal export of parts of these sizes, as the client reads it.
    ExportEntity finishedPersonal(const QList<qint64>& sizes) {
        // The finished export is put into the server's store first and then read through the
        // client, so the entity has passed through the real parsing.
        exports().seedFinished(StandinArchiveExportsStore::personalKey(accountId), sizes);
        return *package(personal()).exportJob;
    }
    // The stand-in's part as the request path names it.
    StandinArchivePart* standinPart(const ExportPartEntity& part) {
        // The second segment of the path is the export's id: "/a/12/b" gives 12. The part needs a
        // download address. The result points into the server's store, so a test can change the
        // part in place; it is null when the export or the part isn't found.
        const QUrl url(*part.downloadUrl);
        const QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        StandinArchiveExport* e = exports().byId(segments.value(1).toLongLong());
        if (!e)
            return nullptr;
        for (StandinArchivePart& p : e->parts)
            if (p.index == part.partNumber)
                return &p;
        return nullptr;
    }
    QByteArray partBytes(const ExportPartEntity& part) {
        const QUrl url(*part.downloadUrl);
        const qint64 exportId = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts).value(1).toLongLong();
        // From offset 0 over the full size: the complete content to expect, got without a
        // download.
        return standinArchivePartBytes(exportId, part.partNumber, 0, part.sizeBytes);
    }
    static QString pathOf(const ExportPartEntity& part) { return QUrl(*part.downloadUrl).path(); }

    static QByteArray sha256(const QByteArray& bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    }
    static QByteArray fileBytes(const QString& path) {
        QFile file(path);
        // A file that can't be opened reads as empty, so a missing file and an empty one look the
        // same here.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        // Replaces any earlier content; a short write ends the run, so no test goes on with half a
        // file.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }
    // Every file of a folder, hidden ones included.
    static QStringList filesIn(const QString& folder) {
        // Sorted by name, so the result can be compared with a fixed list; subfolders are left
        // out.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
};
