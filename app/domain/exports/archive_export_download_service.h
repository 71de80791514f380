#pragma once

#include "domain/exports/export_entities.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QObject;

// Nothing once the part is saved, else why not.
using ArchiveExportDownloadOutcome = std::optional<ArchiveExportDownloadException>;

// Saves one archive part where the user chooses.
class IArchiveExportDownloadService {
public:
    // (bytes received so far, total bytes or -1 when the total is not known)
    using Progress = std::function<void(qint64 received, qint64 total)>;
    // The user has chosen where the part goes and the download begins.
    using Placed = std::function<void()>;
    virtual ~IArchiveExportDownloadService() = default;
    // Asks for the place in the save dialog (shown over the window of `dialogContext`), offering
    // `suggestedName`, then streams the part from `downloadUrl` there. `placed` is called once, when
    // the request goes out (never for a dismissed dialog or a place that is refused).
    virtual QCoro::Task<ArchiveExportDownloadOutcome> downloadPart(QObject* dialogContext, QString downloadUrl,
                                                                  QString suggestedName, Placed placed,
                                                                  Progress progress) = 0;
};
