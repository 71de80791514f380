/*
 * Fetches the EXIF summary of one server file by passing the id, unchecked, to the repository and
 * returning the repository's own task directly.
 */
#pragma once

#include "domain/media/media_repository.h"

#include <memory>

struct GetMediaExifParams {
    qint64 mediaId = 0;
};

class GetMediaExifUsecase {
public:
    explicit GetMediaExifUsecase(std::shared_ptr<IMediaRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<MediaExifEntity>> operator()(GetMediaExifParams params) {
        return m_repository->getExif(params.mediaId);
    }

private:
    std::shared_ptr<IMediaRepository> m_repository;
};
