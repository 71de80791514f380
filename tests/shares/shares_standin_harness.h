#pragma once

// A signed-in client against a fresh stand-in with the links' server interface, repository and use
// cases over it, the request log it wrote, and helpers to give the account albums, media, memories
// and families.
#include "async_test.h"
#include "test_api_client.h"

#include "data/shares/shares_api.h"
#include "data/shares/shares_repository_impl.h"
#include "domain/shares/shares_usecases.h"
#include "standin_albums.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_media_store.h"
#include "standin_memories.h"
#include "standin_server.h"
#include "standin_shares.h"

#include <QDate>
#include <QStringList>

struct SharesStandinHarness : TestApiClient {
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<QStringList> requestLog = std::make_shared<QStringList>();
    std::shared_ptr<ApiHttpClient> client;
    std::shared_ptr<SharesApi> api;
    std::shared_ptr<SharesRepositoryImpl> repository;
    qint64 accountId = 0;

    SharesStandinHarness() {
        registerAllStandinRoutes(*server);
        if (!server->start(0))
            qFatal("stand-in did not start");
        auto& auth = server->state<StandinAuthStore>();
        StandinAccount& me = auth.addAccount(QStringLiteral("lior"), QStringLiteral("lior@quillane.test"),
                                             QStringLiteral("correct horse battery"));
        accountId = me.id;
        await(tokens->setAuthToken(auth.issueToken(me.id)));
        const QUrl base = server->baseUrl();
        auto log = requestLog;
        client = makeClient(base, InterceptorLogger([log](QtMsgType, const QString& line) { log->append(line); }));
        api = std::make_shared<SharesApi>(client, base.toString());
        repository = std::make_shared<SharesRepositoryImpl>(api);
        media().generate(personalSpace(), 12, QDate::currentDate(), 1, 3);
    }

    StandinMediaStore& media() { return server->state<StandinMediaStore>(); }
    StandinSharesStore& shares() { return server->state<StandinSharesStore>(); }
    qint64 personalSpace() { return media().personalSpace(accountId); }

    // The ids of a space's media, newest first.
    QList<qint64> mediaOf(qint64 space, int count) {
        QList<qint64> ids;
        for (const StandinMediaRecord& r : media().space(space))
            if (ids.size() < count && !r.trashed())
                ids.append(r.id);
        return ids;
    }
    qint64 addAlbum(const QString& name, std::optional<qint64> familyId = std::nullopt) {
        auto& albums = server->state<StandinAlbumsStore>();
        StandinAlbum& album = familyId ? albums.addFamily(*familyId, name) : albums.addPersonal(accountId, name);
        for (const qint64 id : mediaOf(album.space(media()), 3))
            media().addToAlbum(album.id, id);
        return album.id;
    }
    qint64 addMemory(qint64 space, StandinMemory memory, int files = 3) {
        if (files > 0 && memory.fileIds.isEmpty())
            memory.fileIds = mediaOf(space, files);
        return server->state<StandinMemoriesStore>().add(space, std::move(memory));
    }
    // The account joins a family with a role ("owner", "editor", "member_view"); the family holds media.
    qint64 joinFamily(qint64 familyId, const QString& role) {
        auto& families = server->state<StandinFamiliesStore>();
        StandinFamily* family = families.byId(familyId);
        if (!family)
            family = &families.addFamily(QStringLiteral("Family %1").arg(familyId), 0, familyId);
        families.addMember(*family, accountId, role);
        media().generate(StandinMediaStore::familySpace(familyId), 6, QDate::currentDate(), 1, quint32(familyId));
        return StandinMediaStore::familySpace(familyId);
    }
    QList<StandinRequest> requests(const QByteArray& method, const QString& path = QStringLiteral("/shares")) {
        QList<StandinRequest> out;
        for (const StandinRequest& r : server->requestsTo(path))
            if (r.method == method)
                out.append(r);
        return out;
    }
};
