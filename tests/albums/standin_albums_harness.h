/*
 * Builds a signed-in albums and families client against a freshly started local server, ready once
 * the constructor returns. The constructor seeds one account, gives its token to the client and
 * fills the global service locator with entries that use this client. Tests then seed data through
 * the helpers, which write straight into the server's stores, and read it back through whatever
 * they take from the locator. The destructor empties the locator, so two of these must not be
 * alive at once.
 */
#pragma once

#include "async_test.h"
#include "fakes.h"
#include "test_api_client.h"

#include "core/di/service_locator.h"
#include "core/network/http_client_factory.h"
#include "core/services/app_logger.h"
#include "core/services/appearance_config_service.h"
#include "core/services/local_storage_service.h"
#include "core/services/session_expiry_notifier.h"
#include "data/albums/albums_api.h"
#include "data/albums/albums_registrations.h"
#include "data/families/families_api.h"
#include "data/families/families_registrations.h"
#include "domain/families/family_roles_cache.h"
#include "presentation/albums/albums_ui_registrations.h"
#include "standin_albums.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_server.h"

#include <QtTest>

// A signed-in client against a fresh stand-in, with the album and family rows of the service locator
// pointing at it.
struct StandinAlbumsHarness : TestApiClient {
    // Declared before the client, so the client is destroyed first and the server outlives it.
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<ApiHttpClient> client;
    qint64 accountId = 0;

    StandinAlbumsHarness() {
        registerAllStandinRoutes(*server);
        registerStandinAlbumFamilyRoutes(*server);
        // Port 0 lets the system choose a free port, so the base URL can be read only after the
        // start.
        if (!server->start(0))
            qFatal("stand-in did not start");
        auto& auth = server->state<StandinAuthStore>();
        StandinAccount& me = auth.addAccount(QStringLiteral("ana"), QStringLiteral("ana@example.com"),
                                             QStringLiteral("correct horse"));
        accountId = me.id;
        await(tokens->setAuthToken(auth.issueToken(me.id)));

        const QUrl base = server->baseUrl();
        client = makeClient(base, InterceptorLogger([](QtMsgType, const QString&) {}));

        // The locator is global: entries left from an earlier test would still point at that
        // test's server.
        sl().reset();
        sl().registerSingleton<IHttpClient>(client);
        sl().registerSingleton<IAppLogger>(logger);
        const QString baseUrl = base.toString();
        sl().registerLazySingleton<AlbumsApi>(
            [c = client, baseUrl](ServiceLocator&) { return std::make_shared<AlbumsApi>(c, baseUrl); });
        sl().registerLazySingleton<FamiliesApi>(
            [c = client, baseUrl](ServiceLocator&) { return std::make_shared<FamiliesApi>(c, baseUrl); });
        registerFamiliesRepositories(sl());
        registerFamiliesUsecases(sl());
        registerAlbumsRepositories(sl());
        registerAlbumsUsecases(sl());
        registerAlbumsBlocs(sl());
        // The usecase is resolved inside the factory, when the cache is created, not at
        // registration.
        sl().registerLazySingleton<FamilyRolesCache>([](ServiceLocator& s) {
            return std::make_shared<FamilyRolesCache>(s.get<FetchFamilyRolesUsecase>());
        });
    }
    // Runs before the members are destroyed, so the locator lets go of its entries while the
    // server still exists.
    ~StandinAlbumsHarness() { sl().reset(); }

    StandinAlbumsStore& albums() { return server->state<StandinAlbumsStore>(); }
    void addFamily(qint64 id, const QString& name, const QString& role,
                   const QString& status = QStringLiteral("active"), qint64 used = 0, qint64 quota = 0) {
        // The family goes into two stores under one id: this one carries status, used and quota,
        // the families store below the membership.
        albums().families.append(standinAlbumFamily(id, name, role, status, used, quota));
        // The stand-in lets only members reach a family's albums and media.
        auto& families = server->state<StandinFamiliesStore>();
        // A family already known there is reused and only gains the member; a new one gets the
        // account as owner for "owner", otherwise owner 0.
        StandinFamily* family = families.byId(id);
        if (!family)
            family = &families.addFamily(name, role == QStringLiteral("owner") ? accountId : 0, id);
        families.addMember(*family, accountId, role);
    }
    // The roles catalog stays unloaded: the built-in default answers.
    void failRoles() { server->setFault(QStringLiteral("/families/roles"), StandinFault{.status = 503}); }
};
