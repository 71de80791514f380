/*
 * Wraps the repository's operations in small callable objects, so that a caller can hold just the
 * operation it needs. The base class stores the shared repository, the derived classes inherit its
 * constructor, and each call hands the repository's task straight back. The repository pointer is
 * their only state.
 */
#pragma once

#include "domain/local_gallery/local_gallery_repository.h"

#include <memory>

// One use case per repository operation; each forwards its argument and returns the result unchanged.
class LocalGalleryUsecaseBase {
public:
    explicit LocalGalleryUsecaseBase(std::shared_ptr<ILocalGalleryRepository> repository)
        : m_repository(std::move(repository)) {}

protected:
    // Shared ownership keeps the repository alive as long as a use case exists. It must not be
    // null, as the calls use it unchecked.
    std::shared_ptr<ILocalGalleryRepository> m_repository;
};

class GetDeviceAlbumsUsecase : public LocalGalleryUsecaseBase {
public:
    using LocalGalleryUsecaseBase::LocalGalleryUsecaseBase;
    // A plain function, not a coroutine: it adds no frame of its own and no extra share of the
    // repository for the time the task runs.
    QCoro::Task<Result<QList<LocalAlbumEntity>>> operator()() { return m_repository->getAlbums(); }
};

class GetAlbumMediaUsecase : public LocalGalleryUsecaseBase {
public:
    using LocalGalleryUsecaseBase::LocalGalleryUsecaseBase;
    QCoro::Task<Result<LocalAlbumMediaEntity>> operator()(LocalAlbumEntity album) {
        return m_repository->getAlbumMedia(std::move(album));
    }
};

class RequestLocalGalleryPermissionUsecase : public LocalGalleryUsecaseBase {
public:
    using LocalGalleryUsecaseBase::LocalGalleryUsecaseBase;
    // A successful Result still carries a status that the caller has to look at.
    QCoro::Task<Result<PermissionStatusType>> operator()() { return m_repository->requestPermission(); }
};

class OpenGallerySettingsUsecase : public LocalGalleryUsecaseBase {
public:
    using LocalGalleryUsecaseBase::LocalGalleryUsecaseBase;
    QCoro::Task<Result<void>> operator()() { return m_repository->openSettings(); }
};

class GetLocalThumbnailUsecase : public LocalGalleryUsecaseBase {
public:
    using LocalGalleryUsecaseBase::LocalGalleryUsecaseBase;
    // The caller has two things to check: the Result for failure, then the optional for a missing
    // value.
    QCoro::Task<Result<std::optional<QByteArray>>> operator()(QString path) {
        return m_repository->getThumbnail(std::move(path));
    }
};

class GetLocalPreviewUsecase : public LocalGalleryUsecaseBase {
public:
    using LocalGalleryUsecaseBase::LocalGalleryUsecaseBase;
    QCoro::Task<Result<std::optional<QByteArray>>> operator()(QString path) {
        return m_repository->getPreview(std::move(path));
    }
};

class GetLocalFileUsecase : public LocalGalleryUsecaseBase {
public:
    using LocalGalleryUsecaseBase::LocalGalleryUsecaseBase;
    QCoro::Task<Result<std::optional<QFileInfo>>> operator()(QString path) {
        return m_repository->getFile(std::move(path));
    }
};

class SaveEditedLocalPhotoUsecase : public LocalGalleryUsecaseBase {
public:
    using LocalGalleryUsecaseBase::LocalGalleryUsecaseBase;
    QCoro::Task<Result<std::optional<QString>>> operator()(SaveEditedLocalPhotoParams params) {
        // The fields are named one by one because the struct lists fileName before sourcePath,
        // while the repository takes them the other way round. Since params is the call's own
        // copy, moving out of it leaves the caller's object alone.
        return m_repository->saveEditedImage(std::move(params.bytes), std::move(params.sourcePath),
                                             std::move(params.fileName));
    }
};
