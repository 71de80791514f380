#pragma once

// A signed-in client against a fresh stand-in, with the places feature's rows of the locator on it:
// the personal space and family 7 (the caller owns it) start without media; the tests place them.
#include "async_test.h"
#include "fakes.h"
#include "test_api_client.h"

#include "core/di/service_locator.h"
#include "data/geo/geo_api.h"
#include "data/geo/geo_registrations.h"
#include "data/geo/geo_repository_impl.h"
#include "domain/geo/geo_usecases.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_media_store.h"
#include "standin_server.h"

#include <QUrlQuery>
#include <QtTest>

struct GeoFixture : TestApiClient {
    static constexpr qint64 kFamily = 7;
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<ApiHttpClient> client;
    qint64 accountId = 0;
    qint64 nextShot = 1'700'000'000;

    GeoFixture() {
        registerAllStandinRoutes(*server);
        if (!server->start(0))
            qFatal("stand-in did not start");
        auto& auth = server->state<StandinAuthStore>();
        StandinAccount& me = auth.addAccount(QStringLiteral("ana"), QStringLiteral("ana@example.com"),
                                             QStringLiteral("correct horse"));
        accountId = me.id;
        await(tokens->setAuthToken(auth.issueToken(me.id)));
        server->state<StandinFamiliesStore>().addFamily(QStringLiteral("Clan"), accountId, kFamily);
        client = makeClient(server->baseUrl(), InterceptorLogger([](QtMsgType, const QString&) {}));
        sl().reset();
        sl().registerSingleton<IHttpClient>(client);
        sl().registerSingleton<GeoApi>(std::make_shared<GeoApi>(client, server->baseUrl().toString()));
        sl().registerLazySingleton<IGeoRepository>(
            [](ServiceLocator& s) { return std::make_shared<GeoRepositoryImpl>(s.get<GeoApi>()); });
        registerGeoUsecases(sl());
    }
    ~GeoFixture() { sl().reset(); }

    StandinMediaStore& media() { return server->state<StandinMediaStore>(); }
    qint64 personal() { return media().personalSpace(accountId); }
    std::shared_ptr<IGeoRepository> repository() { return sl().get<IGeoRepository>(); }

    // `count` photos around (lat, lon), each newer than the ones placed before; their ids.
    QList<qint64> place(qint64 space, int count, double lat, double lon, double spread = 0.002) {
        QList<qint64> ids;
        for (int i = 0; i < count; ++i) {
            StandinMediaRecord r;
            r.shotAtSecs = nextShot++;
            r.width = 4000;
            r.height = 3000;
            r.pool = quint8(i % 24);
            r.latitude = float(lat + spread * ((i % 7) - 3) / 3.0);
            r.longitude = float(lon + spread * ((i % 5) - 2) / 2.0);
            ids.append(media().addMedia(space, r));
        }
        return ids;
    }

    QList<StandinRequest> requestsTo(const QString& path) const { return server->requestsTo(path); }
    // A query value as the stand-in received it, encoded.
    static QString rawQuery(const StandinRequest& r) { return r.query.toString(QUrl::FullyEncoded); }
    static QString value(const StandinRequest& r, const QString& key) {
        return r.query.queryItemValue(key, QUrl::FullyDecoded);
    }
    // Answers a path with this body (and status) from now on, or the next `times` requests.
    void answer(const QString& path, const QByteArray& body, int status = 200, int times = -1) {
        server->setFault(path, StandinFault{.status = status, .body = body, .times = times});
    }
};
