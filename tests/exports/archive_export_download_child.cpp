// Saves one archive part the way the App does, as a process of its own that tst_archive_export_download
// kills halfway: organisation, application name (for the record of unfinished downloads), server,
// token, part address and the file to replace (as if the save dialog had asked and the user agreed).
// Prints "progress <received> <total>" after each report.
#include "async_test.h"
#include "fake_platform_services.h"
#include "test_api_client.h"

#include "data/exports/services/archive_export_download_service_impl.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7)
        return 2;
    QCoreApplication::setOrganizationName(args.at(1));
    QCoreApplication::setApplicationName(args.at(2));
    TestApiClient api;
    await(api.tokens->setAuthToken(args.at(4)));
    auto client = api.makeClient(QUrl(args.at(3)));
    auto dialogs = std::make_shared<FakeDialogs>();
    dialogs->saveFile = SaveFileChoice{args.at(6), true};
    ArchiveExportDownloadServiceImpl service(client, dialogs, api.logger);
    auto saving = service.downloadPart(nullptr, args.at(5), QStringLiteral("archive_personal_part_1.zip"), {},
                                       [](qint64 received, qint64 total) {
                                           std::printf("progress %lld %lld\n", static_cast<long long>(received),
                                                       static_cast<long long>(total));
                                           std::fflush(stdout);
                                       });
    const ArchiveExportDownloadOutcome outcome = await(std::move(saving));
    std::printf("finished %s\n", outcome ? "failed" : "saved");
    return 0;
}
