// Who may manage whom: the user's role against each kind of member row, with the built-in catalog and
// with a server catalog that lets full members manage roles.
#include "presentation/family_member_actions/family_member_permissions.h"
#include "presentation/family_shared/family_member_rules.h"

#include <QtTest>

// Lets FamilyRole be stored in a QVariant, as the data columns below require. The macro has to
// stand outside a namespace and before the first use of the type in addColumn() or QFETCH.
Q_DECLARE_METATYPE(FamilyRole)

namespace {
// Role and owner flag are set separately so that a member can be flagged as owner while its role
// says admin, a case the rules must handle as well.
FamilyMemberEntity member(FamilyRole role, bool ownerFlag = false) {
    FamilyMemberEntity m;
    m.userId = 7;
    m.role = role;
    m.isOwner = ownerFlag;
    return m;
}

// The built-in catalog with "manage_roles" granted to member_full as well.
FamilyRolesCatalogEntity catalogLettingMembersManage() {
    // The catalog is a local copy, so the extra grant does not reach the built-in one. The loop
    // takes its roles by reference; by value, the grant would be lost.
    FamilyRolesCatalogEntity catalog = defaultFamilyRolesCatalog();
    for (auto& role : catalog.roles)
        if (role.code == QStringLiteral("member_full"))
            role.functions.insert(QStringLiteral("manage_roles"));
    return catalog;
}
} // namespace

class TestFamilyMemberPermissions : public QObject {
    Q_OBJECT
private slots:
    void canManage_data() {
        QTest::addColumn<bool>("serverCatalog");
        QTest::addColumn<FamilyRole>("user");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("manageable");
        // The rows, in this order: an owner-flagged member (role admin), an owner-role member, an
        // admin, a full member, and the user's own row. 1: manageable.
        const QStringList rows{"ownerFlag", "ownerRole", "admin", "memberFull", "own"};
        // Character i of "expected" belongs to rows[i], so the two must be changed together.
        // "00110" for the owner means that the admin and the full member can be managed, but
        // neither kind of owner nor the owner's own row.
        const struct {
            bool server;
            FamilyRole user;
            const char* name;
            const char* expected;
        } table[] = {
            {false, FamilyRole::owner, "owner", "00110"},      {false, FamilyRole::admin, "admin", "00010"},
            {false, FamilyRole::memberFull, "member_full", "00000"},
            {false, FamilyRole::memberView, "member_view", "00000"},
            {true, FamilyRole::owner, "owner", "00110"},       {true, FamilyRole::admin, "admin", "00010"},
            {true, FamilyRole::memberFull, "member_full", "00111"},
            {true, FamilyRole::memberView, "member_view", "00000"},
        };
        // Eight table lines times five rows give forty cases, with tags such as "built-in owner on
        // admin".
        for (const auto& line : table)
            for (int i = 0; i < rows.size(); ++i)
                QTest::addRow("%s %s on %s", line.server ? "server" : "built-in", line.name, qPrintable(rows[i]))
                    << line.server << line.user << rows[i] << (line.expected[i] == '1');
    }
    void canManage() {
        QFETCH(bool, serverCatalog);
        QFETCH(FamilyRole, user);
        QFETCH(QString, row);
        QFETCH(bool, manageable);
        const FamilyRolesCatalogEntity catalog = serverCatalog ? catalogLettingMembersManage() : defaultFamilyRolesCatalog();
        // The own row is a member with the user's own role, flagged as owner if the user is one.
        // canManage() receives no user id, so it cannot tell this row from another member of that
        // role: with the server catalog a full member gets "1" for both. A row name not listed
        // here falls through to the full member.
        FamilyMemberEntity m = row == "ownerFlag"   ? member(FamilyRole::admin, true)
                               : row == "ownerRole" ? member(FamilyRole::owner)
                               : row == "admin"     ? member(FamilyRole::admin)
                               : row == "own"       ? member(user, user == FamilyRole::owner)
                                                    : member(FamilyRole::memberFull);
        QCOMPARE(FamilyMemberRules::canManage(m, user, catalog), manageable);
    }

    // Removal is decided from the user's role and the catalog alone; the member to be removed is
    // not passed in.
    void canRemove_data() {
        QTest::addColumn<FamilyRole>("user");
        QTest::addColumn<bool>("removes");
        QTest::newRow("owner") << FamilyRole::owner << true;
        QTest::newRow("admin") << FamilyRole::admin << true;
        QTest::newRow("member_full") << FamilyRole::memberFull << false;
        QTest::newRow("member_view") << FamilyRole::memberView << false;
    }
    void canRemove() {
        QFETCH(FamilyRole, user);
        QFETCH(bool, removes);
        QCOMPARE(FamilyMemberRules::canRemove(user, defaultFamilyRolesCatalog()), removes);
    }
};

// The rules are plain functions, so an application object without GUI is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestFamilyMemberPermissions)
#include "tst_family_member_permissions.moc"
