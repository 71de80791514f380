/*
 * Runs the clean-up calls through makeRequest and turns wire answers into domain values. The two
 * reads convert to entities inside the wrapped call, whereas decide and undo share one helper that
 * also judges the server's "success" flag.
 */
#include "data/cleanup/cleanup_repository_impl.h"

#include "core/error/make_request.h"

namespace {
using Stats = std::optional<CleanupStatsEntity>;

// Three outcomes: a failed request keeps its own failure, "success": false becomes the refusal
// failure, and a success carries the new figures if there are any.
QCoro::Task<Result<Stats>> mutation(std::function<QCoro::Task<CleanupMutationResponse>()> call) {
    const Result<CleanupMutationResponse> answer = co_await makeRequest<CleanupMutationResponse>(std::move(call));
    // Has to come first, because the lines below read value(), which a failed result does not
    // have.
    if (!answer.ok())
        co_return Result<Stats>(Failure(answer.failure()));
    if (!answer.value().success)
        co_return Result<Stats>(Failure::withMessage(kCleanupRefused));
    const auto& stats = answer.value().stats;
    // A success without figures is still a success: the result is ok and holds an empty optional,
    // so callers must check both levels.
    co_return Result<Stats>(stats ? Stats(stats->toEntity()) : Stats());
}
} // namespace

QCoro::Task<Result<CleanupStatsEntity>> CleanupRepositoryImpl::getStats(std::optional<qint64> familyId) {
    auto api = m_api;
    std::function<QCoro::Task<CleanupStatsEntity>()> call = [api, familyId]() -> QCoro::Task<CleanupStatsEntity> {
        const CleanupStatsResponse response = co_await api->getStats(familyId);
        co_return response.toEntity();
    };
    co_return co_await makeRequest<CleanupStatsEntity>(std::move(call));
}

QCoro::Task<Result<CleanupStackEntity>> CleanupRepositoryImpl::getStack(std::optional<qint64> familyId,
                                                                        qint64 limit) {
    auto api = m_api;
    // Copied so that the lambda needs nothing from `this` when the answer arrives.
    const QUrl base = m_baseUri;
    std::function<QCoro::Task<CleanupStackEntity>()> call = [api, familyId, limit,
                                                             base]() -> QCoro::Task<CleanupStackEntity> {
        const CleanupStackResponse response = co_await api->getStack(familyId, limit);
        co_return response.toEntity(base);
    };
    co_return co_await makeRequest<CleanupStackEntity>(std::move(call));
}

QCoro::Task<Result<Stats>> CleanupRepositoryImpl::decide(qint64 mediaId, CleanupDecision decision,
                                                         std::optional<qint64> familyId) {
    auto api = m_api;
    // Filled by position, so the order must follow the struct's fields. The enum becomes its wire
    // word here, before the request starts.
    const CleanupDecideRequest request{mediaId, cleanupDecisionWire(decision), familyId};
    // Not a coroutine itself: it passes on the client's task, and decide takes the request by
    // value, so the task has its own copy.
    std::function<QCoro::Task<CleanupMutationResponse>()> call = [api, request]() {
        return api->decide(request);
    };
    co_return co_await mutation(std::move(call));
}

QCoro::Task<Result<Stats>> CleanupRepositoryImpl::undo(qint64 mediaId, std::optional<qint64> familyId) {
    auto api = m_api;
    // Holds the same media id and space as the decision it takes back.
    const CleanupUndoRequest request{mediaId, familyId};
    std::function<QCoro::Task<CleanupMutationResponse>()> call = [api, request]() { return api->undo(request); };
    co_return co_await mutation(std::move(call));
}
