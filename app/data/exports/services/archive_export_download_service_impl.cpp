/*
 * Downloads one export part to a place the user picks and reports the result as an outcome value.
 * `downloadPart` asks for the place, refuses one that is taken, tells the caller that a place is
 * set, then streams the answer to the file. A transport error goes through `reasonOf`, which turns
 * the status and body into a reason; other exceptions from the request become the general failure.
 * The order matters: both early exits come before the request is built.
 */
#include "data/exports/services/archive_export_download_service_impl.h"

#include "core/error/make_request.h"
#include "core/network/http_client.h"
#include "core/platform/dialogs_service.h"
#include "core/services/app_logger.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// An empty `startFolder` is swapped for the default here, because calling an empty std::function
// in `downloadPart` would throw.
ArchiveExportDownloadServiceImpl::ArchiveExportDownloadServiceImpl(std::shared_ptr<IHttpClient> client,
                                                                   std::shared_ptr<IDialogsService> dialogs,
                                                                   std::shared_ptr<IAppLogger> logger,
                                                                   std::function<QString()> startFolder)
    : m_client(std::move(client))
    , m_dialogs(std::move(dialogs))
    , m_logger(std::move(logger))
    , m_startFolder(startFolder ? std::move(startFolder) : std::function<QString()>(&defaultStartFolder)) {}

QString ArchiveExportDownloadServiceImpl::defaultStartFolder() {
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // The platform can report a Downloads path that does not exist, so the folder is checked; the
    // documents path is returned unchecked.
    if (!downloads.isEmpty() && QDir(downloads).exists())
        return downloads;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

ArchiveExportDownloadFailure ArchiveExportDownloadServiceImpl::reasonOf(const TransportError& error) {
    const std::optional<HttpResponse>& response = error.response();
    if (!response)
        return ArchiveExportDownloadFailure::failed;
    // The status wins over the body: a 409 whose body says "EXPORT_EXPIRED" still gives
    // `notReady`.
    if (response->statusCode == 409)
        return ArchiveExportDownloadFailure::notReady;
    // A body without a code leaves this empty, which equals none of the texts below and ends in
    // `failed`.
    const std::optional<QString> code = errorCodeFromBody(response->body);
    if (code == QLatin1String("EXPORT_PART_NOT_READY"))
        return ArchiveExportDownloadFailure::notReady;
    if (code == QLatin1String("EXPORT_DOWNLOAD_LIMIT_REACHED"))
        return ArchiveExportDownloadFailure::limitReached;
    if (code == QLatin1String("EXPORT_EXPIRED"))
        return ArchiveExportDownloadFailure::expired;
    return ArchiveExportDownloadFailure::failed;
}

QCoro::Task<ArchiveExportDownloadOutcome> ArchiveExportDownloadServiceImpl::downloadPart(QObject* dialogContext,
                                                                                        QString downloadUrl,
                                                                                        QString suggestedName,
                                                                                        Placed placed,
                                                                                        Progress progress) {
    // After the first co_await only locals, parameters and statics are used, so a pending download
    // does not depend on the service object staying alive.
    auto dialogs = m_dialogs;
    auto client = m_client;
    auto logger = m_logger;
    const QString folder = m_startFolder();
    auto asking = dialogs->pickSaveFile(dialogContext, suggestedName, folder, {});
    const std::optional<SaveFileChoice> choice = co_await std::move(asking);
    if (!choice)
        co_return ArchiveExportDownloadException{ArchiveExportDownloadFailure::cancelled};
    // The download path would refuse such a place anyway; saying why here also spares one of the
    // part's limited downloads.
    const auto takenUnasked = [&choice] {
        // `exists` follows links and is false for a link whose target is gone, so `isSymLink`
        // catches that case. The check runs again after a failed request.
        const QFileInfo target(choice->path);
        return !choice->replaces && (target.exists() || target.isSymLink());
    };
    if (takenUnasked())
        co_return ArchiveExportDownloadException{ArchiveExportDownloadFailure::fileExists};
    // Called at most once, and not at all after a cancelled dialog or a taken place.
    if (placed)
        placed();

    // The address as the server gave it; the client sends the token only to the server's origin.
    HttpRequest request = HttpRequest::to("GET", downloadUrl);
    request.responseType = HttpResponseType::Stream;
    request.downloadTo = choice->path;
    request.replaceExisting = choice->replaces;
    // The path's total is unknown (-1) for an answer without a length and for one the server
    // compressed all the same (decoded on its way to the file).
    request.onReceiveProgress = [progress](qint64 received, qint64 total) {
        // A negative total reaches the caller as -1, while 0 and above pass unchanged.
        if (progress)
            progress(received, total < 0 ? qint64(-1) : total);
    };
    // The catch blocks only note the reason and the text; the second file check, the log and the
    // answer follow once for both.
    std::optional<ArchiveExportDownloadFailure> failure;
    QString detail;
    try {
        auto sending = client->send(std::move(request));
        co_await std::move(sending);
    } catch (const TransportError& error) {
        failure = reasonOf(error);
        detail = error.message();
    } catch (...) {
        failure = ArchiveExportDownloadFailure::failed;
        detail = describeException(std::current_exception());
    }
    // A default outcome stands for success.
    if (!failure)
        co_return ArchiveExportDownloadOutcome();
    // A file that appeared at the place meanwhile, kept: the server's answer was not the reason.
    if (*failure == ArchiveExportDownloadFailure::failed && takenUnasked())
        failure = ArchiveExportDownloadFailure::fileExists;
    // The log keeps the original error text even when the reason has just become `fileExists`.
    // Cancelling and a place taken from the start return earlier and are not logged.
    if (logger)
        logger->error(kFailureLog, detail);
    co_return ArchiveExportDownloadException{*failure};
}
