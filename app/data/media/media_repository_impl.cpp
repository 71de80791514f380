#include "data/media/media_repository_impl.h"

#include "core/error/make_request.h"

QCoro::Task<Result<MediaExifEntity>> MediaRepositoryImpl::getExif(qint64 mediaId) {
    auto api = m_api;
    std::function<QCoro::Task<MediaExifEntity>()> call = [api, mediaId]() -> QCoro::Task<MediaExifEntity> {
        const MediaExifResponse response = co_await api->getExif(mediaId);
        co_return response.toEntity();
    };
    co_return co_await makeRequest<MediaExifEntity>(std::move(call));
}
