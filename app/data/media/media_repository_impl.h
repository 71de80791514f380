#pragma once

#include "data/media/media_api.h"
#include "domain/media/media_repository.h"

#include <memory>

class MediaRepositoryImpl : public IMediaRepository {
public:
    explicit MediaRepositoryImpl(std::shared_ptr<MediaApi> api) : m_api(std::move(api)) {}
    QCoro::Task<Result<MediaExifEntity>> getExif(qint64 mediaId) override;

private:
    std::shared_ptr<MediaApi> m_api;
};
