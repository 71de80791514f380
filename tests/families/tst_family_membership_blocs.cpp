// The member sheet's and the crown sheets' state holders, through the real HTTP client against the
// stand-in.
#include "await_result.h"
#include "standin_families_harness.h"

#include "presentation/family_member_actions/family_member_actions_bloc.h"
#include "presentation/ownership_transfer/ownership_transfer_bloc.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// ana owns "Home" with ben (member_full), cleo (admin) and dan (editor).
struct Family {
    qint64 id = 0;
    qint64 ben = 0;
    qint64 cleo = 0;
    qint64 dan = 0;
};

// Accounts must exist before they can become members, so the three are added first. The roles
// differ on purpose: the tests rely on cleo being the one admin, and on dan's role not allowing
// him to manage others.
Family homeOf(StandinFamiliesHarness& h) {
    Family f;
    f.ben = h.addAccount(QStringLiteral("ben"));
    f.cleo = h.addAccount(QStringLiteral("cleo"));
    f.dan = h.addAccount(QStringLiteral("dan"));
    StandinFamily& family = h.families().addFamily(QStringLiteral("Home"), h.anaId);
    h.families().addMember(family, f.ben, QStringLiteral("member_full"));
    h.families().addMember(family, f.cleo, QStringLiteral("admin"));
    h.families().addMember(family, f.dan, QStringLiteral("editor"));
    f.id = family.id;
    return f;
}

// The use cases come from the service locator, so the harness must have been created before this
// is called.
std::unique_ptr<FamilyMemberActionsBloc> memberBloc(qint64 familyId, qint64 userId, const QString& role) {
    return std::make_unique<FamilyMemberActionsBloc>(familyId, userId, role, sl().get<UpdateMemberRoleUsecase>(),
                                                     sl().get<RemoveMemberUsecase>());
}

// Needs the harness first, like memberBloc(). No candidates are loaded yet: a test either requests
// them or hands them in with provideCandidates().
std::unique_ptr<OwnershipTransferBloc> ownershipBloc(qint64 familyId) {
    return std::make_unique<OwnershipTransferBloc>(familyId, sl().get<FetchSuccessorsUsecase>(),
                                                   sl().get<TransferOwnershipUsecase>(),
                                                   sl().get<AcceptOwnershipUsecase>(),
                                                   sl().get<DeclineOwnershipUsecase>());
}

// The role is admin whatever role the account has on the server. A test can thus offer a candidate
// whom the server will refuse.
FamilyMemberEntity memberOf(qint64 userId, const QString& name) {
    FamilyMemberEntity m;
    m.userId = userId;
    m.username = name;
    m.role = FamilyRole::admin;
    return m;
}
} // namespace

class TestFamilyMembershipBlocs : public QObject {
    Q_OBJECT
private slots:
    // The harness is a local of each test and is already destroyed when this runs. Emptying the
    // locator afterwards keeps one test's use cases from being found by the next.
    void cleanup() { sl().reset(); }

    // The selected role sends nothing; another one is sent and reported; taps meanwhile send nothing.
    void roleChange() {
        StandinFamiliesHarness h;
        const Family f = homeOf(h);
        auto bloc = memberBloc(f.id, f.ben, QStringLiteral("member_full"));
        const QString path = QStringLiteral("/families/%1/members/%2").arg(f.id).arg(f.ben);
        // await() lets the handler run to its end, so the empty request list below means that
        // nothing was sent, not that a request is still on its way.
        await(bloc->handleRoleChange(QStringLiteral("member_full")));
        QVERIFY(h.server->requestsTo(path).isEmpty());
        QCOMPARE(bloc->state().status, FamilyMemberActionsStatus::idle);

        // changeRole() returns before the server has answered, and the state must already be
        // "submitting" by then. That state is what makes the two calls below have no effect.
        bloc->changeRole(QStringLiteral("member_view"));
        QCOMPARE(bloc->state().status, FamilyMemberActionsStatus::submitting);
        bloc->changeRole(QStringLiteral("admin"));
        bloc->remove();
        QTRY_COMPARE(bloc->state().status, FamilyMemberActionsStatus::roleUpdated);
        // Gives a request wrongly sent by one of the two ignored calls time to reach the server
        // before the requests are counted.
        QTest::qWait(50);
        const auto sent = h.server->requestsTo(path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("PATCH"));
        QCOMPARE(sent.first().object(), QJsonObject({{"role", "member_view"}}));
        QCOMPARE(h.families().roleOf(f.id, f.ben), std::optional<QString>("member_view"));
    }

    // A refusal keeps the requested role selected: tapping it again sends nothing, the former one does.
    void aRefusedRoleChange() {
        StandinFamiliesHarness h;
        const Family f = homeOf(h);
        // Signing in again after the family is built makes dan the sender of the requests that
        // follow.
        h.signInAs(f.dan); // an editor may not manage roles: 403
        auto bloc = memberBloc(f.id, f.ben, QStringLiteral("member_full"));
        await(bloc->handleRoleChange(QStringLiteral("admin")));
        QCOMPARE(bloc->state().status, FamilyMemberActionsStatus::failure);
        // The client's text for a refusal (403).
        QCOMPARE(bloc->state().errorMessage, QStringLiteral("You do not have permission for this action."));
        // The selection moved from member_full to admin when the request was made, and the refusal
        // does not move it back. Asking for admin again therefore matches the selection and the
        // count stays at 1, while member_full now differs from it and brings the count to 2.
        QCOMPARE(bloc->state().selectedRoleCode, QStringLiteral("admin"));
        const QString path = QStringLiteral("/families/%1/members/%2").arg(f.id).arg(f.ben);
        await(bloc->handleRoleChange(QStringLiteral("admin")));
        QCOMPARE(h.server->requestsTo(path).size(), 1);
        await(bloc->handleRoleChange(QStringLiteral("member_full")));
        QCOMPARE(h.server->requestsTo(path).size(), 2);
    }

    void removal() {
        StandinFamiliesHarness h;
        const Family f = homeOf(h);
        auto refused = memberBloc(f.id, h.anaId, QStringLiteral("owner"));
        await(refused->handleRemove()); // the owner cannot be removed
        QCOMPARE(refused->state().status, FamilyMemberActionsStatus::failure);
        auto bloc = memberBloc(f.id, f.dan, QStringLiteral("editor"));
        await(bloc->handleRemove());
        QCOMPARE(bloc->state().status, FamilyMemberActionsStatus::removed);
        const auto sent = h.server->requestsTo(QStringLiteral("/families/%1/members/%2").arg(f.id).arg(f.dan));
        // The refused removal went to the path of ana's membership, so this list holds nothing but
        // requests about dan.
        QCOMPARE(sent.last().method, QByteArray("DELETE"));
        // roleOf() gives an empty optional for someone who is not a member.
        QVERIFY(!h.families().roleOf(f.id, f.dan));
    }

    // The owner's candidates are the members who may receive the family; the first is preselected.
    void candidatesAndTransfer() {
        StandinFamiliesHarness h;
        const Family f = homeOf(h);
        auto bloc = ownershipBloc(f.id);
        await(bloc->handleCandidatesRequested());
        QCOMPARE(bloc->state().status, OwnershipTransferStatus::ready);
        // Of the three other members cleo alone qualifies, being an admin; ben as a full member
        // and dan as an editor are left out by the server.
        QCOMPARE(bloc->state().candidates.size(), 1);
        QCOMPARE(bloc->state().candidates.first().userId, f.cleo);
        QCOMPARE(bloc->state().selectedSuccessorId, std::optional<qint64>(f.cleo));
        QCOMPARE(bloc->state().selectedName(), QStringLiteral("cleo"));
        // No successor is chosen by hand: the transfer uses the preselected first candidate.
        await(bloc->handleTransfer());
        QCOMPARE(bloc->state().status, OwnershipTransferStatus::transferred);
        const auto sent = h.server->requestsTo(QStringLiteral("/families/%1/ownership/transfer").arg(f.id));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().object(), QJsonObject({{"successor_user_id", f.cleo}}));
        // A transfer merely names the pending owner. The ownerId changes when that person accepts,
        // as acceptAndDecline() shows.
        QCOMPARE(h.families().byId(f.id)->pendingOwnerId, std::optional<qint64>(f.cleo));
    }

    void candidatesWhenNoneOrFailing_data() {
        QTest::addColumn<bool>("failing");
        QTest::newRow("no candidates") << false;
        QTest::newRow("the request fails") << true;
    }
    void candidatesWhenNoneOrFailing() {
        QFETCH(bool, failing);
        StandinFamiliesHarness h;
        StandinFamily& alone = h.families().addFamily(QStringLiteral("Alone"), h.anaId);
        const qint64 id = alone.id;
        // One answer is replaced by an error 500, so both rows end with an empty list and differ
        // in status and message: an empty list is a normal "ready", a failed request is not.
        if (failing)
            h.server->setFault(QStringLiteral("/families/%1/ownership/successors").arg(id),
                               StandinFault{.status = 500, .body = R"({"error":{"message":"Down"}})", .times = 1});
        auto bloc = ownershipBloc(id);
        await(bloc->handleCandidatesRequested());
        QCOMPARE(bloc->state().status, failing ? OwnershipTransferStatus::failure : OwnershipTransferStatus::ready);
        QVERIFY(bloc->state().candidates.isEmpty());
        QVERIFY(!bloc->state().selectedSuccessorId);
        QCOMPARE(bloc->state().errorMessage.isEmpty(), !failing);
        // Without a selection nothing is sent.
        await(bloc->handleTransfer());
        QVERIFY(h.server->requestsTo(QStringLiteral("/families/%1/ownership/transfer").arg(id)).isEmpty());
    }

    // The pending owner accepts (no body) or passes the crown on; a refusal keeps list and selection.
    void acceptAndDecline() {
        StandinFamiliesHarness h;
        const Family f = homeOf(h);
        StandinFamily* family = h.families().byId(f.id);
        family->status = QStringLiteral("ownership_transfer_pending");
        family->pendingOwnerId = f.cleo;
        h.signInAs(f.cleo);

        auto bloc = ownershipBloc(f.id);
        // The list is handed in instead of fetched, and the first entry is preselected just as
        // after a fetch.
        bloc->provideCandidates(QList<FamilyMemberEntity>{memberOf(f.ben, "ben"), memberOf(f.dan, "dan")});
        QCOMPARE(bloc->state().status, OwnershipTransferStatus::ready);
        QCOMPARE(bloc->state().selectedSuccessorId, std::optional<qint64>(f.ben));
        // ben may not receive the family (a full member): refused; everything stays.
        await(bloc->handleDecline());
        QCOMPARE(bloc->state().status, OwnershipTransferStatus::failure);
        QVERIFY(!bloc->state().errorMessage.isEmpty());
        QCOMPARE(bloc->state().candidates.size(), 2);
        QCOMPARE(bloc->state().selectedSuccessorId, std::optional<qint64>(f.ben));
        const auto declined = h.server->requestsTo(QStringLiteral("/families/%1/ownership/decline").arg(f.id));
        QCOMPARE(declined.last().object(), QJsonObject({{"successor_user_id", f.ben}}));

        // Accepting works directly from the failure state, so a refused decline does not block the
        // next action.
        await(bloc->handleAccept());
        QCOMPARE(bloc->state().status, OwnershipTransferStatus::accepted);
        const auto accepted = h.server->requestsTo(QStringLiteral("/families/%1/ownership/accept").arg(f.id));
        QCOMPARE(accepted.size(), 1);
        // The signed-in account says who accepts, so the request carries no body.
        QVERIFY(accepted.first().body.isEmpty());
        // Now the family itself has changed hands, not just its pending owner.
        QCOMPARE(h.families().byId(f.id)->ownerId, f.cleo);
    }

    // A sheet closing drops its state holder while a request runs: the late answer touches nothing.
    void anAnswerAfterTheHolderIsGone_data() {
        QTest::addColumn<bool>("crown");
        QTest::newRow("member actions") << false;
        QTest::newRow("crown") << true;
    }
    // In each branch the state holder lives in the inner block, so it is destroyed at the closing
    // brace while its request is still running. The delayed answer comes after that.
    void anAnswerAfterTheHolderIsGone() {
        QFETCH(bool, crown);
        StandinFamiliesHarness h;
        const Family f = homeOf(h);
        const QString path = crown ? QStringLiteral("/families/%1/ownership/transfer").arg(f.id)
                                   : QStringLiteral("/families/%1/members/%2").arg(f.id).arg(f.ben);
        // The prepared answer is a success held back for 100 ms, long enough for the holder to be
        // gone before it arrives.
        h.server->setFault(path, StandinFault{.status = 200, .body = "{}", .delayMs = 100, .times = 1});
        if (crown) {
            auto bloc = ownershipBloc(f.id);
            bloc->provideCandidates(QList<FamilyMemberEntity>{memberOf(f.cleo, "cleo")});
            bloc->submitTransfer();
        } else {
            auto bloc = memberBloc(f.id, f.ben, QStringLiteral("member_full"));
            bloc->changeRole(QStringLiteral("admin"));
        }
        // Confirms that the request did go out although its sender is gone; otherwise there would
        // be no late answer to test.
        QTRY_COMPARE(h.server->requestsTo(path).size(), 1);
        // 250 ms outlast the 100 ms delay, so the answer arrives inside this test. Nothing is
        // compared afterwards: the test passes if handling the answer does not crash.
        QTest::qWait(250); // the answer arrives with nobody to take it
    }

    // Naming someone who is not a member is refused (409); nothing changes on the server.
    void passingToANonMember() {
        StandinFamiliesHarness h;
        const Family f = homeOf(h);
        StandinFamily* family = h.families().byId(f.id);
        family->status = QStringLiteral("ownership_transfer_pending");
        family->pendingOwnerId = f.cleo;
        h.signInAs(f.cleo);
        auto bloc = ownershipBloc(f.id);
        // The list is taken as given, without a check of membership, so the unknown id gets as far
        // as the server and is refused there.
        bloc->provideCandidates(QList<FamilyMemberEntity>{memberOf(424242, "stranger")});
        await(bloc->handleDecline());
        QCOMPARE(bloc->state().status, OwnershipTransferStatus::failure);
        QVERIFY(!bloc->state().errorMessage.isEmpty());
        const auto sent = h.server->requestsTo(QStringLiteral("/families/%1/ownership/decline").arg(f.id));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().object(), QJsonObject({{"successor_user_id", 424242}}));
        QCOMPARE(h.families().byId(f.id)->pendingOwnerId, std::optional<qint64>(f.cleo));
        // dan is not in the list handed in above, which holds the stranger alone.
        // selectSuccessor() accepts his id all the same, and does so after a failure.
        bloc->selectSuccessor(f.dan);
        QCOMPARE(bloc->state().selectedSuccessorId, std::optional<qint64>(f.dan));
    }
};

// These state holders need an event loop for the HTTP client and the waits, but no window, so the
// variant without GUI is enough.
QTEST_GUILESS_MAIN(TestFamilyMembershipBlocs)
#include "tst_family_membership_blocs.moc"
