/*
 * Forwards a public share's id and password to the repository's lookup.
 */
#include "domain/public_share/public_share_usecases.h"

QCoro::Task<Result<PublicShareEntity>> GetPublicShareUsecase::operator()(GetPublicShareParams params) {
    return m_repository->getShare(std::move(params.publicId), std::move(params.password));
}
