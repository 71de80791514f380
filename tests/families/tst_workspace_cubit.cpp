/*
 * Drives the workspace cubit, which holds the selected space, and checks what it announces and
 * what depends on it. A change of space raises a generation number; a rename or new role within
 * the same family changes the state but not the space. Tickets, scoped builders and permissions
 * all follow from that scope, and the leave and delete use cases send it back to personal.
 * Requests run through the real repository onto a scripted HTTP client, so no network is involved.
 * The last test builds the same objects through the service locator instead.
 */
#include "await_result.h"
#include "scripted_http_client.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "data/families/families_registrations.h"
#include "core/services/account_memory_resets.h"
#include "core/services/app_logger.h"
#include "fixed_profile_snapshot.h"
#include "presentation/family_switcher/family_switcher_registrations.h"
#include "presentation/workspace/workspace_registrations.h"
#include "data/families/families_repository_impl.h"
#include "data/profile/ai_access_cache.h"
#include "domain/families/family_roles_cache.h"
#include "presentation/family_switcher/family_switcher_bloc.h"
#include "presentation/workspace/workspace_cubit.h"

#include <QtTest>

class TestWorkspaceCubit : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedHttpClient> client;
    // Talks to the client above, so an answer scripted on client is what the use cases built on
    // this repository receive.
    std::shared_ptr<IFamiliesRepository> repository;

private slots:
    // QTest calls this before each test function and each data row, so scripted answers and
    // request counts do not carry over.
    void init() {
        client = std::make_shared<ScriptedHttpClient>();
        repository = std::make_shared<FamiliesRepositoryImpl>(
            std::make_shared<FamiliesApi>(client, QStringLiteral("https://api.test/api")));
    }

    // A signal is sent when the scope differs from the one held, not on each call. Selecting
    // personal while personal is silent, and the second identical selectFamily adds nothing.
    void startsPersonalAndAnnouncesChangesOnly() {
        // The two arguments are the roles cache and the AI cache; without them the scope logic
        // works alone.
        WorkspaceCubit cubit(nullptr, nullptr);
        QVERIFY(cubit.scope().isPersonal());
        QCOMPARE(cubit.scope(), WorkspaceScope::personal());
        QSignalSpy spy(&cubit, &WorkspaceCubit::stateChanged);
        cubit.selectPersonal();
        QCOMPARE(spy.size(), 0);
        cubit.selectFamily(7, "Home", true, FamilyRole::owner);
        cubit.selectFamily(7, "Home", true, FamilyRole::owner);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(cubit.scope().familyId, std::optional<qint64>(7));
        QCOMPARE(cubit.scope().role, std::optional<FamilyRole>(FamilyRole::owner));
        QCOMPARE(cubit.scope().roleCode(), QStringLiteral("owner"));
        cubit.selectFamilyByCode(7, "Home", true, "admin");
        // Family, name and flag are unchanged, but the role went from owner to admin, which is
        // enough to count as a change.
        QCOMPARE(spy.size(), 2);
        QCOMPARE(cubit.scope().role, std::optional<FamilyRole>(FamilyRole::admin));
    }

    // Generation and subtree key tell a change of space from a change within one. Personal to 7,
    // back to personal and into 7 again are three changes, although the first and the third end in
    // the same family.
    void generationGrowsOnEveryChangeOfSpace() {
        WorkspaceCubit cubit(nullptr, nullptr);
        QSignalSpy generations(&cubit, &WorkspaceCubit::scopeGenerationChanged);
        WorkspaceScopedBuilderState builder(&cubit);
        QSignalSpy resets(&builder, &WorkspaceScopedBuilderState::subtreeReset);
        QSignalSpy updates(&builder, &WorkspaceScopedBuilderState::scopeUpdated);
        // The personal space has no family, which the builder reports as an invalid QVariant
        // rather than as 0.
        QVERIFY(!builder.familyId().isValid());

        QList<quint64> seen;
        cubit.selectFamily(7, "Home", false, FamilyRole::editor);
        seen << cubit.scopeGeneration();
        QCOMPARE(builder.familyId().toLongLong(), 7);
        cubit.selectPersonal();
        seen << cubit.scopeGeneration();
        cubit.selectFamily(7, "Home", false, FamilyRole::editor);
        seen << cubit.scopeGeneration();
        QCOMPARE(seen, QList<quint64>({1, 2, 3})); // a new generation each time, never reused
        QCOMPARE(generations.size(), 3);
        QCOMPARE(resets.size(), 3);
        // The builder's key equals the cubit's generation, so whatever is keyed on it is rebuilt
        // exactly when the space changes.
        QCOMPARE(builder.subtreeKey(), quint64(3));

        // Same family, new name: rebuilt in place, not disposed.
        cubit.selectFamily(7, "Home sweet home", false, FamilyRole::editor);
        QCOMPARE(cubit.scopeGeneration(), quint64(3));
        QCOMPARE(resets.size(), 3);
        // Three changes of space plus the rename: scopeUpdated also comes along with a reset, not
        // only in place of one.
        QCOMPARE(updates.size(), 4);
        QCOMPARE(builder.scope().familyNameText(), QStringLiteral("Home sweet home"));

        // An equal scope: nothing at all.
        cubit.selectFamily(7, "Home sweet home", false, FamilyRole::editor);
        QCOMPARE(updates.size(), 4);

        // Family to family.
        cubit.selectFamily(8, "Work", false, FamilyRole::editor);
        // Moving straight from 7 to 8 is a change of space as well, with no personal step needed
        // between them.
        QCOMPARE(resets.size(), 4);
    }

    void staleAnswersAreRecognised() {
        WorkspaceCubit cubit(nullptr, nullptr);
        cubit.selectFamily(7, "Home", false, FamilyRole::editor);
        // A ticket is taken before a load starts and checked when the answer arrives. This one
        // belongs to generation 1; the rename keeps that number, personal makes it 2 and the
        // return to 7 makes it 3, so comparing the family id alone would wrongly accept the old
        // answer.
        const ScopeTicket forSeven = cubit.ticket();
        QVERIFY(cubit.isCurrent(forSeven));
        cubit.selectFamily(7, "Renamed", false, FamilyRole::editor);
        QVERIFY(cubit.isCurrent(forSeven)); // still the same family
        cubit.selectPersonal();
        QVERIFY(!cubit.isCurrent(forSeven));
        cubit.selectFamily(7, "Renamed", false, FamilyRole::editor);
        QVERIFY(!cubit.isCurrent(forSeven)); // back in 7, but the old load belongs to a disposed subtree
        QVERIFY(cubit.isCurrentGeneration(cubit.scopeGeneration()));
    }

    // The cubit stands in family 7 in each row. It returns to personal only if the server agreed
    // and the family gone is that same 7; leaving 8, or a 403 or 409, must not move the user.
    void leavingTheCurrentFamilyReturnsToPersonal_data() {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<qint64>("familyGone");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("personalAfter");
        QTest::newRow("leave current") << false << qint64(7) << 200 << true;
        QTest::newRow("delete current") << true << qint64(7) << 200 << true;
        QTest::newRow("leave other") << false << qint64(8) << 200 << false;
        QTest::newRow("delete other") << true << qint64(8) << 200 << false;
        QTest::newRow("leave refused") << false << qint64(7) << 403 << false;
        QTest::newRow("delete refused") << true << qint64(7) << 409 << false;
    }
    void leavingTheCurrentFamilyReturnsToPersonal() {
        QFETCH(bool, deleting);
        QFETCH(qint64, familyGone);
        QFETCH(int, status);
        QFETCH(bool, personalAfter);
        // Held by shared_ptr because the use cases below take a share of the cubit and change its
        // scope themselves.
        auto cubit = std::make_shared<WorkspaceCubit>(nullptr, nullptr);
        cubit->selectFamily(7, "Home", true, FamilyRole::owner);
        const QString path = QStringLiteral("/api/families/") + QString::number(familyGone);
        if (deleting) {
            client->on("DELETE", path, {status, R"({"status":"liquidating"})", 0, false});
            DeleteFamilyUsecase usecase(repository, cubit);
            QCOMPARE(await(usecase(DeleteFamilyParams{familyGone})).ok(), status == 200);
        } else {
            client->on("POST", path + "/leave", {status, {}, 0, false});
            LeaveFamilyUsecase usecase(repository, cubit);
            // The result follows the status alone: leaving family 8 succeeds although the scope
            // stays where it is, which the last check tells apart.
            QCOMPARE(await(usecase(familyGone)).ok(), status == 200);
        }
        QCOMPARE(cubit->scope().isPersonal(), personalAfter);
    }

    // Permissions are recomputed from three sources without selecting the family again: the scope,
    // the roles catalog once loaded, and the AI flags.
    void permissionsFollowScopeCatalogAndAi() {
        auto roles =
            std::make_shared<FamilyRolesCache>(std::make_shared<FetchFamilyRolesUsecase>(repository));
        auto ai = std::make_shared<AiAccessCache>();
        WorkspaceCubit cubit(roles, ai);
        QSignalSpy spy(&cubit, &WorkspaceCubit::permissionsChanged);
        QVERIFY(cubit.permissions().canEdit());
        cubit.selectFamily(7, "Home", false, FamilyRole::memberView);
        QVERIFY(!cubit.permissions().canEdit());
        QVERIFY(cubit.permissions().isViewerOnly());
        // Until this answer is loaded the built-in catalog applies, where member_view may not
        // edit. The server's version grants edit_media, so the same role in the same family gains
        // the right.
        client->onJson(
            "GET", "/api/families/roles",
            QJsonObject{{"roles", QJsonArray{QJsonObject{{"code", "member_view"},
                                                         {"functions", QJsonArray{"edit_media"}}}}}});
        await(roles->ensureLoaded());
        QVERIFY(cubit.permissions().canEdit());
        ai->setFamilyFlags(7, false, false);
        QVERIFY(!cubit.permissions().aiEnabled());
        // One signal each for the family, the catalog and the AI flag; the cubit has to listen to
        // both caches for the last two.
        QCOMPARE(spy.size(), 3);
    }

    void registrations() {
        ServiceLocator& locator = sl();
        // The locator is shared by the whole process. A failed check returns from the test early
        // and skips the reset at the end, so it is emptied here too.
        locator.reset();
        locator.registerSingleton<IHttpClient>(client);
        locator.registerSingleton<IAppLogger>(std::make_shared<AppLoggerImpl>());
        registerFamiliesApis(locator);
        registerFamiliesRepositories(locator);
        registerFamiliesUsecases(locator);
        locator.registerSingleton<AccountMemoryResets>(std::make_shared<AccountMemoryResets>());
        locator.registerSingleton<IProfileSnapshotSource>(std::make_shared<FixedProfileSnapshotSource>());
        registerFamiliesHolders(locator);
        registerWorkspaceBlocs(locator);
        registerFamilySwitcherBlocs(locator);
        auto cubit = locator.get<WorkspaceCubit>();
        // The cubit and both caches hold state that screens share, so each lookup must give the
        // same object.
        QCOMPARE(locator.get<WorkspaceCubit>(), cubit);
        QCOMPARE(locator.get<FamilyRolesCache>(), locator.get<FamilyRolesCache>());
        QCOMPARE(locator.get<AiAccessCache>(), locator.get<AiAccessCache>());
        // Blocs and use cases are made anew for each lookup. Both pointers live until the
        // comparison ends, so equal addresses could only mean a shared object.
        QVERIFY(locator.get<FamilySwitcherBloc>() != locator.get<FamilySwitcherBloc>());
        QVERIFY(locator.get<FetchFamiliesUsecase>() != locator.get<FetchFamiliesUsecase>());

        cubit->selectFamily(7, "Home", false, FamilyRole::memberView);
        // No cubit is passed to current(), yet it answers for the one resolved above. With no
        // catalog loaded, the default lets a viewer mark favourites but not edit.
        QVERIFY(!WorkspacePermissions::current().canEdit());
        QVERIFY(WorkspacePermissions::current().canFavorite());
        QVERIFY(WorkspacePermissions::current().aiEnabled());

        // The scripted path must match the configured base address. A base path of /api/ is cut to
        // /api, giving /api/families/7/leave without a double slash.
        QString prefix = QUrl(ApiSettings::baseUrl()).path();
        while (prefix.endsWith('/'))
            prefix.chop(1);
        client->on("POST", prefix + "/families/7/leave", {200, "{}", 0, false});
        auto leave = locator.get<LeaveFamilyUsecase>();
        QVERIFY(await((*leave)(7)).ok());
        // The use case from the locator must have been given the same cubit, or this one would
        // still stand in family 7.
        QVERIFY(cubit->scope().isPersonal());
        QVERIFY(WorkspacePermissions::current().canEdit());
        locator.reset();
    }
};

QTEST_GUILESS_MAIN(TestWorkspaceCubit)
#include "tst_workspace_cubit.moc"
