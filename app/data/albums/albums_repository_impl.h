/*
 * Declares the two repositories through which the domain layer reaches albums, one backed by
 * AlbumsApi for the personal space and one by FamiliesApi for family albums. Both hold nothing but
 * a shared API client, so their operations do not depend on an earlier call. Callers await a task
 * and look into its Result to learn of a failed request.
 */
#pragma once

#include "data/albums/albums_api.h"
#include "data/families/families_api.h"
#include "domain/albums/albums_repository.h"

#include <memory>

// Each operation is one call inside makeRequest: building, sending, reading and mapping, so that a
// reading error becomes a Failure as well.
class AlbumsRepositoryImpl : public IAlbumsRepository {
public:
    // The pointer is stored without a check and must not be null, since each operation calls
    // through it.
    explicit AlbumsRepositoryImpl(std::shared_ptr<AlbumsApi> api)
        : m_api(std::move(api)) {}

    QCoro::Task<Result<QList<AlbumEntity>>> getAlbums() override;
    QCoro::Task<Result<AlbumEntity>> createAlbum(QString name) override;
    QCoro::Task<Result<AlbumEntity>> updateAlbum(qint64 albumId, QString name) override;
    QCoro::Task<Result<void>> deleteAlbum(qint64 albumId) override;
    QCoro::Task<Result<AlbumMediaEntity>> getAlbumMedia(qint64 albumId, qint64 page,
                                                        qint64 pageSize) override;
    QCoro::Task<Result<AlbumMediaDeleteResultEntity>> deleteAlbumMedia(qint64 albumId,
                                                                       QList<qint64> mediaIds) override;
    // An empty optional inside a successful Result means that the answer held no location; it is
    // not a failure.
    QCoro::Task<Result<std::optional<MediaLocationEntity>>>
    setAlbumLocation(qint64 albumId, std::optional<qint64> geoPlaceId, std::optional<double> lat,
                     std::optional<double> lon) override;
    // copyAlbum does not consult this plan, so a caller that cares about the quota has to ask for
    // it first.
    QCoro::Task<Result<AlbumCopyPlanEntity>> getAlbumCopyPlan(qint64 albumId,
                                                              std::optional<qint64> targetFamilyId) override;
    QCoro::Task<Result<AlbumTransferResultEntity>> moveAlbum(qint64 albumId,
                                                             std::optional<qint64> targetFamilyId) override;
    QCoro::Task<Result<AlbumTransferResultEntity>> copyAlbum(qint64 albumId,
                                                             std::optional<qint64> targetFamilyId) override;

private:
    // Shared ownership lets a running call keep its own copy and outlast this object.
    std::shared_ptr<AlbumsApi> m_api;
};

// The family album endpoints of FamiliesApi, read with the album readers.
class FamilyAlbumsRepositoryImpl : public IFamilyAlbumsRepository {
public:
    explicit FamilyAlbumsRepositoryImpl(std::shared_ptr<FamiliesApi> api)
        : m_api(std::move(api)) {}

    QCoro::Task<Result<QList<AlbumEntity>>> getFamilyAlbums(qint64 familyId) override;
    QCoro::Task<Result<AlbumEntity>> createFamilyAlbum(qint64 familyId, QString name) override;
    QCoro::Task<Result<AlbumMediaEntity>> getFamilyAlbumMedia(qint64 familyId, qint64 albumId, qint64 page,
                                                              qint64 pageSize) override;

private:
    std::shared_ptr<FamiliesApi> m_api;
};
