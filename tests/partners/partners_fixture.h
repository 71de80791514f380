#pragma once

// A fresh stand-in with two accounts, "ana" (her personal library: 200 photos, seven a day, the
// albums "Trip" with her three newest photos and "Home") and "bo" (none), and the client's partner, album and gallery data
// layers over the real HTTP client, signed in as either of them.
#include "async_test.h"
#include "test_api_client.h"

#include "data/albums/albums_api.h"
#include "data/albums/albums_repository_impl.h"
#include "data/global_gallery/gallery_api.h"
#include "data/global_gallery/global_gallery_repository_impl.h"
#include "data/partners/partners_api.h"
#include "data/partners/partners_repository_impl.h"
#include "domain/albums/albums_usecases.h"
#include "domain/global_gallery/global_gallery_usecases.h"
#include "domain/partners/partners_usecases.h"
#include "standin_albums.h"
#include "standin_auth.h"
#include "standin_media_store.h"
#include "standin_partners.h"
#include "standin_server.h"

#include <QJsonArray>
#include <QJsonDocument>

struct PartnersFixture : TestApiClient {
    static constexpr int kAnaPhotos = 200;

    // Declared before the client and the repositories, so it is destroyed after them.
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<ApiHttpClient> client;
    std::shared_ptr<PartnersApi> partnersApi;
    std::shared_ptr<IPartnersRepository> partners;
    std::shared_ptr<IAlbumsRepository> albums;
    std::shared_ptr<IGlobalGalleryRepository> gallery;
    qint64 anaId = 0;
    qint64 boId = 0;
    qint64 tripId = 0;
    qint64 homeId = 0;

    PartnersFixture() {
        registerAllStandinRoutes(*server);
        if (!server->start(0))
            qFatal("stand-in did not start");
        auto& auth = server->state<StandinAuthStore>();
        anaId = auth.addAccount(QStringLiteral("ana"), QStringLiteral("ana@example.com"), QStringLiteral("pw one")).id;
        boId = auth.addAccount(QStringLiteral("bo"), QStringLiteral("bo@example.com"), QStringLiteral("pw two")).id;
        auto& media = server->state<StandinMediaStore>();
        const qint64 space = media.personalSpace(anaId);
        // Seven photos a day: a page of 60 ends inside a day.
        for (int i = 0; i < kAnaPhotos; ++i) {
            StandinMediaRecord r;
            // Each photo is a minute older than the one before it, and the date steps back after
            // every seventh. Photo 0 is 30 June 20:00, photo 7 is 29 June 19:53, and photo 199 is
            // 2 June 16:41, so the minutes never cross midnight and insertion order is newest
            // first.
            r.shotAtSecs = QDateTime(QDate(2024, 6, 30).addDays(-(i / 7)), QTime(20, 0).addSecs(-i * 60), Qt::UTC)
                               .toSecsSinceEpoch();
            media.addMedia(space, r);
        }
        auto& albumStore = server->state<StandinAlbumsStore>();
        tripId = albumStore.addPersonal(anaId, QStringLiteral("Trip")).id;
        homeId = albumStore.addPersonal(anaId, QStringLiteral("Home")).id;
        // Looks the photos up through anaMedia(), so anaId and the photos must already be in
        // place.
        for (int k = 0; k < 3; ++k)
            media.addToAlbum(tripId, anaMedia(k));
        const QString base = server->baseUrl().toString();
        client = makeClient(server->baseUrl());
        partnersApi = std::make_shared<PartnersApi>(client, base);
        partners = std::make_shared<PartnersRepositoryImpl>(partnersApi);
        albums = std::make_shared<AlbumsRepositoryImpl>(std::make_shared<AlbumsApi>(client, base));
        gallery = std::make_shared<GlobalGalleryRepositoryImpl>(std::make_shared<GalleryApi>(client, base), nullptr);
        signInAs(anaId);
    }

    void signInAs(qint64 accountId) {
        await(tokens->setAuthToken(server->state<StandinAuthStore>().issueToken(accountId)));
    }
    StandinPartnersStore& relations() { return server->state<StandinPartnersStore>(); }
    // Ana's k-th photo, newest first.
    qint64 anaMedia(int k) {
        // k must stay between 0 and kAnaPhotos - 1, as there is no fallback for a missing photo.
        auto& media = server->state<StandinMediaStore>();
        return media.space(media.personalSpace(anaId)).at(k).id;
    }

    // The partner requests since the last clearRequests(): "POST /partners/4/albums" and so on.
    QStringList partnerRequests() const {
        QStringList out;
        for (const StandinRequest& r : server->requests())
            if (r.path.startsWith(QLatin1String("/partners")))
                out.append(QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path);
        return out;
    }
    QJsonObject lastBodyTo(const QString& path) const {
        // Matches on the path alone, so when a POST and a DELETE share a path, the later one wins.
        // No request, or a body that is not a JSON object, gives an empty object.
        const QList<StandinRequest> requests = server->requestsTo(path);
        return requests.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(requests.last().body).object();
    }

    template <typename U> std::shared_ptr<U> partnersUsecase() { return std::make_shared<U>(partners); }
};
