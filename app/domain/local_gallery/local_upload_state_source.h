#pragma once

#include "domain/sync/upload_status.h"

#include <QCoroTask>
#include <QHash>
#include <QStringList>

// The upload queue as the device gallery sees it: the status of the rows of the given file paths.
// Paths the queue does not know are absent from the answer. Errors are thrown.
class ILocalUploadStateSource {
public:
    virtual ~ILocalUploadStateSource() = default;
    virtual QCoro::Task<QHash<QString, UploadStatus>> uploadStates(QStringList paths) = 0;
};
