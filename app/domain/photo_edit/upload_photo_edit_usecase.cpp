/*
 * Passes the photo's id and path to the repository, which the coroutine keeps alive meanwhile.
 */
#include "domain/photo_edit/upload_photo_edit_usecase.h"

QCoro::Task<Result<PhotoEditResultEntity>> UploadPhotoEditUsecase::operator()(UploadPhotoEditParams params) {
    auto repository = m_repository;
    auto upload = repository->uploadEdit(params.mediaId, params.localFilePath);
    co_return co_await upload;
}
