#pragma once

// A signed-in client against a fresh stand-in with the music library's server interface, repository
// and use cases over it, and helpers to give the account families and uploaded tracks.
#include "async_test.h"
#include "test_api_client.h"

#include "data/memory_audio/memory_audio_api.h"
#include "data/memory_audio/memory_audio_repository_impl.h"
#include "domain/memory_audio/memory_audio_usecases.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_media_pool.h"
#include "standin_media_store.h"
#include "standin_memory_audio.h"
#include "standin_server.h"

#include <QFile>

struct MusicStandinHarness : TestApiClient {
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<ApiHttpClient> client;
    std::shared_ptr<MemoryAudioApi> api;
    std::shared_ptr<MemoryAudioRepositoryImpl> repository;
    qint64 accountId = 0;

    MusicStandinHarness() {
        registerAllStandinRoutes(*server);
        if (!server->start(0))
            qFatal("stand-in did not start");
        auto& auth = server->state<StandinAuthStore>();
        StandinAccount& me = auth.addAccount(QStringLiteral("lark"), QStringLiteral("lark@quillane.test"),
                                             QStringLiteral("correct horse battery"));
        accountId = me.id;
        await(tokens->setAuthToken(auth.issueToken(me.id)));
        const QUrl base = server->baseUrl();
        client = makeClient(base, InterceptorLogger([](QtMsgType, const QString&) {}));
        api = std::make_shared<MemoryAudioApi>(client, base.toString());
        repository = std::make_shared<MemoryAudioRepositoryImpl>(api);
    }

    StandinMemoryAudioStore& audio() { return server->state<StandinMemoryAudioStore>(); }
    qint64 personalSpace() { return server->state<StandinMediaStore>().personalSpace(accountId); }

    // The account joins a family with a role ("owner", "editor", "member_view").
    qint64 joinFamily(qint64 familyId, const QString& role) {
        auto& families = server->state<StandinFamiliesStore>();
        StandinFamily* family = families.byId(familyId);
        if (!family)
            family = &families.addFamily(QStringLiteral("Family %1").arg(familyId), 0, familyId);
        families.addMember(*family, accountId, role);
        return StandinMediaStore::familySpace(familyId);
    }

    // A track uploaded into a space earlier, with the bytes of one of the pool's tones.
    qint64 addUploaded(qint64 space, const QString& title, int tone = 0, qint64 id = 0) {
        StandinAudioTrack t;
        t.id = id ? id : audio().nextId++;
        t.title = title;
        t.userUploaded = true;
        t.space = space;
        t.poolTone = tone;
        t.durationSec = StandinMediaPool::toneDurationSec(tone);
        audio().uploaded.append(t);
        return t.id;
    }

    // The address the stand-in streams a track from.
    QUrl streamUrl(qint64 trackId) const {
        return QUrl(server->baseUrl().toString() + QStringLiteral("/memory-audio/stream/") + QString::number(trackId));
    }
};
