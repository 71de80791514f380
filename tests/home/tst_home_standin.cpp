// The family switcher against the stand-in server.
#include "home_test_support.h"

#include "data/profile/ai_access_cache.h"
#include "presentation/family_switcher/family_switcher_bloc.h"

#include <QtTest>

class TestHomeStandin : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { sl().reset(); }

    void switcherLoadsFamiliesThenTheProfile() {
        SignedInStandin standin;
        QVERIFY(standin.start());
        auto bloc = sl().get<FamilySwitcherBloc>();
        // The path list below is compared exactly, so anything recorded before handleLoad() must
        // be dropped.
        standin.server.clearRequests();
        await(bloc->handleLoad());

        const FamilySwitcherState& state = bloc->state();
        QVERIFY(state.isLoaded());
        QCOMPARE(state.personalUsedGb, 2);
        QCOMPARE(state.families.size(), 4);
        QCOMPARE(state.families.at(0).role, FamilyRole::owner);
        QVERIFY(state.families.at(0).isOwner);
        QCOMPARE(state.families.at(1).role, FamilyRole::editor);
        QCOMPARE(state.families.at(2).role, FamilyRole::memberView);
        QCOMPARE(state.families.at(2).storage.usedGb(), 4);
        QVERIFY(!sl().get<AiAccessCache>()->familyAiEnabled(state.families.at(2).id));

        // One after the other, families first, both signed in.
        QStringList paths;
        for (const auto& request : standin.server.requests())
            paths << request.path;
        QCOMPARE(paths, (QStringList{"/families", "/auth/me"}));
        for (const auto& request : standin.server.requests())
            QCOMPARE(request.bearerToken(), standin.token);
    }

    void failedProfileLeavesZeroGigabytes() {
        SignedInStandin standin;
        QVERIFY(standin.start());
        // Only the second request of the load fails: the four families still arrive and the state
        // still counts as loaded, with 0 GB in place of the usual 2.
        standin.server.setFault(QStringLiteral("/auth/me"), StandinFault{.status = 503});
        auto bloc = sl().get<FamilySwitcherBloc>();
        await(bloc->handleLoad());
        QVERIFY(bloc->state().isLoaded());
        QCOMPARE(bloc->state().families.size(), 4);
        QCOMPARE(bloc->state().personalUsedGb, 0);
    }

    void unauthenticatedFamiliesAreRefused() {
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start());
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(server.baseUrl().toString() + "/families")));
        // The reply comes asynchronously; the local loop runs until finished, and only then is the
        // status read.
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
        reply->deleteLater();
    }
};

QTEST_MAIN(TestHomeStandin)
#include "tst_home_standin.moc"
