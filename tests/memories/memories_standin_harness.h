/*
 * Starts an in-process server, adds an account to its store and hands the issued token to the
 * client's token store, then builds the HTTP client, the API and the repository on the server's
 * address. The helpers write straight into the server's stores rather than sending requests, so a
 * test can change the data between two reads of the client. Spaces tie the helpers together: media
 * and memories are both filed under a space id, personal or family.
 */
#pragma once

// A signed-in client against a fresh stand-in with the memories' server interface, repository and
// use cases over it, and helpers to give the account families and media.
#include "async_test.h"
#include "test_api_client.h"

#include "data/timeline/timeline_api.h"
#include "data/timeline/timeline_repository_impl.h"
#include "domain/timeline/timeline_usecases.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_media_store.h"
#include "standin_memories.h"
#include "standin_server.h"

#include <QDate>

struct MemoriesStandinHarness : TestApiClient {
    // Declared before the client, API and repository, so the harness lets go of those three first
    // when it is destroyed.
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<ApiHttpClient> client;
    std::shared_ptr<TimelineApi> api;
    std::shared_ptr<TimelineRepositoryImpl> repository;
    qint64 accountId = 0;

    MemoriesStandinHarness() {
        registerAllStandinRoutes(*server);
        if (!server->start(0))
            qFatal("stand-in did not start");
        auto& auth = server->state<StandinAuthStore>();
        StandinAccount& me = auth.addAccount(QStringLiteral("mira"), QStringLiteral("mira@quillane.test"),
                                             QStringLiteral("correct horse battery"));
        accountId = me.id;
        // Awaited, so the token is stored before any request can go out.
        await(tokens->setAuthToken(auth.issueToken(me.id)));
        const QUrl base = server->baseUrl();
        client = makeClient(base, InterceptorLogger([](QtMsgType, const QString&) {}));
        api = std::make_shared<TimelineApi>(client, base.toString());
        repository = std::make_shared<TimelineRepositoryImpl>(api);
    }

    StandinMediaStore& media() { return server->state<StandinMediaStore>(); }
    StandinMemoriesStore& memories() { return server->state<StandinMemoriesStore>(); }
    qint64 personalSpace() { return media().personalSpace(accountId); }

    // The account joins a family with a role ("owner", "editor", "member_view"); the family holds media.
    qint64 joinFamily(qint64 familyId, const QString& role, int mediaCount = 12) {
        auto& families = server->state<StandinFamiliesStore>();
        // An unknown id creates the family under that very id, so tests can write paths such as
        // /families/7/memories. A known family is reused.
        StandinFamily* family = families.byId(familyId);
        if (!family)
            family = &families.addFamily(QStringLiteral("Family %1").arg(familyId), 0, familyId);
        families.addMember(*family, accountId, role);
        const qint64 space = StandinMediaStore::familySpace(familyId);
        media().generate(space, mediaCount, QDate::currentDate(), 1, quint32(familyId));
        return space;
    }
    // The ids of a space's media, newest first.
    QList<qint64> mediaOf(qint64 space, int count) {
        // Keeps the store's order without sorting and skips trashed records; a space with too
        // little media gives fewer ids than asked.
        QList<qint64> ids;
        for (const StandinMediaRecord& r : media().space(space))
            if (ids.size() < count && !r.trashed())
                ids.append(r.id);
        return ids;
    }
    // A memory of a space with files of it.
    qint64 addMemory(qint64 space, StandinMemory memory, int files = 3) {
        if (memory.fileIds.isEmpty())
            memory.fileIds = mediaOf(space, files);
        return memories().add(space, std::move(memory));
    }
    static StandinMemory memory(const char* type, const char* title = nullptr, qint64 id = 0) {
        StandinMemory m;
        m.id = id;
        // A null type or title leaves the default of StandinMemory in place.
        if (type)
            m.type = QString::fromLatin1(type);
        if (title)
            m.title = QString::fromUtf8(title);
        return m;
    }
};
