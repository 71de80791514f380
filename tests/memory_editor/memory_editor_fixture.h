#pragma once

// The editor's state holder over the real use cases, repositories and HTTP client against a fresh
// stand-in: the account's personal media and memories, and albums made of them.
#include "../memories/memories_standin_harness.h"

#include "data/albums/albums_api.h"
#include "data/albums/albums_repository_impl.h"
#include "data/families/families_api.h"
#include "data/memory_audio/memory_audio_api.h"
#include "data/memory_audio/memory_audio_repository_impl.h"
#include "domain/albums/albums_usecases.h"
#include "domain/memory_audio/memory_audio_usecases.h"
#include "presentation/memory_editor/memory_editor_cubit.h"
#include "standin_albums.h"
#include "standin_memory_audio.h"

struct MemoryEditorFixture : MemoriesStandinHarness {
    std::shared_ptr<AlbumsRepositoryImpl> albums;
    std::shared_ptr<FamilyAlbumsRepositoryImpl> familyAlbums;
    std::shared_ptr<MemoryAudioRepositoryImpl> audio;

    // The harness base is constructed first, so the server and the client already exist when the
    // base URL is read here.
    MemoryEditorFixture() {
        const QString base = server->baseUrl().toString();
        albums = std::make_shared<AlbumsRepositoryImpl>(std::make_shared<AlbumsApi>(client, base));
        familyAlbums = std::make_shared<FamilyAlbumsRepositoryImpl>(std::make_shared<FamiliesApi>(client, base));
        audio = std::make_shared<MemoryAudioRepositoryImpl>(std::make_shared<MemoryAudioApi>(client, base));
        // personalAlbum() picks from this media, so it has to be generated before a test makes an
        // album.
        media().generate(personalSpace(), 200, QDate::currentDate(), 1, 7);
        server->state<StandinMemoryAudioStore>();
    }

    // Each call builds new use cases over the same repositories, so several editors in one test
    // share the client and the server's data.
    MemoryEditorCubitDeps deps() {
        MemoryEditorCubitDeps d;
        d.getDetail = std::make_shared<GetMemoryDetailUsecase>(repository);
        d.create = std::make_shared<CreateMemoryUsecase>(repository);
        d.update = std::make_shared<UpdateMemoryUsecase>(repository);
        d.remove = std::make_shared<DeleteMemoryUsecase>(repository);
        d.fetchAlbums = std::make_shared<FetchAlbumsUsecase>(albums);
        d.fetchAlbumMedia = std::make_shared<FetchAlbumMediaUsecase>(albums);
        d.fetchFamilyAlbums = std::make_shared<FetchFamilyAlbumsUsecase>(familyAlbums);
        d.fetchFamilyAlbumMedia = std::make_shared<FetchFamilyAlbumMediaUsecase>(familyAlbums);
        d.getTracks = std::make_shared<GetSelectableTracksUsecase>(audio);
        return d;
    }

    // An editor started as its page starts it, once its first loads are done.
    std::unique_ptr<MemoryEditorCubit> editor(MemoryEditorArgs args) {
        auto cubit = std::make_unique<MemoryEditorCubit>(std::move(args), deps());
        // Waiting here lets a test call albumRow() right away; a test that needs a load still
        // under way builds the cubit from deps() and calls start() itself.
        await(cubit->init());
        return cubit;
    }

    // A personal album of `count` media of the space, newest first; answers its id.
    qint64 personalAlbum(const QString& name, int count) {
        StandinAlbum& album = server->state<StandinAlbumsStore>().addPersonal(accountId, name);
        const QList<qint64> ids = mediaOf(personalSpace(), count);
        // Walks backwards so that the first id is added last: ids {a, b, c} are added as c, b, a.
        for (auto it = ids.crbegin(); it != ids.crend(); ++it)
            media().addToAlbum(album.id, *it);
        return album.id;
    }
    // A family album of `count` of the family space's media.
    qint64 familyAlbum(qint64 familyId, const QString& name, int count, bool isDefault = false) {
        StandinAlbum& album = server->state<StandinAlbumsStore>().addFamily(familyId, name, isDefault);
        // The constructor generates media for the personal space only, so the family's space must
        // be filled before this call.
        const QList<qint64> ids = mediaOf(StandinMediaStore::familySpace(familyId), count);
        for (auto it = ids.crbegin(); it != ids.crend(); ++it)
            media().addToAlbum(album.id, *it);
        return album.id;
    }

    // Gives the index that openAlbumAt() takes, or -1 when the loaded list lacks the album.
    static int albumRow(const MemoryEditorCubit& cubit, qint64 albumId) {
        const QList<AlbumEntity>& list = cubit.state().albums;
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).id == albumId)
                return i;
        return -1;
    }
    // Keeps order and duplicates, so comparing two results also checks the sequence; entries must
    // not be null.
    static QList<qint64> idsOf(const MediaFileList& files) {
        QList<qint64> ids;
        for (const MediaFilePtr& file : files)
            ids.append(file->id);
        return ids;
    }
    // Serves as the key for faults and recorded requests, without the base URL: album 12 gives
    // /albums/12/media. Family albums use a different route.
    static QString mediaPath(qint64 albumId) { return QStringLiteral("/albums/%1/media").arg(albumId); }
};
