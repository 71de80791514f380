/*
 * Implements the upload interface on top of the photo edit repository, so code that holds only the
 * interface needs no knowledge of where edits go.
 */
#pragma once

#include "domain/media/media_viewer_file_usecases.h"
#include "domain/photo_edit/photo_edit_repository.h"

#include <memory>

class UploadPhotoEditUsecase : public IUploadPhotoEditUsecase {
public:
    explicit UploadPhotoEditUsecase(std::shared_ptr<IPhotoEditRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<PhotoEditResultEntity>> operator()(UploadPhotoEditParams params) override;

private:
    std::shared_ptr<IPhotoEditRepository> m_repository;
};
