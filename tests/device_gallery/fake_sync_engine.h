/*
 * Appends one flag for each start, which preserves their order and kind, while the remaining
 * operations finish at once without effect.
 */
#pragma once

#include "domain/sync/sync_engine.h"

// An engine that only records starts; tests drive its signals.
class FakeSyncEngine : public ISyncEngine {
public:
    // Set by the test; starting a pass does not change it.
    UploadProgressEntity current;
    QList<bool> starts; // true: manual
    QCoro::Task<void> startAuto() override {
        starts << false;
        co_return;
    }
    QCoro::Task<void> startManual() override {
        starts << true;
        co_return;
    }
    UploadProgressEntity currentProgress() const override { return current; }
    QCoro::Task<void> reconcileAssets(QStringList) override { co_return; }
    QCoro::Task<void> forgetMedia(QList<qint64>) override { co_return; }
    QCoro::Task<void> reconcileNow() override { co_return; }
};
