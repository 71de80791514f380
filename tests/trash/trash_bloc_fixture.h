#pragma once

// A trash state holder over the real media use cases against the stand-in of MediaOpsHarness, with
// the sync engine's reconcile recorded, the retry pause on a virtual clock and a fixed local time.
#include "../media_ops/media_ops_harness.h"
#include "fake_timer_scheduler.h"

#include "presentation/trash/trash_bloc.h"
#include "standin_media_ops.h"

#include <QSignalSpy>

struct TrashBlocFixture : MediaOpsHarness {
    struct Reconcile {
        QList<qint64> ids;
        bool fullPass = false;
    };
    QList<Reconcile> reconciles;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeTimerScheduler> timers = std::make_shared<FakeTimerScheduler>(clock);
    QDateTime now = QDateTime::currentDateTime();
    std::unique_ptr<TrashBloc> bloc;

    // `count` more trashed media in the personal space (ids from 1001), newest trashed first.
    void trashPersonal(int count) {
        const qint64 space = personalSpace();
        for (int i = 0; i < count; ++i) {
            StandinMediaRecord r = record(1001 + i, day(10 + i % 300));
            r.trashedAtSecs = 1'700'000'000 - i;
            media().addMedia(space, r);
        }
    }

    TrashBlocDeps deps() {
        TrashBlocDeps d;
        d.getTrash = sl().get<GetTrashUsecase>();
        d.restore = sl().get<RestoreMediaUsecase>();
        d.purge = sl().get<PurgeMediaUsecase>();
        d.empty = sl().get<EmptyTrashUsecase>();
        d.quarantineCheck = sl().get<QuarantineRestoreCheckUsecase>();
        d.quarantineRestore = sl().get<QuarantineRestoreUsecase>();
        d.reconcile = [this](QList<qint64> ids, bool full) { reconciles.append({ids, full}); };
        d.timers = timers;
        d.clock = [this] { return now; };
        return d;
    }

    TrashBloc& make(std::optional<qint64> familyId = std::nullopt) {
        bloc = std::make_unique<TrashBloc>(familyId, deps());
        return *bloc;
    }
    // Loads the first page and waits for it.
    TrashBloc& loaded(std::optional<qint64> familyId = std::nullopt) {
        make(familyId);
        bloc->load();
        waitIdle();
        return *bloc;
    }
    // Until no page and no mutation is under way.
    bool waitIdle(int timeoutMs = 10000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            const TrashState& s = bloc->state();
            if (s.status != TrashStatus::loading && !s.isLoadingMore && !s.isMutating)
                return true;
        }
        return false;
    }
    void select(const QList<qint64>& ids) {
        for (const qint64 id : ids)
            bloc->toggleSelected(id);
    }
    QList<qint64> loadedIds() const {
        QList<qint64> ids;
        for (const MediaFilePtr& f : bloc->state().files)
            ids.append(f->id);
        return ids;
    }
    int trashPagesAsked(const QString& path = QStringLiteral("/media/trash")) {
        int n = 0;
        for (const StandinRequest& r : server->requestsTo(path))
            if (r.method == "GET")
                ++n;
        return n;
    }
};
