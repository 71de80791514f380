#pragma once

#include "core/network/api_base.h"
#include "data/albums/album_models.h"
#include "data/families/family_models.h"

#include <QByteArray>
#include <QCoroTask>

// The typed client of the "/families" endpoints. Every answer is read as a JSON object (an answer
// without a body is an error), except the export chunk (raw bytes) and leaving (not read). Throws the
// HTTP client's TransportError and DecodeError for an unreadable answer.
class FamiliesApi : public ApiBase {
public:
    using ApiBase::ApiBase;
    virtual ~FamiliesApi() = default;

    QCoro::Task<FamilyListResponse> getFamilies();
    QCoro::Task<FamilyRolesResponse> getRoles();
    QCoro::Task<FamilyModel> getFamily(qint64 familyId);
    QCoro::Task<FamilyModel> setFamilyAi(qint64 familyId, bool enabled);
    QCoro::Task<DeleteFamilyResponse> deleteFamily(qint64 familyId);
    QCoro::Task<void> leaveFamily(qint64 familyId);
    QCoro::Task<FamilyMembersResponse> getMembers(qint64 familyId);
    // Family albums are read with the album readers of the albums feature.
    QCoro::Task<AlbumListResponse> getAlbums(qint64 familyId);
    QCoro::Task<Album> createAlbum(qint64 familyId, CreateAlbumRequest request);
    QCoro::Task<AlbumMediaResponse> getAlbumMedia(qint64 familyId, qint64 albumId, qint64 page, qint64 perPage);
    QCoro::Task<OwnershipStateModel> cancelLiquidation(qint64 familyId);
    QCoro::Task<ExportPlanResponse> getExportPlan(qint64 familyId);
    // Streams the archive to `targetPath` (replacing a file there only once the answer is whole, as
    // long as its Content-Length announces) and gives the archive's length.
    QCoro::Task<qint64> getExportChunk(qint64 familyId, qint64 index, QString targetPath,
                                       std::shared_ptr<HttpCancelToken> cancel);
    QCoro::Task<EvacuateToPersonalResponse> evacuateToPersonal(qint64 familyId,
                                                               EvacuateToPersonalRequest request);

    QCoro::Task<AcceptInviteResponse> acceptInvite(AcceptInviteRequest request);
    QCoro::Task<InvitePreviewResponse> previewInvite(const QString& token);
    QCoro::Task<FamilyInvitesResponse> getInvites(qint64 familyId);
    QCoro::Task<FamilyInviteModel> createInvite(qint64 familyId, CreateInviteRequest request);
    QCoro::Task<void> deleteInvite(qint64 familyId, qint64 inviteId);
    QCoro::Task<void> removeMember(qint64 familyId, qint64 userId);
    QCoro::Task<void> updateMemberRole(qint64 familyId, qint64 userId, UpdateMemberRoleRequest request);
    QCoro::Task<OwnershipStateModel> transferOwnership(qint64 familyId, TransferOwnershipRequest request);
    QCoro::Task<OwnershipStateModel> acceptOwnership(qint64 familyId);
    QCoro::Task<OwnershipStateModel> declineOwnership(qint64 familyId, TransferOwnershipRequest request);
    QCoro::Task<SuccessorsResponse> getSuccessors(qint64 familyId);
    // The body is the album writer's single "name" object.
    QCoro::Task<FamilyModel> createFamily(CreateAlbumRequest request);

private:
    static QString familyPath(qint64 familyId, const QString& rest = {});
};
