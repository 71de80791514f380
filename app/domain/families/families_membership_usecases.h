#pragma once

#include "domain/families/families_repository.h"

#include <memory>

// Invitations, members, ownership and creating a family: one use case per repository operation.

class AcceptInviteUsecase {
public:
    explicit AcceptInviteUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<AcceptInviteResultEntity>> operator()(QString token);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};

class PreviewInviteUsecase {
public:
    explicit PreviewInviteUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<InvitePreviewEntity>> operator()(QString token);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};

class FetchInvitesUsecase {
public:
    explicit FetchInvitesUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<QList<FamilyInviteEntity>>> operator()(qint64 familyId);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};

struct CreateInviteParams {
    qint64 familyId = 0;
    qint64 roleId = 0;
    QString kind = QStringLiteral("single");
    std::optional<QString> email;
    std::optional<QString> phone;
};

class CreateInviteUsecase {
public:
    explicit CreateInviteUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<FamilyInviteEntity>> operator()(CreateInviteParams params);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};

struct DeleteInviteParams {
    qint64 familyId = 0;
    qint64 inviteId = 0;
};

class DeleteInviteUsecase {
public:
    explicit DeleteInviteUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<void>> operator()(DeleteInviteParams params);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};

struct RemoveMemberParams {
    qint64 familyId = 0;
    qint64 userId = 0;
};

class RemoveMemberUsecase {
public:
    explicit RemoveMemberUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<void>> operator()(RemoveMemberParams params);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};

struct UpdateMemberRoleParams {
    qint64 familyId = 0;
    qint64 userId = 0;
    QString roleCode;
};

class UpdateMemberRoleUsecase {
public:
    explicit UpdateMemberRoleUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<void>> operator()(UpdateMemberRoleParams params);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};

struct TransferOwnershipParams {
    qint64 familyId = 0;
    qint64 successorUserId = 0;
};

class TransferOwnershipUsecase {
public:
    explicit TransferOwnershipUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<OwnershipStateEntity>> operator()(TransferOwnershipParams params);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};

class AcceptOwnershipUsecase {
public:
    explicit AcceptOwnershipUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<OwnershipStateEntity>> operator()(qint64 familyId);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};

struct DeclineOwnershipParams {
    qint64 familyId = 0;
    qint64 nextSuccessorUserId = 0;
};

class DeclineOwnershipUsecase {
public:
    explicit DeclineOwnershipUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<OwnershipStateEntity>> operator()(DeclineOwnershipParams params);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};

class FetchSuccessorsUsecase {
public:
    explicit FetchSuccessorsUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<QList<FamilyMemberEntity>>> operator()(qint64 familyId);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};

class CreateFamilyUsecase {
public:
    explicit CreateFamilyUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    virtual ~CreateFamilyUsecase() = default;
    virtual QCoro::Task<Result<FamilyEntity>> operator()(QString name);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};
