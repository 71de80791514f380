#pragma once

#include "core/network/api_base.h"
#include "data/albums/album_models.h"

#include <QCoroTask>

// The typed client of the "/albums" endpoints (the personal space). Every answer is read as a JSON
// object except that of deleteAlbum, which is not read. Throws TransportError and DecodeError.
class AlbumsApi : public ApiBase {
public:
    using ApiBase::ApiBase;
    virtual ~AlbumsApi() = default;

    static constexpr qint64 kPageSize = 60;

    QCoro::Task<AlbumListResponse> getAlbums();
    QCoro::Task<Album> createAlbum(CreateAlbumRequest request);
    QCoro::Task<Album> updateAlbum(qint64 albumId, UpdateAlbumRequest request);
    QCoro::Task<void> deleteAlbum(qint64 albumId);
    // Pages count from 1; "per_page" is always 60 whatever pageSize says.
    QCoro::Task<AlbumMediaResponse> getAlbumMedia(qint64 albumId, qint64 page, qint64 pageSize = kPageSize);
    QCoro::Task<DeleteAlbumMediaResponse> deleteAlbumMedia(qint64 albumId, DeleteAlbumMediaRequest request);
    QCoro::Task<AlbumLocationResponse> setLocation(qint64 albumId, SetLocationRequest request);
    QCoro::Task<AlbumCopyPlanResponse> getCopyPlan(qint64 albumId, std::optional<qint64> targetFamilyId);
    QCoro::Task<AlbumTransferResponse> moveAlbum(qint64 albumId, AlbumTransferRequest request);
    QCoro::Task<AlbumTransferResponse> copyAlbum(qint64 albumId, AlbumTransferRequest request);

private:
    static QString albumPath(qint64 albumId, const QString& rest = {});
};
