/*
 * Forwards timeline requests to the shared repository and returns the task it hands back, so a
 * Failure reaches the caller untouched. The one choice made here is between the personal and the
 * family feed. The repository pointer is used without a null check, so a use case must be built
 * with a real one.
 */
#include "domain/timeline/timeline_usecases.h"

// Plain functions handing on the repository's task: no temporaries inside a co_await (GCC 12).

QCoro::Task<Result<MemoriesFeedEntity>> GetMemoriesUsecase::operator()(GetMemoriesParams params) {
    if (params.familyId)
        return m_repository->getFamilyMemories(*params.familyId);
    return m_repository->getMemories();
}

QCoro::Task<Result<MemoryDetailEntity>> GetMemoryDetailUsecase::operator()(GetMemoryDetailParams params) {
    return m_repository->getMemoryDetail(params.familyId, params.memoryId);
}

QCoro::Task<Result<qint64>> CreateMemoryUsecase::operator()(CreateMemoryParams params) {
    // The title and the file list are moved because params ends with this call; the repository
    // takes its arguments by value, so the returned task does not refer back to params.
    return m_repository->createMemory(params.familyId, std::move(params.title), std::move(params.fileIds),
                                      params.coverFileId, params.fromMemoryId, params.musicTrackId);
}

QCoro::Task<Result<qint64>> UpdateMemoryUsecase::operator()(UpdateMemoryParams params) {
    return m_repository->updateMemory(params.familyId, params.memoryId, std::move(params.title),
                                      std::move(params.fileIds), params.coverFileId, params.musicTrackId);
}

QCoro::Task<Result<qint64>> DeleteMemoryUsecase::operator()(DeleteMemoryParams params) {
    return m_repository->deleteMemory(params.familyId, params.memoryId);
}

QCoro::Task<Result<MemoryVideoStatusEntity>> RequestMemoryVideoUsecase::operator()(MemoryVideoParams params) {
    return m_repository->requestMemoryVideo(params.familyId, params.memoryId);
}

QCoro::Task<Result<MemoryVideoStatusEntity>> GetMemoryVideoStatusUsecase::operator()(MemoryVideoParams params) {
    return m_repository->getMemoryVideoStatus(params.familyId, params.memoryId);
}

QCoro::Task<Result<QList<TimelineBucketEntity>>>
GetTimelineBucketsUsecase::operator()(GetTimelineBucketsParams) {
    // The fixed arguments are why the parameter has no name.
    return m_repository->getBuckets(TimelineGranularity::day, 0);
}
