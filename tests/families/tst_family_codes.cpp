/*
 * Checks the conversion between text codes and the family enums in both directions, along with the
 * order of the capability list and the names written to logs. Three table-driven tests take a code
 * and the expected enum value, carried as an int, from the rows of their _data function. Parsing
 * is exact, and a code that matches nothing gives a default instead of an error: memberView for
 * roles, active for family statuses, pending for invites. The tests share no state and can run in
 * any order.
 */
#include "domain/families/family_codes.h"

#include <QtTest>

class TestFamilyCodes : public QObject {
    Q_OBJECT
private slots:
    void roleFromCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("role");
        QTest::newRow("owner") << "owner" << int(FamilyRole::owner);
        QTest::newRow("admin") << "admin" << int(FamilyRole::admin);
        QTest::newRow("member_full") << "member_full" << int(FamilyRole::memberFull);
        QTest::newRow("editor") << "editor" << int(FamilyRole::editor);
        QTest::newRow("member_view") << "member_view" << int(FamilyRole::memberView);
        // Differing from a known code by case alone, or by one leading space as in " admin" below,
        // is enough to lose the match, so a near miss of "owner" gives memberView and not the
        // owner role.
        QTest::newRow("other case") << "Owner" << int(FamilyRole::memberView);
        QTest::newRow("unknown") << "guest" << int(FamilyRole::memberView);
        QTest::newRow("empty") << "" << int(FamilyRole::memberView);
        QTest::newRow("padded") << " admin" << int(FamilyRole::memberView);
    }
    // QtTest pairs this with roleFromCode_data by name and calls it once per row, so renaming one
    // means renaming the other.
    void roleFromCode() {
        QFETCH(QString, code);
        QFETCH(int, role);
        QCOMPARE(int(familyRoleFromCode(code)), role);
    }

    void statusFromCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        QTest::newRow("active") << "active" << int(FamilyStatus::active);
        QTest::newRow("transfer") << "ownership_transfer_pending"
                                  << int(FamilyStatus::ownershipTransferPending);
        QTest::newRow("liquidating") << "liquidating" << int(FamilyStatus::liquidating);
        QTest::newRow("purging") << "purging" << int(FamilyStatus::purging);
        QTest::newRow("purged") << "purged" << int(FamilyStatus::purged);
        // "PURGED" must come out as active, not purged: the status lookup ignores no case
        // differences either.
        QTest::newRow("other case") << "PURGED" << int(FamilyStatus::active);
        QTest::newRow("unknown") << "frozen" << int(FamilyStatus::active);
        QTest::newRow("empty") << "" << int(FamilyStatus::active);
    }
    void statusFromCode() {
        QFETCH(QString, code);
        QFETCH(int, status);
        QCOMPARE(int(familyStatusFromCode(code)), status);
    }

    void inviteStatusFromCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        QTest::newRow("pending") << "pending" << int(FamilyInviteStatus::pending);
        QTest::newRow("accepted") << "accepted" << int(FamilyInviteStatus::accepted);
        QTest::newRow("revoked") << "revoked" << int(FamilyInviteStatus::revoked);
        QTest::newRow("expired") << "expired" << int(FamilyInviteStatus::expired);
        QTest::newRow("unknown") << "used" << int(FamilyInviteStatus::pending);
        QTest::newRow("other case") << "Expired" << int(FamilyInviteStatus::pending);
    }
    void inviteStatusFromCode() {
        QFETCH(QString, code);
        QFETCH(int, status);
        QCOMPARE(int(familyInviteStatusFromCode(code)), status);
    }

    // Encoding and then decoding exposes a value whose code the parser doesn't know: if "purging"
    // were missing there, it would come back as active and fail the comparison.
    void codesRoundTrip() {
        for (FamilyRole role : allFamilyRoles())
            QCOMPARE(familyRoleFromCode(codeOf(role)), role);
        for (FamilyStatus status : allFamilyStatuses())
            QCOMPARE(familyStatusFromCode(codeOf(status)), status);
        for (FamilyInviteStatus status : allFamilyInviteStatuses())
            QCOMPARE(familyInviteStatusFromCode(codeOf(status)), status);
        // An empty list would let the loops above pass without checking a thing, so these sizes
        // must follow when a role or status is added.
        QCOMPARE(allFamilyRoles().size(), 5);
        QCOMPARE(allFamilyStatuses().size(), 5);
    }

    void capabilitiesInCatalogOrder() {
        const auto& all = allFamilyCapabilities();
        QCOMPARE(all.size(), 22);
        QCOMPARE(codeOf(all.first()), QStringLiteral("create_album"));
        QCOMPARE(codeOf(all.last()), QStringLiteral("cleanup_media"));
        QCOMPARE(codeOf(FamilyCapability::moveMediaBetweenAlbums),
                 QStringLiteral("move_media_between_albums"));
        // Pins the number as well as the code: a plain enumerator inserted ahead of this one would
        // make it 11.
        QCOMPARE(int(FamilyCapability::moveMediaBetweenAlbums), 10);
    }

    void textForm() {
        // The log form is built from the type and enumerator names, so it reads memberView where
        // the code is "member_view".
        QCOMPARE(logText(FamilyRole::memberView), QStringLiteral("FamilyRole.memberView"));
        QCOMPARE(logText(FamilyStatus::ownershipTransferPending),
                 QStringLiteral("FamilyStatus.ownershipTransferPending"));
        QCOMPARE(logText(FamilyInviteStatus::revoked), QStringLiteral("FamilyInviteStatus.revoked"));
    }
};

QTEST_GUILESS_MAIN(TestFamilyCodes)
#include "tst_family_codes.moc"
