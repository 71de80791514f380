/*
 * Builds a ready scene for public link tests: a started server, a signed-in account, a generated
 * library and two links, with client, API, repository and use case stacked on one another. The
 * constructor does all of it, so a test creates the struct and awaits a call on the repository or
 * the use case. A request runs from there down through the client to the server, and the client's
 * log lines land in requestLog. The server's stores are shared state that tests read and change
 * directly between calls.
 */
#pragma once

// The public link client as the App wires it (the public HTTP client, no session) against a fresh
// stand-in, with an account signed in on the authenticated side, its albums and links, and the
// request log the public client wrote.
#include "async_test.h"
#include "test_api_client.h"

#include "data/public_share/public_share_api.h"
#include "data/public_share/public_share_repository_impl.h"
#include "domain/public_share/public_share_usecases.h"
#include "standin_albums.h"
#include "standin_auth.h"
#include "standin_media_store.h"
#include "standin_server.h"
#include "standin_shares.h"

#include <QDate>
#include <QStringList>

struct PublicShareStandinHarness : TestApiClient {
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<QStringList> requestLog = std::make_shared<QStringList>();
    std::shared_ptr<PublicHttpClient> client;
    std::shared_ptr<PublicShareApi> api;
    std::shared_ptr<PublicShareRepositoryImpl> repository;
    std::shared_ptr<GetPublicShareUsecase> usecase;
    qint64 accountId = 0;
    qint64 albumId = 0;
    QString protectedLink; // the album, behind kPassword
    QString openLink;      // one photo, no password

    inline static const QString kPassword = QStringLiteral("sea view ");

    PublicShareStandinHarness() {
        registerAllStandinRoutes(*server);
        if (!server->start(0))
            qFatal("stand-in did not start");
        auto& auth = server->state<StandinAuthStore>();
        StandinAccount& me = auth.addAccount(QStringLiteral("noa"), QStringLiteral("noa@quillane.test"),
                                             QStringLiteral("correct horse battery"));
        accountId = me.id;
        // The session token is stored although the public client is built without any token
        // source, so a test can show that public requests go out without it.
        await(tokens->setAuthToken(auth.issueToken(me.id)));
        // Read after start(), since the client and the API are both bound to the address the
        // running server reports.
        const QUrl base = server->baseUrl();
        // The logger holds its own reference to the list and no pointer to the harness, so a line
        // logged late still has a place to go.
        auto log = requestLog;
        HttpClientOptions options;
        options.baseAddress = [base] { return base; };
        client = HttpClientFactory::createPublicClient(
            std::make_shared<AcceptLanguageInterceptor>(appearance),
            InterceptorLogger([log](QtMsgType, const QString& line) { log->append(line); }), options);
        api = std::make_shared<PublicShareApi>(client, base.toString());
        repository = std::make_shared<PublicShareRepositoryImpl>(api);
        usecase = std::make_shared<GetPublicShareUsecase>(repository);

        auto& media = server->state<StandinMediaStore>();
        const qint64 space = media.personalSpace(accountId);
        media.generate(space, 40, QDate::currentDate(), 1, 7);
        StandinAlbum& album = server->state<StandinAlbumsStore>().addPersonal(accountId, QStringLiteral("Harbour"));
        albumId = album.id;
        int photos = 0, videos = 0;
        qint64 photo = 0;
        for (const StandinMediaRecord& r : media.space(space)) {
            if (r.trashed() || r.hidden || r.archived)
                continue;
            // Each counter moves for its own kind alone, so the album takes at most four photos
            // and two videos; tests count on these six items.
            if (r.video ? videos++ < 2 : photos++ < 4)
                media.addToAlbum(album.id, r.id);
            // The first usable photo becomes the open link's target; 0 means none found yet.
            if (!r.video && !photo)
                photo = r.id;
        }
        protectedLink = addLink(QStringLiteral("album"), albumId, kPassword).publicId;
        openLink = addLink(QStringLiteral("file"), photo).publicId;
    }

    StandinSharesStore& shares() { return server->state<StandinSharesStore>(); }
    // Returns the stored share itself, so a caller can still change it, for example its expiry.
    StandinShare& addLink(const QString& type, qint64 targetId, const QString& password = {},
                          const QString& publicId = {}) {
        StandinShare share;
        share.space = server->state<StandinMediaStore>().personalSpace(accountId);
        share.ownerId = accountId;
        share.targetType = type;
        share.targetId = targetId;
        share.password = password;
        share.publicId = publicId;
        return shares().add(share);
    }
    QString pathOf(const QString& publicId) const { return QStringLiteral("/public/share/") + publicId; }
    // A scripted answer of the link's address.
    void answer(const QString& publicId, int status, const QByteArray& body = {}, int times = -1) {
        StandinFault fault;
        fault.status = status;
        fault.body = body;
        fault.times = times;
        server->setFault(pathOf(publicId), fault);
    }
};
