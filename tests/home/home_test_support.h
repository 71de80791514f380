#pragma once

#include "async_test.h"
#include "me_profile_sources.h"
#include "test_platform.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "presentation/service_locator/injection.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_server.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

// A stand-in with one registered account and its seeded families, and the locator filled as the
// application fills it, signed in with the account's token.
struct SignedInStandin {
    static constexpr qint64 kGiB = 1024LL * 1024 * 1024;

    StandinServer server;
    TestPlatform platform;
    QString token;
    qint64 accountId = 0;
    QString themeId; // empty: the stored default

    // The account is made through the register route, as a user would.
    bool start(const QString& username = QStringLiteral("Ada Lovelace"),
               const QString& email = QStringLiteral("ada@example.test")) {
        registerAllStandinRoutes(server);
        if (!server.start())
            return false;
        ApiSettings::overrideBaseUrlForTesting(server.baseUrl());

        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(server.baseUrl().toString() + QStringLiteral("/auth/register")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        const QJsonObject body{{QStringLiteral("username"), username},
                               {QStringLiteral("email"), email},
                               {QStringLiteral("password"), QStringLiteral("correct-horse-7")}};
        QNetworkReply* reply = network.post(request, QJsonDocument(body).toJson());
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        token = QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("token")).toString();
        reply->deleteLater();
        StandinAccount* account = server.state<StandinAuthStore>().byEmail(email);
        if (token.isEmpty() || !account)
            return false;
        accountId = account->id;
        account->usedBytes = kGiB + kGiB / 2; // 1.5 GiB: shown as 2 GB
        account->quotaBytes = 10 * kGiB;
        server.state<StandinFamiliesStore>().seedFor(accountId);

        platform.storeToken(token);
        platform.completeOnboarding();
        platform.markTutorialSeen();
        if (!themeId.isEmpty())
            platform.preferences->values.insert(QStringLiteral("appearance_theme_id"), themeId);
        sl().reset();
        const PlatformRegistry registry = platform.registry();
        await(initializeDependencies(sl(), registry));
        // The profile feature's adapters, until they land: GET "/auth/me".
        auto me = std::make_shared<MeProfileSources>(sl().get<IHttpClient>(), ApiSettings::baseUrl());
        sl().registerSingleton<IProfileSnapshotSource>(me);
        return true;
    }
};
