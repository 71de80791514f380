#pragma once

#include "standin_albums_harness.h"

#include "core/services/snackbar_service.h"
#include "data/global_gallery/gallery_api.h"
#include "data/global_gallery/global_gallery_repository_impl.h"
#include "data/media/media_api.h"
#include "data/media/media_repository_impl.h"
#include "domain/media/media_usecases.h"
#include "domain/global_gallery/global_gallery_usecases.h"
#include "presentation/albums/album_detail_bloc.h"
#include "presentation/albums/albums_list_bloc.h"
#include "standin_media_store.h"

// The notices a screen's state holder showed, in order.
struct RecordingSnackbar : ISnackbarService {
    QStringList shown;
    void showSnackbar(const QString& message) override { shown.append(message); }
};

// The albums screens' state holders over a signed-in stand-in.
struct AlbumsScreenFixture : StandinAlbumsHarness {
    // Shared by the state holders this fixture builds, so notices from a list and a detail in one
    // test end up in the same sequence.
    std::shared_ptr<RecordingSnackbar> notices = std::make_shared<RecordingSnackbar>();

    qint64 personalSpace() { return server->state<StandinMediaStore>().personalSpace(accountId); }
    // An album of the caller with `count` photos shot a day apart from `firstShot` (newest last).
    qint64 albumWithMedia(const QString& name, int count, qint64 firstShot = 1700000000) {
        StandinAlbum& album = albums().addPersonal(accountId, name);
        auto& media = server->state<StandinMediaStore>();
        // Photo i is shot at firstShot + i * 86400 seconds: with the default start, i = 2 gives
        // 1700172800. Widening i first keeps the product from overflowing int, which would happen
        // from i = 24856.
        for (int i = 0; i < count; ++i) {
            StandinMediaRecord record;
            record.shotAtSecs = firstShot + qint64(i) * 86400;
            // The photo goes into the personal space first; the id this returns is what links it
            // to the album.
            media.addToAlbum(album.id, media.addMedia(personalSpace(), record));
        }
        return album.id;
    }
    // The index follows the store's own album order and must be below the number of photos in the
    // album.
    qint64 mediaIdAt(qint64 albumId, int index) { return server->state<StandinMediaStore>().albumMedia(albumId).at(index); }

    std::unique_ptr<AlbumsListBloc> listBloc() {
        AlbumsListBlocDeps deps;
        deps.fetchAlbums = sl().get<FetchAlbumsUsecase>();
        deps.fetchFamilyAlbums = sl().get<FetchFamilyAlbumsUsecase>();
        deps.moveAlbum = sl().get<MoveAlbumUsecase>();
        deps.copyAlbum = sl().get<CopyAlbumUsecase>();
        deps.deleteAlbum = sl().get<DeleteAlbumUsecase>();
        deps.snackbar = notices;
        return std::make_unique<AlbumsListBloc>(std::move(deps));
    }

    // Fields set in extra survive unless they are assigned below: the fetch, delete, favourite,
    // hidden and snackbar entries are replaced whatever the caller passed.
    std::unique_ptr<AlbumDetailBloc> detailBloc(qint64 albumId, AlbumDetailBlocDeps extra = {}) {
        auto gallery = std::make_shared<GlobalGalleryRepositoryImpl>(
            std::make_shared<GalleryApi>(client, server->baseUrl().toString()), nullptr);
        AlbumDetailBlocDeps deps = std::move(extra);
        deps.fetchMedia = sl().get<FetchAlbumMediaUsecase>();
        deps.deleteAlbum = sl().get<DeleteAlbumUsecase>();
        deps.deleteAlbumMedia = sl().get<DeleteAlbumMediaUsecase>();
        deps.setFavorite = std::make_shared<SetFavoriteUsecase>(gallery);
        deps.setHidden = std::make_shared<SetHiddenUsecase>(gallery);
        deps.snackbar = notices;
        AlbumEntity album;
        album.id = albumId;
        // A fixed name, not the one the album has on the server; only the id ties this entity to
        // stored data.
        album.name = QStringLiteral("Album");
        return std::make_unique<AlbumDetailBloc>(albumId, album, std::move(deps));
    }
    // The media operations' batch edit against the stand-in.
    std::shared_ptr<BatchEditMediaUsecase> batchEdit() {
        return std::make_shared<BatchEditMediaUsecase>(std::make_shared<MediaRepositoryImpl>(
            std::make_shared<MediaApi>(client, server->baseUrl().toString())));
    }
    // Requests for one album's media pages, by page number.
    QList<int> pagesAsked(qint64 albumId) {
        // Repeated fetches stay in the list, so loading page 1 twice gives two entries. Other
        // methods on the same path are skipped, and a request without a page number counts as 0.
        QList<int> pages;
        for (const StandinRequest& r : server->requestsTo(QStringLiteral("/albums/%1/media").arg(albumId)))
            if (r.method == "GET")
                pages.append(r.query.queryItemValue(QStringLiteral("page")).toInt());
        return pages;
    }
};
