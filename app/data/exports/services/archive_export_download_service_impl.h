#pragma once

#include "domain/exports/archive_export_download_service.h"

#include <functional>
#include <memory>

class IAppLogger;
class IDialogsService;
class IHttpClient;
class TransportError;

// Saves one archive part through the save dialog and the one download path: the body streams into a
// hidden temporary beside the chosen file and takes its name only when whole and of the announced
// length, so a refusal, a cut connection, a short body or a killed process never touches a file the
// user already had there. Such a file is replaced only when the dialog itself asked and the user
// agreed; otherwise nothing is asked of the server (`fileExists`). One that appears at the place
// meanwhile is kept and the download fails with the same reason. No limit on the
// total time (the client's inactivity limit holds), no retry: every request of a part may take one
// of its limited downloads.
class ArchiveExportDownloadServiceImpl : public IArchiveExportDownloadService {
public:
    inline static const QString kFailureLog = QStringLiteral("Archive export part download failed");

    // `startFolder`: where the dialog opens; empty: the Downloads folder, else the documents folder.
    ArchiveExportDownloadServiceImpl(std::shared_ptr<IHttpClient> client, std::shared_ptr<IDialogsService> dialogs,
                                     std::shared_ptr<IAppLogger> logger,
                                     std::function<QString()> startFolder = {});

    QCoro::Task<ArchiveExportDownloadOutcome> downloadPart(QObject* dialogContext, QString downloadUrl,
                                                          QString suggestedName, Placed placed,
                                                          Progress progress) override;

    // The Downloads folder as the platform reports it, else the documents folder.
    static QString defaultStartFolder();
    // The reason a failed request gives: 409, then the body's "error_code", else failed.
    static ArchiveExportDownloadFailure reasonOf(const TransportError& error);

private:
    std::shared_ptr<IHttpClient> m_client;
    std::shared_ptr<IDialogsService> m_dialogs;
    std::shared_ptr<IAppLogger> m_logger;
    std::function<QString()> m_startFolder;
};
