/*
 * Builds a signed-in client and server pair for one test. The constructor starts the server, seeds
 * account, family, media and albums straight into its stores, then resets the service locator and
 * points it at a client for that server. Tests drive use cases through run(), which resolves them
 * from the locator, or read raw answers through get() and the helpers built on it. The stores can
 * also be reached directly, to arrange or inspect state without sending a request. Because the
 * locator is shared, only one harness should live at a time.
 */
#pragma once

#include "async_test.h"
#include "fakes.h"
#include "test_api_client.h"

#include "core/di/service_locator.h"
#include "core/error/make_request.h"
#include "data/media/media_api.h"
#include "data/media/media_registrations.h"
#include "domain/media/get_media_exif_usecase.h"
#include "domain/media/media_usecases.h"
#include "standin_albums.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_media_ops.h"
#include "standin_server.h"
#include "standin_sync.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

// A signed-in client against a fresh stand-in with a small library: six personal photos (ids
// 101-106, one a day back from 2024-05-10, two personal albums A and B holding 101-103), four in family 7
// (ids 201-204, owned by the caller, album F holding 201), with the media rows of the locator on it.
struct MediaOpsHarness : TestApiClient {
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<ApiHttpClient> client;
    qint64 accountId = 0;
    qint64 albumA = 0;
    qint64 albumB = 0;
    qint64 albumF = 0;

    // Counts back from noon UTC, so day(0) is 2024-05-10 12:00 and day(5) is 2024-05-05 12:00.
    static qint64 day(int daysBack) {
        return QDateTime(QDate(2024, 5, 10).addDays(-daysBack), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
    }

    MediaOpsHarness() {
        registerAllStandinRoutes(*server);
        if (!server->start(0))
            qFatal("stand-in did not start");
        auto& auth = server->state<StandinAuthStore>();
        StandinAccount& me = auth.addAccount(QStringLiteral("ana"), QStringLiteral("ana@example.com"),
                                             QStringLiteral("correct horse"));
        accountId = me.id;
        await(tokens->setAuthToken(auth.issueToken(me.id)));

        auto& families = server->state<StandinFamiliesStore>();
        families.addFamily(QStringLiteral("Clan"), accountId, 7);
        auto& store = media();
        const qint64 personal = store.personalSpace(accountId);
        // Ids rise as shot times fall: 101 gets day(0) and 106 gets day(5), so a newest-first
        // listing comes out in ascending id order.
        for (int i = 0; i < 6; ++i)
            store.addMedia(personal, record(101 + i, day(i)));
        for (int i = 0; i < 4; ++i)
            store.addMedia(StandinMediaStore::familySpace(7), record(201 + i, day(i)));
        auto& albums = server->state<StandinAlbumsStore>();
        albumA = albums.addPersonal(accountId, QStringLiteral("A")).id;
        albumB = albums.addPersonal(accountId, QStringLiteral("B")).id;
        albumF = albums.addFamily(7, QStringLiteral("F")).id;
        // Only A is filled here. B stays empty, so a move into it can be checked by the album's
        // whole content.
        for (const qint64 id : {101, 102, 103})
            store.addToAlbum(albumA, id);
        store.addToAlbum(albumF, 201);

        const QUrl base = server->baseUrl();
        client = makeClient(base, InterceptorLogger([](QtMsgType, const QString&) {}));
        sl().reset();
        sl().registerSingleton<IHttpClient>(client);
        const QString baseUrl = base.toString();
        // The factory holds its own copies of the client and the URL, because it runs after the
        // constructor's locals are gone.
        sl().registerLazySingleton<MediaApi>(
            [c = client, baseUrl](ServiceLocator&) { return std::make_shared<MediaApi>(c, baseUrl); });
        registerMediaRepositories(sl());
        registerMediaUsecases(sl());
        // Empties the request record, so a test counts only what it sends itself.
        server->clearRequests();
    }
    // Runs before the members are destroyed, so the locator lets go of the client while the server
    // still exists.
    ~MediaOpsHarness() { sl().reset(); }

    // The fixed size matters to the quota tests: the four family records add up to 4000 bytes.
    static StandinMediaRecord record(qint64 id, qint64 shotAt) {
        StandinMediaRecord r;
        r.id = id;
        r.shotAtSecs = shotAt;
        r.sizeBytes = 1000;
        return r;
    }
    StandinMediaStore& media() { return server->state<StandinMediaStore>(); }
    qint64 personalSpace() { return media().personalSpace(accountId); }

    template <typename U, typename P> auto run(P params) {
        // Held in a local until the await ends, so the use case outlives the task it started.
        auto usecase = sl().get<U>();
        auto task = (*usecase)(std::move(params));
        return await(std::move(task));
    }

    // One raw JSON answer of the stand-in, as the signed-in caller.
    QJsonObject get(const QByteArray& method, const QString& path, const QJsonObject& body = {},
                    const QUrlQuery& query = {}) {
        HttpRequest request = HttpRequest::to(method.constData(), server->baseUrl().toString() + path);
        if (method != "GET")
            request.json = body;
        request.query = query;
        auto task = client->send(std::move(request));
        // The status is not looked at. A body that is no JSON object becomes an empty one, and the
        // totals below then read as 0.
        const HttpResponse response = await(std::move(task));
        return QJsonDocument::fromJson(response.body).object();
    }
    // The ids the gallery list shows for a filter.
    QList<qint64> listed(QJsonObject filter = {}) {
        filter.insert(QStringLiteral("per_page"), 1000);
        QList<qint64> ids;
        const QJsonObject answer = get("POST", QStringLiteral("/gallery/list"), filter);
        collectIds(answer, ids);
        return ids;
    }
    // Searches nested arrays and objects in order. An object with "file_hash" counts as one medium
    // and is not searched further. Ids are appended, so pass an empty list for a fresh result.
    static void collectIds(const QJsonValue& value, QList<qint64>& ids) {
        if (value.isArray()) {
            for (const QJsonValue& v : value.toArray())
                collectIds(v, ids);
        } else if (value.isObject()) {
            const QJsonObject o = value.toObject();
            if (o.contains(QStringLiteral("file_hash")))
                ids.append(o.value(QStringLiteral("id")).toInteger());
            else
                for (const QJsonValue& v : o)
                    collectIds(v, ids);
        }
    }
    qint64 statisticsTotal() {
        return get("POST", QStringLiteral("/gallery/statistics"))
            .value(QStringLiteral("total_files"))
            .toInteger();
    }
    qint64 timelineTotal() {
        const QJsonObject t = get("POST", QStringLiteral("/gallery/timeline"));
        return t.value(QStringLiteral("totals")).toObject().value(QStringLiteral("total_files")).toInteger();
    }
};
