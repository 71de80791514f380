/*
 * Builds a signed-in clean-up client over an in-process server, so that a test can drive a
 * CleanupBloc through the real repository and use cases. The constructor seeds the server first
 * and then fills the global service locator, from which deps() takes the use cases. started()
 * creates the bloc and waits for its first load; afterwards a test acts on the bloc and calls
 * waitIdle() before reading settled state. The locator is shared by the whole process, so two
 * fixtures must not be alive at once.
 */
#pragma once

// A signed-in client against a fresh stand-in with the clean-up module: `suggested` suggestions among
// the personal space's photos (and 12 in family 7, which the caller owns), with the clean-up rows of
// the locator on it.
#include "async_test.h"
#include "fakes.h"
#include "test_api_client.h"

#include "core/di/service_locator.h"
#include "data/cleanup/cleanup_api.h"
#include "data/cleanup/cleanup_repository_impl.h"
#include "domain/cleanup/cleanup_usecases.h"
#include "presentation/cleanup/cleanup_bloc.h"
#include "standin_auth.h"
#include "standin_cleanup.h"
#include "standin_families.h"
#include "standin_media_store.h"
#include "standin_server.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QtTest>

struct CleanupFixture : TestApiClient {
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<ApiHttpClient> client;
    qint64 accountId = 0;
    // Null until started() or a test assigns it; waitIdle() and deckIds() dereference it without a
    // check.
    std::unique_ptr<CleanupBloc> bloc;

    explicit CleanupFixture(int suggested = 40) {
        registerAllStandinRoutes(*server);
        if (!server->start(0))
            qFatal("stand-in did not start");
        auto& auth = server->state<StandinAuthStore>();
        StandinAccount& me = auth.addAccount(QStringLiteral("ana"), QStringLiteral("ana@example.com"),
                                             QStringLiteral("correct horse"));
        accountId = me.id;
        await(tokens->setAuthToken(auth.issueToken(me.id)));
        server->state<StandinFamiliesStore>().addFamily(QStringLiteral("Clan"), accountId, 7);
        auto& store = media();
        const qint64 personal = store.personalSpace(accountId);
        // Leaves more photos than suggestions: the default 40 gives 123 records with ids 1001 to
        // 1123. The family's ids start at 5001, so the two ranges stay apart up to 1332
        // suggestions.
        for (int i = 0; i < suggested * 3 + 3; ++i)
            store.addMedia(personal, record(1001 + i, i));
        for (int i = 0; i < 40; ++i)
            store.addMedia(StandinMediaStore::familySpace(7), record(5001 + i, i));
        standinSuggestCleanup(*server, personal, suggested);
        standinSuggestCleanup(*server, StandinMediaStore::familySpace(7), 12);

        client = makeClient(server->baseUrl(), InterceptorLogger([](QtMsgType, const QString&) {}));
        // Clears what an earlier test registered before this fixture's own client goes in.
        sl().reset();
        sl().registerSingleton<IHttpClient>(client);
        auto api = std::make_shared<CleanupApi>(client, server->baseUrl().toString());
        sl().registerSingleton<ICleanupRepository>(
            std::make_shared<CleanupRepositoryImpl>(api, server->baseUrl()));
        // The use cases are factories, so the locator keeps no instance of them. The test that
        // closes the bloc during an undo relies on this when it expects them to be released.
        sl().registerFactory<GetCleanupStatsUsecase>(
            [](ServiceLocator& s) { return std::make_shared<GetCleanupStatsUsecase>(s.get<ICleanupRepository>()); });
        sl().registerFactory<GetCleanupStackUsecase>(
            [](ServiceLocator& s) { return std::make_shared<GetCleanupStackUsecase>(s.get<ICleanupRepository>()); });
        sl().registerFactory<DecideCleanupUsecase>(
            [](ServiceLocator& s) { return std::make_shared<DecideCleanupUsecase>(s.get<ICleanupRepository>()); });
        sl().registerFactory<UndoCleanupUsecase>(
            [](ServiceLocator& s) { return std::make_shared<UndoCleanupUsecase>(s.get<ICleanupRepository>()); });
        server->clearRequests();
    }
    // The bloc goes first, while the registrations behind its use cases still exist.
    ~CleanupFixture() {
        bloc.reset();
        sl().reset();
    }

    // Each index is one hour older and one byte larger than the one before, so index 0 is the
    // newest; index 2 is 7200 seconds older and has 1002 bytes.
    static StandinMediaRecord record(qint64 id, int i) {
        StandinMediaRecord r;
        r.id = id;
        r.shotAtSecs = 1'700'000'000 - qint64(i) * 3600;
        r.sizeBytes = 1000 + quint32(i);
        r.width = 4000;
        r.height = 3000;
        return r;
    }
    StandinMediaStore& media() { return server->state<StandinMediaStore>(); }
    StandinCleanupStore& cleanup() { return server->state<StandinCleanupStore>(); }
    std::shared_ptr<ICleanupRepository> repository() { return sl().get<ICleanupRepository>(); }

    CleanupBlocDeps deps() {
        return CleanupBlocDeps{sl().get<GetCleanupStackUsecase>(), sl().get<GetCleanupStatsUsecase>(),
                               sl().get<DecideCleanupUsecase>(), sl().get<UndoCleanupUsecase>(), nullptr};
    }
    // Replaces any earlier bloc, so a reference from a previous call is no longer valid.
    CleanupBloc& started(std::optional<qint64> familyId = std::nullopt) {
        bloc = std::make_unique<CleanupBloc>(familyId, deps());
        bloc->start();
        waitIdle();
        return *bloc;
    }
    // Until no request of the review is under way.
    bool waitIdle(int timeoutMs = 10000) {
        QElapsedTimer t;
        t.start();
        int quiet = 0;
        while (t.elapsed() < timeoutMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            // The counter comes last in the condition, so it rises only on idle passes. Success
            // needs eleven of them, because one idle look could fall just before queued work
            // starts.
            if (!bloc->isSaving() && bloc->state().status != CleanupStatus::loading &&
                !bloc->state().isLoadingMore && !bloc->state().isUndoing && ++quiet > 10)
                return true;
        }
        return false;
    }
    int stackRequests() { return int(server->requestsTo(QStringLiteral("/cleanup/stack")).size()); }
    QList<qint64> deckIds() const {
        QList<qint64> ids;
        for (const CleanupFileEntity& f : bloc->state().files)
            ids.append(f.id);
        return ids;
    }
    // Answers a route with this JSON body from now on.
    void answer(const QString& path, const QByteArray& body) {
        // A fault with status 200 serves as a canned success.
        server->setFault(path, StandinFault{.status = 200, .body = body});
    }
};
