/*
 * Checks how a scope, a roles catalog and the AI flags turn into the yes or no answers that
 * screens ask for. In a family the role's code is looked up in the given catalog, or in the
 * built-in one if none is given; the personal space allows everything. The tables compare the
 * whole set of capabilities, so a right too many fails as well as one too few. The later tests
 * cover lookups in the catalog itself, the AI rules, and the cache that loads the server's catalog
 * and falls back to the built-in one until it has it.
 */
#include "await_result.h"
#include "scripted_http_client.h"

#include "data/families/families_repository_impl.h"
#include "data/profile/ai_access_cache.h"
#include "domain/families/family_roles_cache.h"
#include "presentation/workspace/workspace_permissions.h"

#include <QtTest>

// Needed for the role columns of the data tables, which pass through QVariant.
Q_DECLARE_METATYPE(FamilyRole)

namespace {
using Caps = QList<FamilyCapability>;
using C = FamilyCapability;

// What the built-in catalog leaves a viewer. Both favourites and downloads are in it, so those two
// getters hold for each role there.
const Caps kViewCaps{C::viewMedia, C::deleteMediaSelf, C::favoriteMedia, C::downloadMedia};
// Rights the built-in catalog keeps from member_full and editor. The 22 functions less these six
// make the 16 that defaultCatalogShape expects for both roles.
const Caps kNotFull{C::deleteMediaClan, C::addMember,          C::removeMember,
                    C::manageRoles,     C::moveClanToPersonal, C::receiveOwnership};

// Built by leaving out rather than listing, so a newly added capability is expected for
// member_full and editor unless it is also put into kNotFull.
Caps fullCaps() {
    Caps caps;
    for (C c : allFamilyCapabilities())
        if (!kNotFull.contains(c))
            caps.append(c);
    return caps;
}

// The id matters only to the AI tests, where flags are kept per family; the role tables use the
// default 7.
WorkspaceScope familyScope(FamilyRole role, qint64 id = 7) {
    return WorkspaceScope::family(id, "Home", false, role);
}

// A server catalog unlike the default: owner only creates albums, editor only uploads videos,
// member_view may share, admin is missing.
FamilyRolesCatalogEntity serverCatalog() {
    FamilyRolesCatalogEntity c;
    // Fills just the fields the lookups use; the role's name stays at its default.
    auto role = [](qint64 id, const QString& code, QSet<QString> fns, bool owner = false, qint64 sort = 0) {
        FamilyRoleDefEntity r;
        r.id = id;
        r.code = code;
        r.isOwner = owner;
        r.sort = sort;
        r.functions = std::move(fns);
        return r;
    };
    // Entries are deliberately not in sort order, and member_full and member_view share the value
    // 20, so selectableRoles has both a move and a tie to settle.
    c.roles = {role(10, "owner", {"create_album"}, true, 1), role(11, "editor", {"upload_video"}, false, 30),
               role(12, "member_full", {}, false, 20),
               role(13, "member_view", {"share_media", "view_media"}, false, 20)};
    return c;
}
} // namespace

class TestWorkspacePermissions : public QObject {
    Q_OBJECT
private slots:
    // Pins the built-in catalog by position: the owner comes first, the roles at 2 and 3 have the
    // same 16 functions, and the one at 4 has four. Reordering the entries breaks these checks
    // even if the rights stay the same.
    void defaultCatalogShape() {
        const auto& c = defaultFamilyRolesCatalog();
        QCOMPARE(c.functions.size(), 22);
        QCOMPARE(c.roles.size(), 5);
        QCOMPARE(c.functions[10].code, QStringLiteral("move_media_between_albums"));
        QCOMPARE(c.functions[10].sort, 105);
        QCOMPARE(c.roles[0].name, QStringLiteral("Создатель"));
        QCOMPARE(c.roles[0].isOwner, true);
        QCOMPARE(c.roles[2].functions.size(), 16);
        QCOMPARE(c.roles[3].functions, c.roles[2].functions);
        QCOMPARE(c.roles[4].functions.size(), 4);
        for (const auto& r : c.roles)
            QVERIFY(r.isSystem);
    }

    // The granted column is the complete set for the role; a capability missing from it must be
    // refused.
    void defaultCatalogTable_data() {
        QTest::addColumn<FamilyRole>("role");
        QTest::addColumn<Caps>("granted");
        QTest::newRow("owner") << FamilyRole::owner << allFamilyCapabilities();
        QTest::newRow("admin") << FamilyRole::admin << allFamilyCapabilities();
        QTest::newRow("member_full") << FamilyRole::memberFull << fullCaps();
        QTest::newRow("editor") << FamilyRole::editor << fullCaps();
        QTest::newRow("member_view") << FamilyRole::memberView << kViewCaps;
    }
    void defaultCatalogTable() {
        QFETCH(FamilyRole, role);
        QFETCH(Caps, granted);
        // The null catalog selects the built-in one, and the null AI cache plays no part in can().
        const WorkspacePermissions perms(familyScope(role), nullptr, nullptr);
        // Walks through all capabilities instead of the granted ones, which is what catches a
        // right given by mistake; the message names the role and the capability.
        for (C c : allFamilyCapabilities())
            QVERIFY2(perms.can(c) == granted.contains(c), qPrintable(logText(role) + " " + logText(c)));
        // Personal space: everything, whatever the catalog.
        const WorkspacePermissions personal(WorkspaceScope::personal(), nullptr, nullptr);
        for (C c : allFamilyCapabilities())
            QVERIFY(personal.can(c));
    }

    // The getters group capabilities for the screens. Owner and admin differ from member_full and
    // editor just in deleting for the clan and moving to personal.
    void defaultCatalogGetters_data() {
        QTest::addColumn<FamilyRole>("role");
        QTest::addColumn<bool>("everything"); // all media getters but canDeleteClan
        QTest::addColumn<bool>("deleteClan");
        QTest::addColumn<bool>("moveToPersonal");
        QTest::addColumn<bool>("viewerOnly");
        QTest::newRow("owner") << FamilyRole::owner << true << true << true << false;
        QTest::newRow("admin") << FamilyRole::admin << true << true << true << false;
        QTest::newRow("member_full") << FamilyRole::memberFull << true << false << false << false;
        QTest::newRow("editor") << FamilyRole::editor << true << false << false << false;
        QTest::newRow("member_view") << FamilyRole::memberView << false << false << false << true;
    }
    void defaultCatalogGetters() {
        QFETCH(FamilyRole, role);
        QFETCH(bool, everything);
        QFETCH(bool, deleteClan);
        QFETCH(bool, moveToPersonal);
        QFETCH(bool, viewerOnly);
        const WorkspacePermissions p(familyScope(role), nullptr, nullptr);
        // These eleven getters agree with each other for each built-in role, so one column covers
        // them; a catalog from the server may split them.
        for (bool value : {p.canHide(), p.canArchive(), p.canEdit(), p.canStack(), p.canShare(),
                           p.canMoveBetweenAlbums(), p.canCreateFamilyAlbum(), p.canCleanupMedia(),
                           p.canUploadToFamily(), p.canEditPeople(), p.canManageMemories()})
            QCOMPARE(value, everything);
        QVERIFY(p.canFavorite());
        QVERIFY(p.canDownload());
        QCOMPARE(p.canDeleteClan(), deleteClan);
        QCOMPARE(p.canMoveToPersonal(), moveToPersonal);
        QCOMPARE(p.isViewerOnly(), viewerOnly);
    }

    // With no family there is nobody to restrict, so even the clan and family getters say yes.
    void personalGetters() {
        const WorkspacePermissions p(WorkspaceScope::personal(), nullptr, nullptr);
        QVERIFY(p.canUploadToFamily() && p.canMoveToPersonal() && p.canManageMemories() && p.canEditPeople());
        QVERIFY(p.canDeleteClan() && p.canCleanupMedia());
        QVERIFY(!p.isViewerOnly());
    }

    // A server catalog replaces the built-in one entirely, with no mixing: a role it does not list
    // has no rights, and one listed without functions has none either.
    void serverCatalogTable_data() {
        QTest::addColumn<FamilyRole>("role");
        QTest::addColumn<Caps>("granted");
        QTest::addColumn<bool>("viewerOnly");
        // The owner mark in the catalog grants nothing by itself; this owner may create albums and
        // do nothing else.
        QTest::newRow("owner") << FamilyRole::owner << Caps{C::createAlbum} << false;
        QTest::newRow("admin (not listed)") << FamilyRole::admin << Caps{} << true;
        QTest::newRow("member_full (nothing)") << FamilyRole::memberFull << Caps{} << true;
        QTest::newRow("editor (videos only)") << FamilyRole::editor << Caps{C::uploadVideo} << false;
        // Viewer-only is decided by the rights and not by the role's name: member_view with
        // sharing is no longer one, while the member_full above, with nothing, is.
        QTest::newRow("member_view (share)")
            << FamilyRole::memberView << Caps{C::viewMedia, C::shareMedia} << false;
    }
    void serverCatalogTable() {
        QFETCH(FamilyRole, role);
        QFETCH(Caps, granted);
        QFETCH(bool, viewerOnly);
        const FamilyRolesCatalogEntity catalog = serverCatalog();
        const WorkspacePermissions perms(familyScope(role), &catalog, nullptr);
        for (C c : allFamilyCapabilities())
            QVERIFY2(perms.can(c) == granted.contains(c), qPrintable(logText(role) + " " + logText(c)));
        QCOMPARE(perms.isViewerOnly(), viewerOnly);
        // Upload of videos alone opens the family upload. No role here has the photo right, so the
        // video right decides the result.
        QCOMPARE(perms.canUploadToFamily(), granted.contains(C::uploadVideo));
    }

    // Codes are compared by exact case. OWNER does not match owner, and an unmatched role gets
    // nothing rather than its built-in rights, so a server that spells codes differently locks out
    // each family role.
    void serverCatalogWithOtherCodes() {
        FamilyRolesCatalogEntity catalog = serverCatalog();
        for (auto& r : catalog.roles)
            r.code = r.code.toUpper();
        for (FamilyRole role : allFamilyRoles()) {
            const WorkspacePermissions p(familyScope(role), &catalog, nullptr);
            for (C c : allFamilyCapabilities())
                QVERIFY(!p.can(c));
            QVERIFY(p.isViewerOnly());
        }
        // The personal space does not consult the catalog, so the mismatch does no harm there.
        const WorkspacePermissions personal(WorkspaceScope::personal(), &catalog, nullptr);
        QVERIFY(personal.canShare());
    }

    void catalogLookups() {
        const auto selectable = defaultFamilyRolesCatalog().selectableRoles();
        QStringList codes;
        for (const auto& r : selectable)
            codes << r.code;
        QCOMPARE(codes, QStringList({"admin", "member_full", "editor", "member_view"}));
        // Equal sorts keep catalog order; the owner role is left out.
        const auto server = serverCatalog().selectableRoles();
        // Four roles less the owner. Sorting by 20, 20, 30 puts editor last although it stands
        // second in the catalog.
        QCOMPARE(server.size(), 3);
        QCOMPARE(server[0].code, QStringLiteral("member_full"));
        QCOMPARE(server[1].code, QStringLiteral("member_view"));
        QCOMPARE(serverCatalog().roleById(11)->code, QStringLiteral("editor"));
        QVERIFY(!serverCatalog().roleById(99));
        const FamilyRolesCatalogEntity empty;
        QVERIFY(empty.selectableRoles().isEmpty());
        QVERIFY(!empty.roleById(1));
        // An empty catalog answers no to everything; falling back to the built-in one is the
        // cache's task, not the entity's.
        QVERIFY(!empty.hasFunction("owner", "view_media"));
        QVERIFY(defaultFamilyRolesCatalog().roleByCode("editor"));
        // Lookups of role and function codes both respect case, in line with
        // serverCatalogWithOtherCodes.
        QVERIFY(!defaultFamilyRolesCatalog().roleByCode("Editor"));
        QVERIFY(!defaultFamilyRolesCatalog().hasFunction("owner", "VIEW_MEDIA"));
    }

    // The personal flag and the family flags are independent, and whatever has not been loaded
    // counts as on, so AI features are not hidden while the flags are still on their way.
    void aiFlagRules() {
        AiAccessCache ai;
        // Personal: on until loaded, then the personal flag.
        QVERIFY(WorkspacePermissions(WorkspaceScope::personal(), nullptr, &ai).aiEnabled());
        ai.setPersonal(false);
        QVERIFY(!WorkspacePermissions(WorkspaceScope::personal(), nullptr, &ai).aiEnabled());
        // A family the cache never saw: on, whatever the personal flag.
        QVERIFY(WorkspacePermissions(familyScope(FamilyRole::owner, 5), nullptr, &ai).aiEnabled());
        FamilyEntity family;
        family.id = 5;
        family.aiEnabled = false;
        // The flag is stored under the family's own id: 5 turns off, while 6, still unknown to the
        // cache, stays on.
        ai.setFamily(family);
        QVERIFY(!WorkspacePermissions(familyScope(FamilyRole::owner, 5), nullptr, &ai).aiEnabled());
        QVERIFY(WorkspacePermissions(familyScope(FamilyRole::owner, 6), nullptr, &ai).aiEnabled());
        ai.setPersonal(true);
        // Switching the personal flag back on must not reach into family 5.
        QVERIFY(!WorkspacePermissions(familyScope(FamilyRole::owner, 5), nullptr, &ai).aiEnabled());
        // AI is not a capability: a viewer with AI on still may not edit.
        ai.setFamilyFlags(5, true, false);
        const WorkspacePermissions viewer(familyScope(FamilyRole::memberView, 5), nullptr, &ai);
        QVERIFY(viewer.aiEnabled());
        QVERIFY(!viewer.canEdit());
    }

    // Two callers that arrive before the answer share one request, and later callers get the held
    // catalog without another.
    void rolesCacheLoadsOnce() {
        auto client = std::make_shared<ScriptedHttpClient>();
        const QJsonObject catalog{
            {"roles",
             QJsonArray{QJsonObject{{"code", "member_view"}, {"functions", QJsonArray{"upload_photo"}}}}}};
        // The last argument puts the answer behind gate 1; it is not delivered until open(1),
        // which leaves time to look at the cache while it is loading.
        client->onJson("GET", "/api/families/roles", catalog, 200, 1);
        auto repo = std::make_shared<FamiliesRepositoryImpl>(
            std::make_shared<FamiliesApi>(client, QStringLiteral("https://api.test/api")));
        FamilyRolesCache cache(std::make_shared<FetchFamilyRolesUsecase>(repo));
        QSignalSpy changed(&cache, &FamilyRolesCache::catalogChanged);

        bool firstDone = false;
        bool secondDone = false;
        // Neither call is awaited, so both are pending at once; the callbacks only note that each
        // caller was released.
        QCoro::connect(cache.ensureLoaded(), this, [&] { firstDone = true; });
        QCoro::connect(cache.ensureLoaded(), this, [&] { secondDone = true; });
        // Meanwhile the default answers: a viewer may not upload.
        QVERIFY(!cache.catalog());
        QVERIFY(!FamilyRolesCatalogPermissions::can(cache.effectiveCatalog(), "member_view", C::uploadPhoto));
        client->open(1);
        // The answer arrives through the event loop, which this macro keeps running until both
        // flags are set or its time is up.
        QTRY_VERIFY(firstDone && secondDone);
        QCOMPARE(client->count("GET", "/api/families/roles"), 1);
        QVERIFY(cache.catalog());
        // One signal for the one load, not one for each waiting caller.
        QCOMPARE(changed.size(), 1);
        QVERIFY(FamilyRolesCatalogPermissions::can(cache.effectiveCatalog(), "member_view", C::uploadPhoto));
        // Held: no further request.
        await(cache.ensureLoaded());
        QCOMPARE(client->count("GET", "/api/families/roles"), 1);
    }

    // Three answers are scripted and used up in order: an empty role list, a 500 and a catalog
    // with one role. The first two must leave the cache empty, so that the next call asks again.
    void rolesCacheKeepsNothingOnEmptyOrFailure() {
        auto client = std::make_shared<ScriptedHttpClient>();
        client->onJson("GET", "/api/families/roles", QJsonObject{{"roles", QJsonArray{}}});
        client->on("GET", "/api/families/roles", {500, {}, 0, false});
        client->onJson("GET", "/api/families/roles",
                       QJsonObject{{"roles", QJsonArray{QJsonObject{{"code", "owner"}}}}});
        auto repo = std::make_shared<FamiliesRepositoryImpl>(
            std::make_shared<FamiliesApi>(client, QStringLiteral("https://api.test/api")));
        FamilyRolesCache cache(std::make_shared<FetchFamilyRolesUsecase>(repo));
        await(cache.ensureLoaded());
        QVERIFY(!cache.catalog());
        // Compares addresses: the fallback is the shared built-in catalog itself, not a copy of
        // it.
        QCOMPARE(&cache.effectiveCatalog(), &defaultFamilyRolesCatalog());
        await(cache.ensureLoaded());
        QVERIFY(!cache.catalog());
        await(cache.ensureLoaded());
        QVERIFY(cache.catalog());
        // One request for each call shows that neither the empty list nor the error was remembered
        // as a finished load.
        QCOMPARE(client->count("GET", "/api/families/roles"), 3);
        // A loading flag left set after the failure would make later calls wait for a request that
        // no longer runs.
        QVERIFY(!cache.isLoading());
    }
};

QTEST_GUILESS_MAIN(TestWorkspacePermissions)
#include "tst_workspace_permissions.moc"
