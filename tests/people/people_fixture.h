#pragma once

// A signed-in client against a fresh stand-in with the people module: a few people in the personal
// space (named, unnamed, hidden) and in family 7 (which the caller owns), and the people rows of the
// client wired to it.
#include "async_test.h"
#include "fakes.h"
#include "test_api_client.h"

#include "core/di/service_locator.h"
#include "data/people/people_api.h"
#include "data/people/people_repository_impl.h"
#include "domain/people/people_usecases.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_media_store.h"
#include "standin_people.h"
#include "standin_server.h"

#include <QJsonDocument>
#include <QtTest>

struct PeopleFixture : TestApiClient {
    static constexpr qint64 kFamily = 7;

    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<ApiHttpClient> client;
    std::shared_ptr<IPeopleRepository> repository;
    qint64 accountId = 0;
    // Personal: Anna (5 faces), an unnamed person (3), bob (4); hidden: Hal (2), an unnamed one (1).
    QList<qint64> personal;
    QList<qint64> hidden;
    // Family 7: Kim (6), and Lou (2, hidden).
    QList<qint64> family;

    PeopleFixture() {
        registerAllStandinRoutes(*server);
        if (!server->start(0))
            qFatal("stand-in did not start");
        auto& auth = server->state<StandinAuthStore>();
        StandinAccount& me = auth.addAccount(QStringLiteral("ana"), QStringLiteral("ana@example.com"),
                                             QStringLiteral("correct horse"));
        accountId = me.id;
        await(tokens->setAuthToken(auth.issueToken(me.id)));
        server->state<StandinFamiliesStore>().addFamily(QStringLiteral("Clan"), accountId, kFamily);
        const qint64 space = media().personalSpace(accountId);
        const QList<qint64> mine = standinAddPeople(*server, space,
                                                    {{QStringLiteral("Anna"), 5},
                                                     {QString(), 3},
                                                     {QStringLiteral("bob"), 4},
                                                     {QStringLiteral("Hal"), 2, true},
                                                     {QString(), 1, true}});
        personal = mine.mid(0, 3);
        hidden = mine.mid(3);
        family = standinAddPeople(*server, StandinMediaStore::familySpace(kFamily),
                                  {{QStringLiteral("Kim"), 6}, {QStringLiteral("Lou"), 2, true}});

        client = makeClient(server->baseUrl(), InterceptorLogger([](QtMsgType, const QString&) {}));
        sl().reset();
        sl().registerSingleton<IHttpClient>(client);
        repository = std::make_shared<PeopleRepositoryImpl>(
            std::make_shared<PeopleApi>(client, server->baseUrl().toString()));
        server->clearRequests();
    }
    ~PeopleFixture() { sl().reset(); }

    template <typename U> std::shared_ptr<U> usecase() { return std::make_shared<U>(repository); }
    StandinMediaStore& media() { return server->state<StandinMediaStore>(); }
    StandinPeopleStore& people() { return server->state<StandinPeopleStore>(); }
    // Answers a route with this body (status 200) from now on.
    void answer(const QString& path, const QByteArray& body) {
        server->setFault(path, StandinFault{.status = 200, .body = body});
    }
    QList<StandinRequest> changes() const {
        QList<StandinRequest> posts;
        for (const StandinRequest& r : server->requests())
            if (r.method == "POST")
                posts.append(r);
        return posts;
    }
};
