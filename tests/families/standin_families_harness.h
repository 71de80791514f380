#pragma once

#include "async_test.h"
#include "test_api_client.h"

#include "core/di/service_locator.h"
#include "data/families/families_api.h"
#include "data/families/families_registrations.h"
#include "data/families/families_repository_impl.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_server.h"

#include <QJsonDocument>

// A client signed in as "ana" against a fresh stand-in, with the families rows of the service locator
// pointing at it. Other accounts can be added and signed in as.
struct StandinFamiliesHarness : TestApiClient {
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<ApiHttpClient> client;
    std::shared_ptr<FamiliesRepositoryImpl> repository;
    qint64 anaId = 0;

    // requestLog receives the request log's lines (by default they go nowhere).
    explicit StandinFamiliesHarness(HttpLogInterceptor::Sink requestLog = [](QtMsgType, const QString&) {}) {
        registerAllStandinRoutes(*server);
        if (!server->start(0))
            qFatal("stand-in did not start");
        anaId = addAccount(QStringLiteral("ana"));
        signInAs(anaId);
        client = makeClient(server->baseUrl(), InterceptorLogger(std::move(requestLog)));
        const QString baseUrl = server->baseUrl().toString();
        auto api = std::make_shared<FamiliesApi>(client, baseUrl);
        repository = std::make_shared<FamiliesRepositoryImpl>(api, logger);
        sl().reset();
        sl().registerSingleton<IHttpClient>(client);
        sl().registerSingleton<IAppLogger>(logger);
        sl().registerSingleton<FamiliesApi>(api);
        registerFamiliesRepositories(sl());
        registerFamiliesUsecases(sl());
    }
    ~StandinFamiliesHarness() { sl().reset(); }

    StandinFamiliesStore& families() { return server->state<StandinFamiliesStore>(); }
    qint64 addAccount(const QString& name) {
        return server->state<StandinAuthStore>()
            .addAccount(name, name + QStringLiteral("@example.com"), QStringLiteral("correct horse"))
            .id;
    }
    void signInAs(qint64 accountId) {
        auto& auth = server->state<StandinAuthStore>();
        await(tokens->setAuthToken(auth.issueToken(accountId)));
    }
    // The next answer of a path (and method) is this JSON with status 200.
    void script(const QString& path, const QByteArray& method, const QJsonObject& body) {
        server->setFault(path, StandinFault{.status = 200,
                                            .body = QJsonDocument(body).toJson(QJsonDocument::Compact),
                                            .times = 1,
                                            .method = method});
    }
};
