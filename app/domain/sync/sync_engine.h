#pragma once

#include "domain/sync/sync_entities.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>

// The one upload engine of the process: drains the upload queue, one row at a time, and releases
// rows whose media the server no longer holds. Progress and error texts are broadcast as signals
// without replay; currentProgress() gives the last progress at any time.
class ISyncEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ISyncEngine() override = default;

    // Runs a pass when automatic sync is on (absent counts as on); otherwise only emits progress.
    // Completes when the pass ends; a pass already running makes it return at once. Throws when the
    // store fails during the pass.
    virtual QCoro::Task<void> startAuto() = 0;
    // Runs a pass whatever the automatic-sync setting.
    virtual QCoro::Task<void> startManual() = 0;
    virtual UploadProgressEntity currentProgress() const = 0;

    // Releases the settled rows of these files that the server no longer holds (a folder was opened).
    virtual QCoro::Task<void> reconcileAssets(QStringList assetIds) = 0;
    // Releases the rows of media this client deleted on the server; sends nothing.
    virtual QCoro::Task<void> forgetMedia(QList<qint64> mediaFileIds) = 0;
    // The full reconcile, now.
    virtual QCoro::Task<void> reconcileNow() = 0;

signals:
    void progress(const UploadProgressEntity& progress);
    void errors(const QString& message);
};
