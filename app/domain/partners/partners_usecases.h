#pragma once

#include "domain/partners/partners_repository.h"

#include <memory>

class PartnersUsecaseBase {
public:
    explicit PartnersUsecaseBase(std::shared_ptr<IPartnersRepository> repository)
        : m_repository(std::move(repository)) {}
    virtual ~PartnersUsecaseBase() = default;

protected:
    std::shared_ptr<IPartnersRepository> m_repository;
};

// Both lists.
class GetPartnersUsecase : public PartnersUsecaseBase {
public:
    using PartnersUsecaseBase::PartnersUsecaseBase;
    virtual QCoro::Task<Result<PartnersOverviewEntity>> operator()();
};

// Adds the account of that e-mail (trimmed); a blank text fails with "Invalid params" and sends nothing.
class AddPartnerUsecase : public PartnersUsecaseBase {
public:
    using PartnersUsecaseBase::PartnersUsecaseBase;
    virtual QCoro::Task<Result<void>> operator()(QString email);
};

// Stops sharing with that partner: every album and photo opened to them is closed.
class DeletePartnerUsecase : public PartnersUsecaseBase {
public:
    using PartnersUsecaseBase::PartnersUsecaseBase;
    virtual QCoro::Task<Result<void>> operator()(qint64 partnerId);
};

class GetPartnerSharesUsecase : public PartnersUsecaseBase {
public:
    using PartnersUsecaseBase::PartnersUsecaseBase;
    virtual QCoro::Task<Result<PartnerSharesEntity>> operator()(qint64 partnerId);
};

// What one save achieved: the failure that ended it (none when every step went through) and the
// steps the server took before it.
struct PartnerSharesUpdateOutcome {
    std::optional<Failure> failure;
    PartnerSharesApplied applied;
    bool ok() const { return !failure.has_value(); }
};

// Applies the editor's changes strictly one request after the other: each album to add, each album
// to remove, then all media to add in one request and all media to remove in one; the first failure
// ends it and nothing is undone.
class UpdatePartnerSharesUsecase : public PartnersUsecaseBase {
public:
    using PartnersUsecaseBase::PartnersUsecaseBase;
    virtual QCoro::Task<PartnerSharesUpdateOutcome> operator()(UpdatePartnerSharesParams params);
};

// One page of a partner's feed.
class FetchPartnerGalleryUsecase : public PartnersUsecaseBase {
public:
    using PartnersUsecaseBase::PartnersUsecaseBase;
    virtual QCoro::Task<Result<GlobalGalleryResponseEntity>> operator()(FetchPartnerGalleryParams params);
};
