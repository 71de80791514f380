#include "data/families/families_repository_impl.h"

#include "core/error/make_request.h"

namespace {
// Seconds since the epoch as a local date-time.
QDateTime localTime(qint64 seconds) { return QDateTime::fromMSecsSinceEpoch(seconds * 1000); }

std::optional<QDateTime> localTime(const std::optional<qint64>& seconds) {
    return seconds ? std::optional<QDateTime>(localTime(*seconds)) : std::nullopt;
}
} // namespace

FamilyEntity FamiliesRepositoryImpl::toEntity(const FamilyModel& model) {
    FamilyEntity e;
    e.id = model.id;
    e.name = model.name;
    e.status = familyStatusFromCode(model.status);
    e.role = familyRoleFromCode(model.role);
    e.isOwner = model.isOwner;
    e.memberCount = model.memberCount;
    e.maxMembers = model.maxMembers;
    e.premium = model.premium;
    if (model.storage)
        e.storage = {model.storage->usedBytes, model.storage->quotaBytes};
    e.createdAt = localTime(model.createdAt);
    e.aiEnabled = model.aiEnabled;
    e.canManageAi = model.canManageAi;
    return e;
}

FamilyDetailEntity FamiliesRepositoryImpl::toDetailEntity(const FamilyModel& model) {
    return {toEntity(model), model.pendingOwnerId, localTime(model.transferDeadline),
            localTime(model.liquidationEndsAt)};
}

FamilyMemberEntity FamiliesRepositoryImpl::toEntity(const FamilyMemberModel& model) {
    FamilyMemberEntity e;
    e.userId = model.userId;
    e.username = model.username;
    e.role = familyRoleFromCode(model.role);
    e.roleName = model.roleName;
    e.isOwner = model.isOwner;
    e.isMe = model.isMe;
    e.usedBytes = model.usedBytes;
    return e;
}

FamilyRolesCatalogEntity FamiliesRepositoryImpl::toEntity(const FamilyRolesResponse& response) {
    FamilyRolesCatalogEntity catalog;
    for (const auto& f : response.functions)
        catalog.functions.append({f.code, f.name, f.sort});
    for (const auto& r : response.roles) {
        FamilyRoleDefEntity role;
        role.id = r.id;
        role.code = r.code;
        role.name = r.name;
        role.isOwner = r.isOwner;
        role.isSystem = r.isSystem;
        role.sort = r.sort;
        role.functions = QSet<QString>(r.functions.begin(), r.functions.end());
        catalog.roles.append(role);
    }
    return catalog;
}

ExportPlanEntity FamiliesRepositoryImpl::toEntity(const ExportPlanResponse& response) {
    ExportPlanEntity plan{response.totalBytes, response.chunkBytes, {}};
    for (const auto& c : response.chunks)
        plan.chunks.append({c.index, c.itemCount});
    return plan;
}

EvacuationResultEntity FamiliesRepositoryImpl::toEntity(const EvacuateToPersonalResponse& response) {
    EvacuationResultEntity result;
    for (const auto& item : response.results)
        result.items.append({item.mediaFileId, item.status});
    return result;
}

QCoro::Task<Result<QList<FamilyEntity>>> FamiliesRepositoryImpl::getFamilies() {
    auto api = m_api;
    co_return co_await makeRequest<QList<FamilyEntity>>([api]() -> QCoro::Task<QList<FamilyEntity>> {
        const FamilyListResponse response = co_await api->getFamilies();
        QList<FamilyEntity> list;
        for (const auto& family : response.families)
            list.append(toEntity(family));
        co_return list;
    });
}

QCoro::Task<Result<FamilyRolesCatalogEntity>> FamiliesRepositoryImpl::getRoles() {
    auto api = m_api;
    co_return co_await makeRequest<FamilyRolesCatalogEntity>([api]() -> QCoro::Task<FamilyRolesCatalogEntity> {
        co_return toEntity(co_await api->getRoles());
    });
}

QCoro::Task<Result<FamilyDetailEntity>> FamiliesRepositoryImpl::getFamily(qint64 familyId) {
    auto api = m_api;
    co_return co_await makeRequest<FamilyDetailEntity>([api, familyId]() -> QCoro::Task<FamilyDetailEntity> {
        co_return toDetailEntity(co_await api->getFamily(familyId));
    });
}

QCoro::Task<Result<FamilyEntity>> FamiliesRepositoryImpl::setFamilyAi(qint64 familyId, bool enabled) {
    auto api = m_api;
    co_return co_await makeRequest<FamilyEntity>([api, familyId, enabled]() -> QCoro::Task<FamilyEntity> {
        co_return toEntity(co_await api->setFamilyAi(familyId, enabled));
    });
}

QCoro::Task<Result<OwnershipStateEntity>> FamiliesRepositoryImpl::deleteFamily(qint64 familyId) {
    auto api = m_api;
    co_return co_await makeRequest<OwnershipStateEntity>([api, familyId]() -> QCoro::Task<OwnershipStateEntity> {
        co_await api->deleteFamily(familyId);
        co_return OwnershipStateEntity{};
    });
}

QCoro::Task<Result<void>> FamiliesRepositoryImpl::leaveFamily(qint64 familyId) {
    auto api = m_api;
    co_return co_await makeRequest<void>([api, familyId]() -> QCoro::Task<void> { co_await api->leaveFamily(familyId); });
}

QCoro::Task<Result<QList<FamilyMemberEntity>>> FamiliesRepositoryImpl::getMembers(qint64 familyId) {
    auto api = m_api;
    co_return co_await makeRequest<QList<FamilyMemberEntity>>(
        [api, familyId]() -> QCoro::Task<QList<FamilyMemberEntity>> {
            const FamilyMembersResponse response = co_await api->getMembers(familyId);
            QList<FamilyMemberEntity> list;
            for (const auto& member : response.members)
                list.append(toEntity(member));
            co_return list;
        });
}

QCoro::Task<Result<OwnershipStateEntity>> FamiliesRepositoryImpl::cancelLiquidation(qint64 familyId) {
    auto api = m_api;
    co_return co_await makeRequest<OwnershipStateEntity>([api, familyId]() -> QCoro::Task<OwnershipStateEntity> {
        co_await api->cancelLiquidation(familyId);
        co_return OwnershipStateEntity{};
    });
}

QCoro::Task<Result<ExportPlanEntity>> FamiliesRepositoryImpl::getExportPlan(qint64 familyId) {
    auto api = m_api;
    co_return co_await makeRequest<ExportPlanEntity>([api, familyId]() -> QCoro::Task<ExportPlanEntity> {
        co_return toEntity(co_await api->getExportPlan(familyId));
    });
}

QCoro::Task<Result<QByteArray>> FamiliesRepositoryImpl::getExportChunk(qint64 familyId, qint64 chunkIndex) {
    auto api = m_api;
    co_return co_await makeRequest<QByteArray>([api, familyId, chunkIndex]() -> QCoro::Task<QByteArray> {
        co_return co_await api->getExportChunk(familyId, chunkIndex);
    });
}

QCoro::Task<Result<EvacuationResultEntity>> FamiliesRepositoryImpl::evacuateToPersonal(qint64 familyId,
                                                                                       QList<qint64> mediaFileIds) {
    auto api = m_api;
    co_return co_await makeRequest<EvacuationResultEntity>(
        [api, familyId, mediaFileIds]() -> QCoro::Task<EvacuationResultEntity> {
            co_return toEntity(co_await api->evacuateToPersonal(familyId, EvacuateToPersonalRequest{mediaFileIds}));
        });
}
