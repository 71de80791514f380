/*
 * Sets the contract between the album use cases and the code that talks to the server, split into
 * one interface for the personal space and a smaller one for families. All operations are
 * asynchronous and report failure through the Result, so callers check that before they read a
 * value.
 */
#pragma once

#include "core/error/result.h"
#include "domain/albums/album_entities.h"
#include "domain/media/media_location_entity.h"

#include <QCoroTask>
#include <QList>

#include <optional>

// The albums of the personal space on the server. Every operation yields a Failure or its value.
class IAlbumsRepository {
public:
    // Virtual so that an implementation deleted through the interface runs its own destructor.
    virtual ~IAlbumsRepository() = default;

    virtual QCoro::Task<Result<QList<AlbumEntity>>> getAlbums() = 0;
    // Strings and lists are taken by value: an implementation written as a coroutine then keeps
    // its own copy while suspended.
    virtual QCoro::Task<Result<AlbumEntity>> createAlbum(QString name) = 0;
    virtual QCoro::Task<Result<AlbumEntity>> updateAlbum(qint64 albumId, QString name) = 0;
    virtual QCoro::Task<Result<void>> deleteAlbum(qint64 albumId) = 0;
    virtual QCoro::Task<Result<AlbumMediaEntity>> getAlbumMedia(qint64 albumId, qint64 page,
                                                                qint64 pageSize) = 0;
    // The album inside the result is optional, so a successful deletion may come without an
    // updated album.
    virtual QCoro::Task<Result<AlbumMediaDeleteResultEntity>> deleteAlbumMedia(qint64 albumId,
                                                                               QList<qint64> mediaIds) = 0;
    // Nothing when the answer carries no location.
    virtual QCoro::Task<Result<std::optional<MediaLocationEntity>>>
    setAlbumLocation(qint64 albumId, std::optional<qint64> geoPlaceId, std::optional<double> lat,
                     std::optional<double> lon) = 0;
    // Takes the same arguments as the move and the copy below, so the plan can be asked for first
    // and tell whether the name is taken, how many files are new and whether they fit the quota.
    virtual QCoro::Task<Result<AlbumCopyPlanEntity>>
    getAlbumCopyPlan(qint64 albumId, std::optional<qint64> targetFamilyId) = 0;
    virtual QCoro::Task<Result<AlbumTransferResultEntity>>
    moveAlbum(qint64 albumId, std::optional<qint64> targetFamilyId) = 0;
    virtual QCoro::Task<Result<AlbumTransferResultEntity>>
    copyAlbum(qint64 albumId, std::optional<qint64> targetFamilyId) = 0;
};

// The albums of one family ("/families/{id}/albums").
class IFamilyAlbumsRepository {
public:
    virtual ~IFamilyAlbumsRepository() = default;
    virtual QCoro::Task<Result<QList<AlbumEntity>>> getFamilyAlbums(qint64 familyId) = 0;
    virtual QCoro::Task<Result<AlbumEntity>> createFamilyAlbum(qint64 familyId, QString name) = 0;
    // Album ids are passed together with the family id, because the path of a family album
    // contains both.
    virtual QCoro::Task<Result<AlbumMediaEntity>> getFamilyAlbumMedia(qint64 familyId, qint64 albumId,
                                                                      qint64 page, qint64 pageSize) = 0;
};
