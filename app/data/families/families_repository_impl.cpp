/*
 * Runs family requests through a shared FamiliesApi and turns the reply models into domain
 * entities. A request method copies the API pointer, wraps the awaited call and the conversion of
 * its answer in a coroutine lambda, and hands that lambda to makeRequest, which gives back the
 * Result. Conversion happens inside the lambda so that a DecodeError thrown by it belongs to the
 * request and fails that request. The static converters are plain functions of their input, and
 * nothing is cached here between calls.
 */
#include "data/families/families_repository_impl.h"

#include "core/error/make_request.h"
#include "core/services/app_logger.h"

#include <QHash>

namespace {
// The date-time range: 100,000,000 days either side of the epoch, in milliseconds.
constexpr qint64 kMaxEpochMs = 8'640'000'000'000'000;

// Seconds since the epoch as a local date-time. A value outside the date-time range is an unreadable
// reply (the request fails with the unexpected-error text), never a wrapped-around date.
QDateTime localTime(qint64 seconds) {
    // The check comes before the multiplication because a large reply value times 1000 could
    // overflow qint64, which is undefined. The limit is 8,640,000,000,000 seconds; both ends are
    // still accepted, and one second beyond either end throws.
    if (seconds > kMaxEpochMs / 1000 || seconds < -kMaxEpochMs / 1000)
        throw DecodeError(QStringLiteral("epoch seconds outside the date-time range: %1").arg(seconds));
    // The one-argument overload of fromMSecsSinceEpoch gives local time. Zero is an ordinary input
    // here: it becomes the epoch itself, not an invalid date.
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000);
}

// Keeps "no time given" apart from "time zero": nullopt stays nullopt, while a present value goes
// through the checked overload above and can throw like it.
std::optional<QDateTime> localTime(const std::optional<qint64>& seconds) {
    return seconds ? std::optional<QDateTime>(localTime(*seconds)) : std::nullopt;
}
} // namespace

// Shared by the family list, the AI switch, family creation and toDetailEntity, so a field added
// here reaches all four. The status and role strings pass through the code mappers instead of
// being copied.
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
    // Left unset when the reply had no storage block, so "not reported" stays distinct from "zero
    // bytes used".
    if (model.storage)
        e.storage = {model.storage->usedBytes, model.storage->quotaBytes};
    // Can throw for an out-of-range time. In getFamilies that means one such family fails the
    // whole list, not just its own row.
    e.createdAt = localTime(model.createdAt);
    e.aiEnabled = model.aiEnabled;
    e.canManageAi = model.canManageAi;
    return e;
}

// Builds on the plain entity and adds the ownership fields. The initialiser is positional, and the
// two times at its end have the same type, so swapping them would compile and exchange the
// deadlines.
FamilyDetailEntity FamiliesRepositoryImpl::toDetailEntity(const FamilyModel& model) {
    return {toEntity(model), model.pendingOwnerId, localTime(model.transferDeadline),
            localTime(model.liquidationEndsAt)};
}

// Copies what the entity holds; the model's joinedAt is not passed on.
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

// Functions and roles keep the order of the reply. The sort numbers are copied along but not
// applied, so a caller that wants sorted rows has to order them itself.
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
        // A set suits membership tests: repeated codes collapse and the reply's order is lost, so
        // the codes "a", "b", "a" leave two entries.
        role.functions = QSet<QString>(r.functions.begin(), r.functions.end());
        catalog.roles.append(role);
    }
    return catalog;
}

// Starts with the two totals and an empty chunk list, then fills the list in reply order. Sizes
// the server left out stay unset.
ExportPlanEntity FamiliesRepositoryImpl::toEntity(const ExportPlanResponse& response) {
    ExportPlanEntity plan{response.totalBytes, response.chunkBytes, {}};
    // Item count comes before bytes here, while ExportChunkPlanModel is filled with bytes first.
    // Both model values are optional integers, so the compiler would not notice a mix-up.
    for (const auto& c : response.chunks)
        plan.chunks.append({c.index, c.itemCount, c.bytes});
    return plan;
}

// Keeps one result per reply entry, including entries without an id or status, so the caller can
// see how many answers came back.
EvacuationResultEntity FamiliesRepositoryImpl::toEntity(const EvacuateToPersonalResponse& response) {
    EvacuationResultEntity result;
    for (const auto& item : response.results)
        result.items.append({item.mediaFileId, item.status});
    return result;
}

// The pattern shared by the request methods below. The lambda captures its own copy of the shared
// pointer instead of `this`, so the API object stays alive while the request is suspended and the
// lambda never touches the repository. QCoro tasks start at once, so m_api is read before the
// caller receives the task.
QCoro::Task<Result<QList<FamilyEntity>>> FamiliesRepositoryImpl::getFamilies() {
    auto api = m_api;
    std::function<QCoro::Task<QList<FamilyEntity>>()> call = [api]() -> QCoro::Task<QList<FamilyEntity>> {
        // Held in a named local so that the models outlive the loop that reads them by reference.
        const FamilyListResponse response = co_await api->getFamilies();
        QList<FamilyEntity> list;
        for (const auto& family : response.families)
            list.append(toEntity(family));
        co_return list;
    };
    // A named call: a temporary std::function inside the co_await expression is destroyed twice by GCC 12.
    co_return co_await makeRequest<QList<FamilyEntity>>(std::move(call));
}

// The type of the awaited answer selects the toEntity overload, here the one that builds the roles
// catalog.
QCoro::Task<Result<FamilyRolesCatalogEntity>> FamiliesRepositoryImpl::getRoles() {
    auto api = m_api;
    std::function<QCoro::Task<FamilyRolesCatalogEntity>()> call =
        [api]() -> QCoro::Task<FamilyRolesCatalogEntity> {
        auto answer = co_await api->getRoles();
        co_return toEntity(answer);
    };
    co_return co_await makeRequest<FamilyRolesCatalogEntity>(std::move(call));
}

// The one request that returns the detail entity, so the pending owner, the transfer deadline and
// the end of liquidation are read here and not from getFamilies.
QCoro::Task<Result<FamilyDetailEntity>> FamiliesRepositoryImpl::getFamily(qint64 familyId) {
    auto api = m_api;
    std::function<QCoro::Task<FamilyDetailEntity>()> call = [api,
                                                             familyId]() -> QCoro::Task<FamilyDetailEntity> {
        auto answer = co_await api->getFamily(familyId);
        co_return toDetailEntity(answer);
    };
    co_return co_await makeRequest<FamilyDetailEntity>(std::move(call));
}

// The returned entity comes from the server's answer, not from the `enabled` argument, so its
// aiEnabled shows what the server reports after the change.
QCoro::Task<Result<FamilyEntity>> FamiliesRepositoryImpl::setFamilyAi(qint64 familyId, bool enabled) {
    auto api = m_api;
    std::function<QCoro::Task<FamilyEntity>()> call = [api, familyId,
                                                       enabled]() -> QCoro::Task<FamilyEntity> {
        auto answer = co_await api->setFamilyAi(familyId, enabled);
        co_return toEntity(answer);
    };
    co_return co_await makeRequest<FamilyEntity>(std::move(call));
}

// On success the entity is default-constructed and carries nothing from the server. What a caller
// learns here is whether the request succeeded; getFamily reads the resulting status and
// deadlines.
QCoro::Task<Result<OwnershipStateEntity>> FamiliesRepositoryImpl::deleteFamily(qint64 familyId) {
    auto api = m_api;
    std::function<QCoro::Task<OwnershipStateEntity>()> call =
        [api, familyId]() -> QCoro::Task<OwnershipStateEntity> {
        co_await api->deleteFamily(familyId);
        co_return OwnershipStateEntity{};
    };
    co_return co_await makeRequest<OwnershipStateEntity>(std::move(call));
}

// Success or failure is the whole outcome; the lambda ends without a value, which is what
// makeRequest<void> expects of it.
QCoro::Task<Result<void>> FamiliesRepositoryImpl::leaveFamily(qint64 familyId) {
    auto api = m_api;
    std::function<QCoro::Task<void>()> call = [api, familyId]() -> QCoro::Task<void> {
        co_await api->leaveFamily(familyId);
    };
    co_return co_await makeRequest<void>(std::move(call));
}

// Members come back in the server's order. A member that cannot be decoded fails the request, so a
// caller never gets a list with silent gaps.
QCoro::Task<Result<QList<FamilyMemberEntity>>> FamiliesRepositoryImpl::getMembers(qint64 familyId) {
    auto api = m_api;
    std::function<QCoro::Task<QList<FamilyMemberEntity>>()> call =
        [api, familyId]() -> QCoro::Task<QList<FamilyMemberEntity>> {
        const FamilyMembersResponse response = co_await api->getMembers(familyId);
        QList<FamilyMemberEntity> list;
        for (const auto& member : response.members)
            list.append(toEntity(member));
        co_return list;
    };
    co_return co_await makeRequest<QList<FamilyMemberEntity>>(std::move(call));
}

// Like deleteFamily, reports success with a default-constructed entity; read the family again to
// see its state.
QCoro::Task<Result<OwnershipStateEntity>> FamiliesRepositoryImpl::cancelLiquidation(qint64 familyId) {
    auto api = m_api;
    std::function<QCoro::Task<OwnershipStateEntity>()> call =
        [api, familyId]() -> QCoro::Task<OwnershipStateEntity> {
        co_await api->cancelLiquidation(familyId);
        co_return OwnershipStateEntity{};
    };
    co_return co_await makeRequest<OwnershipStateEntity>(std::move(call));
}

// The chunk indexes and byte counts returned here are what a caller needs for getExportChunk's
// chunkIndex and expectedBytes.
QCoro::Task<Result<ExportPlanEntity>> FamiliesRepositoryImpl::getExportPlan(qint64 familyId) {
    auto api = m_api;
    std::function<QCoro::Task<ExportPlanEntity>()> call = [api, familyId]() -> QCoro::Task<ExportPlanEntity> {
        auto answer = co_await api->getExportPlan(familyId);
        co_return toEntity(answer);
    };
    co_return co_await makeRequest<ExportPlanEntity>(std::move(call));
}

// Fetches one archive to targetPath. The length returned by the API is compared with expectedBytes
// just for the log: with 1000 planned and 980 received, a warning is written and the call still
// succeeds. Without an expected size there is no comparison. The cancel token is captured by
// value, so it lives as long as the lambda does.
QCoro::Task<Result<void>> FamiliesRepositoryImpl::getExportChunk(qint64 familyId, qint64 chunkIndex,
                                                                 QString targetPath,
                                                                 std::optional<qint64> expectedBytes,
                                                                 std::shared_ptr<HttpCancelToken> cancel) {
    auto api = m_api;
    // Copied for the same reason as the API pointer. It may be null, which is why it is tested
    // before the warning.
    auto logger = m_logger;
    std::function<QCoro::Task<void>()> call = [api, logger, familyId, chunkIndex, targetPath, expectedBytes,
                                               cancel]() -> QCoro::Task<void> {
        const qint64 length = co_await api->getExportChunk(familyId, chunkIndex, targetPath, cancel);
        // The server's length counts; a plan that said otherwise only estimated.
        if (logger && expectedBytes && *expectedBytes != length)
            logger->warning(QStringLiteral("Export archive %1 of family %2 has %3 bytes; the plan said %4")
                                .arg(chunkIndex)
                                .arg(familyId)
                                .arg(length)
                                .arg(*expectedBytes));
    };
    co_return co_await makeRequest<void>(std::move(call));
}

// A successful Result says that the request was answered, not that each file was moved; the
// outcome per file is in the status of each item.
QCoro::Task<Result<EvacuationResultEntity>>
FamiliesRepositoryImpl::evacuateToPersonal(qint64 familyId, QList<qint64> mediaFileIds) {
    auto api = m_api;
    std::function<QCoro::Task<EvacuationResultEntity>()> call =
        [api, familyId, mediaFileIds]() -> QCoro::Task<EvacuationResultEntity> {
        // The body gets its own copy of the captured ids and is then moved into the API call. The
        // list goes out as given: an empty list is not filtered and duplicates are not removed.
        EvacuateToPersonalRequest body{mediaFileIds};
        auto answer = co_await api->evacuateToPersonal(familyId, std::move(body));
        co_return toEntity(answer);
    };
    co_return co_await makeRequest<EvacuationResultEntity>(std::move(call));
}

// The entity leaves out the QR address and the use counters of the model.
FamilyInviteEntity FamiliesRepositoryImpl::toEntity(const FamilyInviteModel& model) {
    FamilyInviteEntity e;
    e.id = model.id;
    e.token = model.token;
    e.inviteUrl = model.inviteUrl;
    e.roleId = model.roleId;
    e.status = familyInviteStatusFromCode(model.status);
    // The model reads a missing time as 0, so an invite sent without an expiry shows the epoch
    // here and not an empty value.
    e.expiresAt = localTime(model.expiresAt);
    e.createdAt = localTime(model.createdAt);
    return e;
}

// Positional, and the family and role ids of the reply are not passed on. Name, role name and
// reason may each be unset.
InvitePreviewEntity FamiliesRepositoryImpl::toEntity(const InvitePreviewResponse& response) {
    return {response.name, response.roleName, response.valid, response.reason};
}

QList<FamilyMemberEntity> FamiliesRepositoryImpl::successorMembers(const QList<qint64>& successorIds,
                                                                   const QList<FamilyMemberModel>& members) {
    // Indexing the members first makes each successor lookup constant time on average and lets the
    // loop below follow the successors' order. Ids 7, 3, 9 against members 3, 5, 7 give members 7
    // and 3. An id listed twice yields its member twice.
    QHash<qint64, FamilyMemberModel> byId;
    for (const auto& member : members)
        byId.insert(member.userId, member); // a later member with the same id wins
    QList<FamilyMemberEntity> list;
    for (qint64 id : successorIds) {
        const auto found = byId.constFind(id);
        if (found != byId.constEnd())
            list.append(toEntity(*found));
    }
    return list;
}

// Passes on just the family id. The model requires that id, so a reply without it is a failed
// request and not a result with id 0.
QCoro::Task<Result<AcceptInviteResultEntity>> FamiliesRepositoryImpl::acceptInvite(QString token) {
    auto api = m_api;
    std::function<QCoro::Task<AcceptInviteResultEntity>()> call =
        [api, token]() -> QCoro::Task<AcceptInviteResultEntity> {
        AcceptInviteRequest body{token};
        const AcceptInviteResponse answer = co_await api->acceptInvite(std::move(body));
        co_return AcceptInviteResultEntity{answer.familyId};
    };
    co_return co_await makeRequest<AcceptInviteResultEntity>(std::move(call));
}

// An invite that the server describes as not valid still arrives as a successful Result; check
// `valid` and `reason` before offering to join.
QCoro::Task<Result<InvitePreviewEntity>> FamiliesRepositoryImpl::previewInvite(QString token) {
    auto api = m_api;
    std::function<QCoro::Task<InvitePreviewEntity>()> call = [api, token]() -> QCoro::Task<InvitePreviewEntity> {
        const InvitePreviewResponse answer = co_await api->previewInvite(token);
        co_return toEntity(answer);
    };
    co_return co_await makeRequest<InvitePreviewEntity>(std::move(call));
}

// Invites keep the reply's order, and one unreadable entry fails the whole request.
QCoro::Task<Result<QList<FamilyInviteEntity>>> FamiliesRepositoryImpl::getInvites(qint64 familyId) {
    auto api = m_api;
    std::function<QCoro::Task<QList<FamilyInviteEntity>>()> call =
        [api, familyId]() -> QCoro::Task<QList<FamilyInviteEntity>> {
        const FamilyInvitesResponse answer = co_await api->getInvites(familyId);
        QList<FamilyInviteEntity> list;
        for (const auto& invite : answer.invites)
            list.append(toEntity(invite));
        co_return list;
    };
    co_return co_await makeRequest<QList<FamilyInviteEntity>>(std::move(call));
}

// The unnamed last parameter is there to match the interface and has no effect:
// CreateInviteRequest::toJson writes the invite type itself. The role is given by numeric id,
// whereas updateMemberRole takes a role code.
QCoro::Task<Result<FamilyInviteEntity>> FamiliesRepositoryImpl::createInvite(qint64 familyId, qint64 roleId,
                                                                             std::optional<QString> email,
                                                                             std::optional<QString> phone,
                                                                             QString /*kind*/) {
    auto api = m_api;
    std::function<QCoro::Task<FamilyInviteEntity>()> call = [api, familyId, roleId, email,
                                                             phone]() -> QCoro::Task<FamilyInviteEntity> {
        // Email and phone are passed on as optionals, so an unset one is left out of the JSON
        // instead of being sent empty.
        CreateInviteRequest body{roleId, email, phone};
        const FamilyInviteModel answer = co_await api->createInvite(familyId, std::move(body));
        co_return toEntity(answer);
    };
    co_return co_await makeRequest<FamilyInviteEntity>(std::move(call));
}

// Needs both ids, since the invite is addressed within its family; nothing but the outcome is
// returned.
QCoro::Task<Result<void>> FamiliesRepositoryImpl::deleteInvite(qint64 familyId, qint64 inviteId) {
    auto api = m_api;
    std::function<QCoro::Task<void>()> call = [api, familyId, inviteId]() -> QCoro::Task<void> {
        co_await api->deleteInvite(familyId, inviteId);
    };
    co_return co_await makeRequest<void>(std::move(call));
}

// Returns no updated list, so a caller showing members has to fetch them again or drop the row
// itself.
QCoro::Task<Result<void>> FamiliesRepositoryImpl::removeMember(qint64 familyId, qint64 userId) {
    auto api = m_api;
    std::function<QCoro::Task<void>()> call = [api, familyId, userId]() -> QCoro::Task<void> {
        co_await api->removeMember(familyId, userId);
    };
    co_return co_await makeRequest<void>(std::move(call));
}

// Sends the role's code string as given; an unknown code is not caught here, so rejecting it is
// left to the server.
QCoro::Task<Result<void>> FamiliesRepositoryImpl::updateMemberRole(qint64 familyId, qint64 userId,
                                                                   QString roleCode) {
    auto api = m_api;
    std::function<QCoro::Task<void>()> call = [api, familyId, userId, roleCode]() -> QCoro::Task<void> {
        UpdateMemberRoleRequest body{roleCode};
        co_await api->updateMemberRole(familyId, userId, std::move(body));
    };
    co_return co_await makeRequest<void>(std::move(call));
}

// Names a successor. The default-constructed entity does not tell whether the transfer is pending
// or complete; getFamily gives pendingOwnerId and the deadline.
QCoro::Task<Result<OwnershipStateEntity>> FamiliesRepositoryImpl::transferOwnership(qint64 familyId,
                                                                                    qint64 successorUserId) {
    auto api = m_api;
    std::function<QCoro::Task<OwnershipStateEntity>()> call =
        [api, familyId, successorUserId]() -> QCoro::Task<OwnershipStateEntity> {
        TransferOwnershipRequest body{successorUserId};
        co_await api->transferOwnership(familyId, std::move(body));
        co_return OwnershipStateEntity{};
    };
    co_return co_await makeRequest<OwnershipStateEntity>(std::move(call));
}

// Takes no user id: the family id is the one argument, and the entity returned is again
// default-constructed.
QCoro::Task<Result<OwnershipStateEntity>> FamiliesRepositoryImpl::acceptOwnership(qint64 familyId) {
    auto api = m_api;
    std::function<QCoro::Task<OwnershipStateEntity>()> call =
        [api, familyId]() -> QCoro::Task<OwnershipStateEntity> {
        co_await api->acceptOwnership(familyId);
        co_return OwnershipStateEntity{};
    };
    co_return co_await makeRequest<OwnershipStateEntity>(std::move(call));
}

// Declining also names the next candidate, so it reuses the transfer body and the id travels as
// successor_user_id.
QCoro::Task<Result<OwnershipStateEntity>> FamiliesRepositoryImpl::declineOwnership(qint64 familyId,
                                                                                   qint64 nextSuccessorUserId) {
    auto api = m_api;
    std::function<QCoro::Task<OwnershipStateEntity>()> call =
        [api, familyId, nextSuccessorUserId]() -> QCoro::Task<OwnershipStateEntity> {
        TransferOwnershipRequest body{nextSuccessorUserId};
        co_await api->declineOwnership(familyId, std::move(body));
        co_return OwnershipStateEntity{};
    };
    co_return co_await makeRequest<OwnershipStateEntity>(std::move(call));
}

// Joins two replies, because the first names successors by id and the member details come from the
// second. The requests run one after the other, not in parallel.
QCoro::Task<Result<QList<FamilyMemberEntity>>> FamiliesRepositoryImpl::getSuccessors(qint64 familyId) {
    auto api = m_api;
    // Both requests in one wrapper: a failing members request fails the whole operation.
    std::function<QCoro::Task<QList<FamilyMemberEntity>>()> call =
        [api, familyId]() -> QCoro::Task<QList<FamilyMemberEntity>> {
        const SuccessorsResponse successors = co_await api->getSuccessors(familyId);
        // With no successors the result is already known, so the members request is skipped and
        // cannot fail the call.
        if (successors.successors.isEmpty())
            co_return QList<FamilyMemberEntity>{};
        const FamilyMembersResponse members = co_await api->getMembers(familyId);
        co_return successorMembers(successors.successors, members.members);
    };
    co_return co_await makeRequest<QList<FamilyMemberEntity>>(std::move(call));
}

// Returns the family as the server describes it, so the caller has the new id and the server's
// limits without another request.
QCoro::Task<Result<FamilyEntity>> FamiliesRepositoryImpl::createFamily(QString name) {
    auto api = m_api;
    std::function<QCoro::Task<FamilyEntity>()> call = [api, name]() -> QCoro::Task<FamilyEntity> {
        CreateAlbumRequest body{name};
        const FamilyModel answer = co_await api->createFamily(std::move(body));
        co_return toEntity(answer);
    };
    co_return co_await makeRequest<FamilyEntity>(std::move(call));
}
