/*
 * Asks for a copy plan per album and folds the answers into one verdict for the caller. check() is
 * the QML entry: it converts the arguments, starts verdict() and passes the result to a JavaScript
 * callback. The work outlives the call, so it holds its own references instead of relying on the
 * planner.
 */
#include "presentation/albums/albums_copy_planner.h"

#include "core/di/service_locator.h"

#include <QJSEngine>
#include <QPointer>

AlbumsCopyVerdict AlbumsCopyVerdict::of(const QList<AlbumCopyPlanEntity>& plans) {
    AlbumsCopyVerdict verdict;
    for (const AlbumCopyPlanEntity& plan : plans) {
        // One plan that does not fit is enough to set noSpace. New files count only for albums
        // already in the target: 3 in an existing album and 10 in an absent one give newFiles 3.
        verdict.noSpace = verdict.noSpace || !plan.fitsQuota;
        if (plan.exists) {
            verdict.exists = true;
            verdict.newFiles += plan.newFiles;
        }
    }
    return verdict;
}

AlbumsCopyPlanner::AlbumsCopyPlanner(QObject* parent)
    : AlbumsCopyPlanner(sl().get<GetAlbumCopyPlanUsecase>(), parent) {}

AlbumsCopyPlanner::AlbumsCopyPlanner(std::shared_ptr<GetAlbumCopyPlanUsecase> plan, QObject* parent)
    : QObject(parent)
    , m_plan(std::move(plan)) {}

QCoro::Task<AlbumsCopyVerdict> AlbumsCopyPlanner::verdict(QList<qint64> albumIds,
                                                          std::optional<qint64> targetFamilyId) {
    // Copied before the first suspension, so the use case stays alive and the loop never touches
    // the planner, which may be destroyed meanwhile.
    auto plan = m_plan;
    QList<AlbumCopyPlanEntity> plans;
    for (const qint64 id : albumIds) {
        AlbumTransferParams params{id, targetFamilyId};
        const Result<AlbumCopyPlanEntity> answer = co_await (*plan)(std::move(params));
        // A failed plan is skipped and the remaining albums are still asked.
        if (answer.ok())
            plans.append(answer.value());
    }
    co_return AlbumsCopyVerdict::of(plans);
}

void AlbumsCopyPlanner::check(const QVariantList& albumIds, qint64 targetFamilyId, const QJSValue& done) {
    QList<qint64> ids;
    for (const QVariant& id : albumIds)
        ids.append(id.toLongLong());
    const std::optional<qint64> target = targetFamilyId > 0 ? std::optional<qint64>(targetFamilyId) : std::nullopt;
    // The lambda captures nothing and takes everything by value: its parameters live in the
    // coroutine frame, while captures would die with the lambda when check() returns.
    auto run = [](QPointer<AlbumsCopyPlanner> self, QCoro::Task<AlbumsCopyVerdict> task, QJSValue done) -> QCoro::Task<void> {
        const AlbumsCopyVerdict verdict = co_await std::move(task);
        // The planner is looked at only after the wait. A planner that is gone, or that belongs to
        // no QML engine, ends the run without calling done.
        QJSEngine* engine = self ? qjsEngine(self.data()) : nullptr;
        if (!engine || !done.isCallable())
            co_return;
        done.call({engine->toScriptValue(QVariantMap{{QStringLiteral("noSpace"), verdict.noSpace},
                                                     {QStringLiteral("exists"), verdict.exists},
                                                     {QStringLiteral("newFiles"), verdict.newFiles}})});
    };
    QCoro::connect(run(QPointer<AlbumsCopyPlanner>(this), verdict(std::move(ids), target), done), this, [] {});
}
