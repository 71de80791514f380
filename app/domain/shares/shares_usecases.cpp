/*
 * Hands each share request straight to the repository; these are plain functions, so the caller
 * awaits the repository's own task.
 */
#include "domain/shares/shares_usecases.h"

QCoro::Task<Result<QList<ShareEntity>>> GetSharesUsecase::operator()(std::optional<qint64> familyId) {
    return m_repository->getShares(familyId);
}

QCoro::Task<Result<ShareEntity>> CreateShareUsecase::operator()(CreateShareParams params) {
    return m_repository->createShare(std::move(params));
}

QCoro::Task<Result<void>> DeleteShareUsecase::operator()(qint64 id) {
    return m_repository->deleteShare(id);
}
