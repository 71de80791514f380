/*
 * Declares use cases as callable objects, each awaited for a single repository operation. The
 * macro is given the class name, the repository interface, the value type carried by the Result
 * and the type of the one argument. An operation that needs several values therefore gets a params
 * struct, while a lone id or text is passed bare. The bodies are in the matching source file, so a
 * type changed here must be changed there too.
 */
#pragma once

#include "core/di/repository_usecase.h"
#include "domain/families/families_repository.h"

#include <memory>

// Invitations, members, ownership and creating a family: one use case per repository operation.

QUILLANE_REPOSITORY_USECASE(AcceptInviteUsecase, IFamiliesRepository, AcceptInviteResultEntity, QString)

QUILLANE_REPOSITORY_USECASE(PreviewInviteUsecase, IFamiliesRepository, InvitePreviewEntity, QString)

QUILLANE_REPOSITORY_USECASE(FetchInvitesUsecase, IFamiliesRepository, QList<FamilyInviteEntity>, qint64)

struct CreateInviteParams {
    qint64 familyId = 0;
    qint64 roleId = 0;
    QString kind = QStringLiteral("single");
    // Absent means that no address was given; the use case hands both contacts to the repository
    // unchanged.
    std::optional<QString> email;
    std::optional<QString> phone;
};

QUILLANE_REPOSITORY_USECASE(CreateInviteUsecase, IFamiliesRepository, FamilyInviteEntity, CreateInviteParams)

struct DeleteInviteParams {
    qint64 familyId = 0;
    qint64 inviteId = 0;
};

QUILLANE_REPOSITORY_USECASE(DeleteInviteUsecase, IFamiliesRepository, void, DeleteInviteParams)

struct RemoveMemberParams {
    qint64 familyId = 0;
    qint64 userId = 0;
};

QUILLANE_REPOSITORY_USECASE(RemoveMemberUsecase, IFamiliesRepository, void, RemoveMemberParams)

struct UpdateMemberRoleParams {
    qint64 familyId = 0;
    qint64 userId = 0;
    // The role goes as a wire code here, such as "editor", whereas an invite names it by numeric
    // id.
    QString roleCode;
};

QUILLANE_REPOSITORY_USECASE(UpdateMemberRoleUsecase, IFamiliesRepository, void, UpdateMemberRoleParams)

struct TransferOwnershipParams {
    qint64 familyId = 0;
    qint64 successorUserId = 0;
};

QUILLANE_REPOSITORY_USECASE(TransferOwnershipUsecase, IFamiliesRepository, OwnershipStateEntity,
                            TransferOwnershipParams)

QUILLANE_REPOSITORY_USECASE(AcceptOwnershipUsecase, IFamiliesRepository, OwnershipStateEntity, qint64)

struct DeclineOwnershipParams {
    qint64 familyId = 0;
    qint64 nextSuccessorUserId = 0;
};

QUILLANE_REPOSITORY_USECASE(DeclineOwnershipUsecase, IFamiliesRepository, OwnershipStateEntity,
                            DeclineOwnershipParams)

QUILLANE_REPOSITORY_USECASE(FetchSuccessorsUsecase, IFamiliesRepository, QList<FamilyMemberEntity>, qint64)

class CreateFamilyUsecase {
public:
    explicit CreateFamilyUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    virtual ~CreateFamilyUsecase() = default;
    // Virtual, so a subclass can replace the call while its holders keep using the same type.
    virtual QCoro::Task<Result<FamilyEntity>> operator()(QString name);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};
