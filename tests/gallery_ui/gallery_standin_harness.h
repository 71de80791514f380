#pragma once

#include "core/network/http_client.h"
#include "core/network/network_http_client.h"
#include "data/global_gallery/gallery_api.h"
#include "data/global_gallery/global_gallery_repository_impl.h"
#include "presentation/global_gallery/global_gallery_bloc.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_gallery.h"
#include "standin_server.h"

#include <memory>

// Sends every request with the bearer token of one stand-in account.
class TokenHttpClient : public IHttpClient {
public:
    TokenHttpClient(std::shared_ptr<IHttpClient> inner, QString token)
        : m_inner(std::move(inner))
        , m_token(std::move(token)) {}
    QCoro::Task<HttpResponse> send(HttpRequest request) override {
        request.headers.append(
            {QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + m_token.toUtf8()});
        // The header has to be appended before this line, since the request is moved into the
        // inner client here.
        return m_inner->send(std::move(request));
    }

private:
    std::shared_ptr<IHttpClient> m_inner;
    QString m_token;
};

// The stand-in with its gallery and a signed-in client, wired up to the gallery's use cases.
struct GalleryStandinHarness {
    // Declared first, so it is destroyed last: the client, API and repository that talk to the
    // server are released before it.
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<IHttpClient> client;
    std::shared_ptr<GalleryApi> api;
    std::shared_ptr<GlobalGalleryRepositoryImpl> repository;

    GalleryStandinHarness() {
        registerAllStandinRoutes(*server);
        server->start(0);
        auto& auth = server->state<StandinAuthStore>();
        StandinAccount& account =
            auth.addAccount(QStringLiteral("gallery"), QStringLiteral("gallery@quillane.test"),
                            QStringLiteral("correct horse battery"));
        accountId = account.id;
        const QString token = auth.issueToken(account.id);
        const QUrl base = server->baseUrl();
        HttpClientOptions options;
        // The address is captured by value, because the options outlive this constructor's local
        // variable.
        options.baseAddress = [base] { return base; };
        auto network =
            std::make_shared<NetworkHttpClient>(QList<std::shared_ptr<IHttpInterceptor>>{}, options);
        client = std::make_shared<TokenHttpClient>(network, token);
        api = std::make_shared<GalleryApi>(client, base.toString());
        repository = std::make_shared<GlobalGalleryRepositoryImpl>(api, nullptr);
    }

    StandinGalleryStore& store() { return server->state<StandinGalleryStore>(); }
    // The stand-in shows a family's gallery to its members only.
    void joinFamily(qint64 familyId, const QString& role = QStringLiteral("owner")) {
        auto& families = server->state<StandinFamiliesStore>();
        // The caller chooses the id, so a test can write it into paths such as
        // /families/7/gallery/list.
        StandinFamily& family = families.addFamily(QStringLiteral("Family %1").arg(familyId), 0, familyId);
        families.addMember(family, accountId, role);
    }
    qint64 accountId = 0;

    // Each call makes new use cases over the one shared repository; dependencies not set here are
    // left for the caller to add.
    GlobalGalleryBlocDeps deps(int maxMonthLoads = 3) const {
        GlobalGalleryBlocDeps d;
        d.fetchList = std::make_shared<FetchGlobalGalleryUsecase>(repository);
        d.fetchTimeline = std::make_shared<FetchGalleryTimelineUsecase>(repository);
        d.statistics = std::make_shared<GalleryGetStatisticsUsecase>(repository);
        d.setFavorite = std::make_shared<SetFavoriteUsecase>(repository);
        d.setHidden = std::make_shared<SetHiddenUsecase>(repository);
        d.maxConcurrentMonthLoads = maxMonthLoads;
        d.monthRetryDelayMs = 0; // a failed month is asked once more at once
        return d;
    }
};
