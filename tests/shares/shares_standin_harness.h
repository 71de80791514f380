#pragma once

// A signed-in client against a fresh stand-in with the links' server interface, repository and use
// cases over it, the request log it wrote, and helpers to give the account albums, media, memories
// and families (the memories' harness holds the account, its families and memories).
#include "../memories/memories_standin_harness.h"

#include "data/shares/shares_api.h"
#include "data/shares/shares_repository_impl.h"
#include "domain/shares/shares_usecases.h"
#include "standin_albums.h"
#include "standin_shares.h"

#include <QStringList>

struct SharesStandinHarness : MemoriesStandinHarness {
    std::shared_ptr<QStringList> requestLog = std::make_shared<QStringList>();
    std::shared_ptr<ApiHttpClient> loggedClient;
    std::shared_ptr<SharesApi> sharesApi;
    std::shared_ptr<SharesRepositoryImpl> sharesRepository;

    SharesStandinHarness() {
        const QUrl base = server->baseUrl();
        auto log = requestLog;
        loggedClient = makeClient(base, InterceptorLogger([log](QtMsgType, const QString& line) { log->append(line); }));
        sharesApi = std::make_shared<SharesApi>(loggedClient, base.toString());
        sharesRepository = std::make_shared<SharesRepositoryImpl>(sharesApi);
        media().generate(personalSpace(), 12, QDate::currentDate(), 1, 3);
    }

    StandinSharesStore& shares() { return server->state<StandinSharesStore>(); }

    qint64 addAlbum(const QString& name, std::optional<qint64> familyId = std::nullopt) {
        auto& albums = server->state<StandinAlbumsStore>();
        StandinAlbum& album = familyId ? albums.addFamily(*familyId, name) : albums.addPersonal(accountId, name);
        for (const qint64 id : mediaOf(album.space(media()), 3))
            media().addToAlbum(album.id, id);
        return album.id;
    }
    QList<StandinRequest> requests(const QByteArray& method, const QString& path = QStringLiteral("/shares")) {
        QList<StandinRequest> out;
        for (const StandinRequest& r : server->requestsTo(path))
            if (r.method == method)
                out.append(r);
        return out;
    }
};
