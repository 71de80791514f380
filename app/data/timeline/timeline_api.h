#pragma once

#include "core/network/api_base.h"
#include "data/timeline/memory_models.h"

#include <QCoroTask>

// The typed REST client of the memory endpoints and of the timeline's day counts. Every memory
// operation has a family form under "/families/{id}". No error handling: transport errors, answers
// without a body and unreadable answers reach the caller as exceptions (the repository wraps them).
class TimelineApi : public ApiBase {
public:
    using ApiBase::ApiBase;

    QCoro::Task<MemoriesResponse> getMemories();
    QCoro::Task<MemoriesResponse> getFamilyMemories(qint64 familyId);
    QCoro::Task<MemoryDetailResponse> getMemory(qint64 memoryId);
    QCoro::Task<MemoryDetailResponse> getFamilyMemory(qint64 familyId, qint64 memoryId);
    QCoro::Task<MemoryMutationResponse> createMemory(MemoryMutationRequest body);
    QCoro::Task<MemoryMutationResponse> createFamilyMemory(qint64 familyId, MemoryMutationRequest body);
    QCoro::Task<MemoryMutationResponse> updateMemory(qint64 memoryId, MemoryMutationRequest body);
    QCoro::Task<MemoryMutationResponse> updateFamilyMemory(qint64 familyId, qint64 memoryId,
                                                           MemoryMutationRequest body);
    QCoro::Task<MemoryMutationResponse> deleteMemory(qint64 memoryId);
    QCoro::Task<MemoryMutationResponse> deleteFamilyMemory(qint64 familyId, qint64 memoryId);
    QCoro::Task<MemoryVideoStatusResponse> requestMemoryVideo(qint64 memoryId);
    QCoro::Task<MemoryVideoStatusResponse> requestFamilyMemoryVideo(qint64 familyId, qint64 memoryId);
    QCoro::Task<MemoryVideoStatusResponse> getMemoryVideoStatus(qint64 memoryId);
    QCoro::Task<MemoryVideoStatusResponse> getFamilyMemoryVideoStatus(qint64 familyId, qint64 memoryId);
    QCoro::Task<TimelineBucketsResponse> getBuckets();

    // "/memories" + rest, or "/families/{id}/memories" + rest.
    static QString memoriesPath(std::optional<qint64> familyId, const QString& rest = {});
    static QString memoryPath(std::optional<qint64> familyId, qint64 memoryId, const QString& rest = {});

private:
    // Callers pass locals that outlive the await.
    QCoro::Task<QJsonObject> object(QByteArray method, QString path, std::optional<QJsonObject> body = {},
                                    QUrlQuery query = {});
    QCoro::Task<MemoriesResponse> feed(std::optional<qint64> familyId);
    QCoro::Task<MemoryDetailResponse> detail(std::optional<qint64> familyId, qint64 memoryId);
    QCoro::Task<MemoryMutationResponse> create(std::optional<qint64> familyId, MemoryMutationRequest body);
    QCoro::Task<MemoryMutationResponse> update(std::optional<qint64> familyId, qint64 memoryId,
                                               MemoryMutationRequest body);
    QCoro::Task<MemoryMutationResponse> remove(std::optional<qint64> familyId, qint64 memoryId);
    QCoro::Task<MemoryVideoStatusResponse> video(QByteArray method, std::optional<qint64> familyId,
                                                 qint64 memoryId);
};
