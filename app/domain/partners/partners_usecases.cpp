/*
 * Runs the partner operations as coroutines over one shared repository. Most pass a single call
 * through; adding a partner first cleans its input, and saving shares chains many requests and
 * records how far it got. Each coroutine takes its own share of the repository before its first
 * await.
 */
#include "domain/partners/partners_usecases.h"

#include "domain/media/media_usecases.h"

// Each call names its task before awaiting it: GCC 12 mishandles temporaries inside co_await.

QCoro::Task<Result<PartnersOverviewEntity>> GetPartnersUsecase::operator()() {
    // The local pointer lives in the coroutine frame, so the repository survives even if this use
    // case is destroyed while the request is pending.
    auto repository = m_repository;
    auto reading = repository->getPartners();
    co_return co_await std::move(reading);
}

QCoro::Task<Result<void>> AddPartnerUsecase::operator()(QString email) {
    auto repository = m_repository;
    const QString trimmed = email.trimmed();
    // Checked after trimming, so "  " ends here just like an empty text, before the repository is
    // called.
    if (trimmed.isEmpty())
        co_return Result<void>(Failure::withMessage(kInvalidParams));
    auto adding = repository->addPartner(trimmed);
    co_return co_await std::move(adding);
}

QCoro::Task<Result<void>> DeletePartnerUsecase::operator()(qint64 partnerId) {
    auto repository = m_repository;
    auto deleting = repository->deletePartner(partnerId);
    co_return co_await std::move(deleting);
}

QCoro::Task<Result<PartnerSharesEntity>> GetPartnerSharesUsecase::operator()(qint64 partnerId) {
    auto repository = m_repository;
    auto reading = repository->getPartnerShares(partnerId);
    co_return co_await std::move(reading);
}

// Parameters and outcome live in the coroutine frame across all awaits. For example, with albums 7
// and 8 to add and 3 to remove, a failure on 8 returns albumsAdded holding 7 only, and neither the
// removal of 3 nor any media request is made.
QCoro::Task<PartnerSharesUpdateOutcome> UpdatePartnerSharesUsecase::operator()(UpdatePartnerSharesParams params) {
    auto repository = m_repository;
    const qint64 id = params.partnerId;
    PartnerSharesUpdateOutcome outcome;
    for (const qint64 albumId : params.albumsToAdd.inOrder()) {
        auto sharing = repository->sharePartnerAlbum(id, albumId);
        const Result<void> step = co_await std::move(sharing);
        // Returning at once keeps the earlier progress in the outcome beside the failure.
        if (!step.ok()) {
            outcome.failure = step.failure();
            co_return outcome;
        }
        // Recorded only after success, so the failed album stays out and can be sent again.
        outcome.applied.albumsAdded.insert(albumId);
    }
    for (const qint64 albumId : params.albumsToRemove.inOrder()) {
        auto unsharing = repository->unsharePartnerAlbum(id, albumId);
        const Result<void> step = co_await std::move(unsharing);
        if (!step.ok()) {
            outcome.failure = step.failure();
            co_return outcome;
        }
        outcome.applied.albumsRemoved.insert(albumId);
    }
    // An empty set makes no request and leaves mediaAdded false, so false alone does not mean that
    // adding failed.
    if (!params.mediaToAdd.isEmpty()) {
        auto sharing = repository->sharePartnerFiles(id, params.mediaToAdd.inOrder());
        const Result<void> step = co_await std::move(sharing);
        if (!step.ok()) {
            outcome.failure = step.failure();
            co_return outcome;
        }
        outcome.applied.mediaAdded = true;
    }
    if (!params.mediaToRemove.isEmpty()) {
        // The whole set goes in one request, so progress is a single flag rather than a list of
        // ids.
        auto unsharing = repository->unsharePartnerFiles(id, params.mediaToRemove.inOrder());
        const Result<void> step = co_await std::move(unsharing);
        if (!step.ok()) {
            outcome.failure = step.failure();
            co_return outcome;
        }
        outcome.applied.mediaRemoved = true;
    }
    // Reached only when no step failed; failure is still empty, so ok() is true, also for a save
    // without changes.
    co_return outcome;
}

QCoro::Task<Result<GlobalGalleryResponseEntity>>
FetchPartnerGalleryUsecase::operator()(FetchPartnerGalleryParams params) {
    auto repository = m_repository;
    auto reading = repository->getPartnerGallery(std::move(params.request), params.partnerId);
    co_return co_await std::move(reading);
}
