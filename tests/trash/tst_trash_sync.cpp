// Deleting forever reaches the sync database: files sent through the real upload engine are moved to
// the trash and deleted forever (or the trash is emptied); their upload-queue rows turn failed, so the
// device gallery offers the files as new again.
#include "../sync/sync_engine_harness.h"
#include "async_test.h"

#include "core/di/service_locator.h"
#include "data/media/media_api.h"
#include "data/media/media_registrations.h"
#include "domain/media/media_usecases.h"
#include "domain/sync/sync_usecases.h"
#include "presentation/trash/trash_bloc.h"
#include "standin_auth.h"
#include "standin_server.h"

#include <QTemporaryDir>
#include <QtTest>

class TestTrashSync : public QObject {
    Q_OBJECT
    QString makeFile(const QTemporaryDir& dir, const QString& name, char seed) {
        const QString path = dir.filePath(name);
        // The file closes when f goes out of scope, so all 4000 bytes are written before the
        // caller asks for the size.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(4000, seed));
        return path;
    }

private slots:
    void deletedForeverFilesCanBeSentAgain_data() {
        QTest::addColumn<bool>("emptyAll");
        QTest::newRow("delete forever") << false;
        QTest::newRow("empty the trash") << true;
    }
    void deletedForeverFilesCanBeSentAgain() {
        QFETCH(bool, emptyAll);
        QTemporaryDir dir;
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        auto& auth = server.state<StandinAuthStore>();
        StandinAccount& account =
            auth.addAccount(QStringLiteral("ana"), QStringLiteral("ana@example.org"), QStringLiteral("Secret#123"));
        SyncEngineHarness h(dir.filePath(QStringLiteral("sync.sqlite")), server.baseUrl());
        await(h.tokens->setAuthToken(auth.issueToken(account.id)));

        // Three photos sent through the engine, and one more that stays.
        QStringList paths;
        // Seeds 'a' to 'd' give each photo its own bytes, so no two uploads have equal content.
        for (int i = 0; i < 4; ++i)
            paths << makeFile(dir, QStringLiteral("IMG_%1.jpg").arg(i), char('a' + i));
        QList<EnqueueRequestEntity> requests;
        for (const QString& p : paths)
            requests.append(EnqueueRequestEntity{p, QFileInfo(p).fileName(), QFileInfo(p).size(),
                                                 QDateTime::fromSecsSinceEpoch(1700000000), {}, {}, {}});
        QCOMPARE(await(h.repository->enqueue(requests)).value(), qint64(4));
        await(h.engine->startManual());
        QList<qint64> sent;
        for (const QString& p : paths) {
            const UploadQueueRow row = *await(h.queue->findByAssetId(p));
            QCOMPARE(row.status, UploadStatus::completed);
            sent.append(*row.mediaFileId);
        }

        // The locator outlives a single data row, so what an earlier row registered is dropped
        // before this row's client goes in.
        sl().reset();
        sl().registerSingleton<IHttpClient>(h.client);
        const QString base = server.baseUrl().toString();
        // Client and base address are captured by value because the factory runs later, at the
        // first request for a MediaApi.
        sl().registerLazySingleton<MediaApi>(
            [c = h.client, base](ServiceLocator&) { return std::make_shared<MediaApi>(c, base); });
        registerMediaRepositories(sl());
        registerMediaUsecases(sl());
        auto remove = sl().get<DeleteMediaUsecase>();
        // Only the first three ids are deleted; the fourth photo is the control that must come
        // through unchanged.
        DeleteMediaParams params{sent.mid(0, 3), std::nullopt, true};
        auto deleting = (*remove)(std::move(params));
        QVERIFY(await(std::move(deleting)).ok());

        auto reconcile = std::make_shared<ReconcileSyncedMediaUsecase>(h.engine);
        TrashBlocDeps deps;
        deps.getTrash = sl().get<GetTrashUsecase>();
        deps.restore = sl().get<RestoreMediaUsecase>();
        deps.purge = sl().get<PurgeMediaUsecase>();
        deps.empty = sl().get<EmptyTrashUsecase>();
        deps.quarantineCheck = sl().get<QuarantineRestoreCheckUsecase>();
        deps.quarantineRestore = sl().get<QuarantineRestoreUsecase>();
        // The hook returns nothing, so its task is started without being awaited. The captured
        // shared pointer keeps the use case alive for as long as the hook exists.
        deps.reconcile = [reconcile](QList<qint64> ids, bool full) {
            QCoro::connect(reconcile->call(std::move(ids), full), qApp, [] {});
        };
        deps.timers = h.timers;
        TrashBloc bloc(std::nullopt, deps);
        bloc.load();
        QTRY_COMPARE(bloc.state().status, TrashStatus::loaded);
        QCOMPARE(bloc.state().total, qint64(3));
        if (emptyAll) {
            bloc.emptyTrash(QStringLiteral("emptied"), QStringLiteral("failed"));
        } else {
            for (const qint64 id : sent.mid(0, 3))
                bloc.toggleSelected(id);
            bloc.purgeSelected(QStringLiteral("gone"), QStringLiteral("failed"));
        }
        // This waits for the bloc only. Reconciling runs on its own, which is why the rows below
        // are polled instead of compared once.
        QTRY_VERIFY(!bloc.state().isMutating);
        QVERIFY(bloc.state().isEmpty());

        // The three rows are failed now; the one that stays is still sent.
        for (int i = 0; i < 3; ++i)
            QTRY_COMPARE(await(h.queue->findByAssetId(paths.at(i)))->status, UploadStatus::failed);
        QCOMPARE(await(h.queue->findByAssetId(paths.at(3)))->status, UploadStatus::completed);
        auto statesTask = h.repository->getUploadStates(paths);
        const Result<UploadStatesMap> states = await(std::move(statesTask));
        QVERIFY(states.ok());
        for (int i = 0; i < 3; ++i)
            QVERIFY(!locksAsset(states.value().value(paths.at(i))));
        // value() gives a default state for a path that is absent from the map, so the three
        // checks above could pass on an empty map; this one needs a real entry.
        QVERIFY(locksAsset(states.value().value(paths.at(3))));
        sl().reset();
    }
};

QTEST_MAIN(TestTrashSync)
#include "tst_trash_sync.moc"
