// Invitations, members, ownership and creating a family, through the real HTTP client against the
// stand-in.
#include "await_result.h"
#include "standin_families_harness.h"

#include "core/error/make_request.h"

#include <QtTest>

namespace {
QJsonObject bodyOf(const StandinRequest& request) {
    return request.object();
}

// Returns a copy of the newest request to the path. When none was sent it gives an empty request,
// so a comparison fails normally instead of constLast() being called on an empty list.
StandinRequest last(StandinServer& server, const QString& path) {
    const auto sent = server.requestsTo(path);
    return sent.isEmpty() ? StandinRequest() : sent.constLast();
}
} // namespace

// Each test makes its own harness, so accounts, families and logged requests do not carry over
// from one test to the next.
class TestFamiliesMembershipApi : public QObject {
    Q_OBJECT
private slots:
    // The whole road of a family: created, invited into, joined, roles changed, handed over.
    void everyOperationAgainstTheStandin() {
        StandinFamiliesHarness h;
        auto& repo = *h.repository;

        const auto created = await(repo.createFamily(QStringLiteral(" Home ")));
        QVERIFY(created.ok());
        const FamilyEntity family = created.value();
        // The result has the trimmed name, although the body checked below still carries the
        // spaces.
        QCOMPARE(family.name, QStringLiteral("Home"));
        QCOMPARE(family.role, FamilyRole::owner);
        // 100 GiB, or 107374182400 bytes. The LL suffix makes the product 64 bits wide; in a
        // 32-bit int it would overflow.
        QCOMPARE(family.storage.quotaBytes, 100LL * 1024 * 1024 * 1024);
        // Bound to the returned temporary, which the const reference keeps alive to the end of the
        // test.
        const StandinRequest& create = last(*h.server, "/families");
        QCOMPARE(create.method, QByteArray("POST"));
        // Sent as given: trimming is the form's.
        QCOMPARE(bodyOf(create), QJsonObject({{"name", " Home "}}));
        const QString base = QStringLiteral("/families/%1").arg(family.id);

        // Asked for as multi, the invitation is still sent with type single, and the two unset
        // optionals add no key to the body. Whole objects are compared, so an extra key would fail
        // too.
        const auto invite = await(repo.createInvite(family.id, 2, std::nullopt, std::nullopt, "multi"));
        QVERIFY(invite.ok());
        QCOMPARE(bodyOf(last(*h.server, base + "/invites")), QJsonObject({{"role_id", 2}, {"type", "single"}}));
        QCOMPARE(invite.value().status, FamilyInviteStatus::pending);
        QCOMPARE(invite.value().roleId, 2);
        QVERIFY(invite.value().inviteUrl.endsWith("/invite?token=" + invite.value().token));
        // An invitation lasts 72 hours, 259200 seconds, counted from its creation.
        QCOMPARE(invite.value().createdAt.secsTo(invite.value().expiresAt), qint64(72 * 3600));

        // With an address given the body gains the email key, and nothing else about its shape
        // changes.
        const auto mailed = await(repo.createInvite(family.id, 5, QStringLiteral("b@x.test"), std::nullopt, "single"));
        QVERIFY(mailed.ok());
        QCOMPARE(bodyOf(last(*h.server, base + "/invites")),
                 QJsonObject({{"role_id", 5}, {"type", "single"}, {"email", "b@x.test"}}));

        QVERIFY(await(repo.deleteInvite(family.id, mailed.value().id)).ok());
        QCOMPARE(last(*h.server, base + "/invites/" + QString::number(mailed.value().id)).method,
                 QByteArray("DELETE"));
        // Deleting revokes an invitation but does not remove it: both are still listed in the
        // order they were made, the first pending and the mailed one revoked.
        const auto invites = await(repo.getInvites(family.id));
        QVERIFY(invites.ok());
        QCOMPARE(invites.value().size(), 2);
        QCOMPARE(invites.value().at(0).status, FamilyInviteStatus::pending);
        QCOMPARE(invites.value().at(1).status, FamilyInviteStatus::revoked);

        const auto preview = await(repo.previewInvite(invite.value().token));
        QVERIFY(preview.ok());
        QVERIFY(preview.value().valid);
        QCOMPARE(preview.value().familyName, std::optional<QString>("Home"));
        QCOMPARE(preview.value().roleName, std::optional<QString>("Administrator"));
        const StandinRequest& previewSent = last(*h.server, "/families/invites/preview");
        QCOMPARE(previewSent.method, QByteArray("GET"));
        QCOMPARE(previewSent.query.queryItemValue("token"), invite.value().token);
        // Previewing a revoked token is a successful request whose answer says not valid. Callers
        // have to look at valid and not only at ok().
        const auto revoked = await(repo.previewInvite(mailed.value().token));
        QVERIFY(revoked.ok());
        QVERIFY(!revoked.value().valid);
        QVERIFY(revoked.value().reason.has_value());

        const qint64 benId = h.addAccount(QStringLiteral("ben"));
        // From here the requests are Ben's, so it is he who joins with the token Ana created.
        h.signInAs(benId);
        const auto joined = await(repo.acceptInvite(invite.value().token));
        QVERIFY(joined.ok());
        QCOMPARE(joined.value().familyId, family.id);
        QCOMPARE(bodyOf(last(*h.server, "/families/invites/accept")), QJsonObject({{"token", invite.value().token}}));
        // The same user accepting the same token a second time gets a conflict, 409, not a second
        // success.
        const auto again = await(repo.acceptInvite(invite.value().token));
        QVERIFY(!again.ok());
        QCOMPARE(again.failure().statusCode, std::optional<int>(409));
        // Ben is an admin, not the owner: handing over is not his.
        const auto notOwner = await(repo.transferOwnership(family.id, h.anaId));
        QCOMPARE(notOwner.failure().statusCode, std::optional<int>(403));

        h.signInAs(h.anaId);
        const QString benPath = base + "/members/" + QString::number(benId);
        // Takes the admin role from Ben, which leaves the family without a possible successor for
        // the check that follows.
        QVERIFY(await(repo.updateMemberRole(family.id, benId, QStringLiteral("member_full"))).ok());
        QCOMPARE(last(*h.server, benPath).method, QByteArray("PATCH"));
        QCOMPARE(bodyOf(last(*h.server, benPath)), QJsonObject({{"role", "member_full"}}));
        // Nobody may receive the family now: no members request follows.
        const qsizetype membersBefore = h.server->requestsTo(base + "/members").size();
        const auto nobody = await(repo.getSuccessors(family.id));
        QVERIFY(nobody.ok());
        QVERIFY(nobody.value().isEmpty());
        // Compared with the count taken before the call, so members requests from earlier steps
        // would not disturb it.
        QCOMPARE(h.server->requestsTo(base + "/members").size(), membersBefore);

        // As an admin Ben can receive the family again. Carol is put straight into the store as a
        // second admin, with no invitation.
        QVERIFY(await(repo.updateMemberRole(family.id, benId, QStringLiteral("admin"))).ok());
        const qint64 carolId = h.addAccount(QStringLiteral("carol"));
        h.families().addMember(*h.families().byId(family.id), carolId, QStringLiteral("admin"));
        const auto successors = await(repo.getSuccessors(family.id));
        QVERIFY(successors.ok());
        QCOMPARE(successors.value().size(), 2);
        QCOMPARE(successors.value().at(0).userId, benId);
        // The name is looked up in the members answer, which is why a second request is needed
        // once there are successors.
        QCOMPARE(successors.value().at(0).username, QStringLiteral("ben"));
        QCOMPARE(successors.value().at(1).userId, carolId);

        // A transfer only names the next owner. Until that user answers, the family is pending,
        // with a deadline and Ben as the pending owner.
        QVERIFY(await(repo.transferOwnership(family.id, benId)).ok());
        QCOMPARE(bodyOf(last(*h.server, base + "/ownership/transfer")), QJsonObject({{"successor_user_id", benId}}));
        const auto pending = await(repo.getFamily(family.id));
        QCOMPARE(pending.value().family.status, FamilyStatus::ownershipTransferPending);
        QCOMPARE(pending.value().pendingOwnerId, std::optional<qint64>(benId));
        QVERIFY(pending.value().transferDeadline.has_value());

        h.signInAs(benId);
        // Declining passes the offer on: Ben names Carol, and it is then she who can accept.
        QVERIFY(await(repo.declineOwnership(family.id, carolId)).ok());
        QCOMPARE(bodyOf(last(*h.server, base + "/ownership/decline")), QJsonObject({{"successor_user_id", carolId}}));
        h.signInAs(carolId);
        QVERIFY(await(repo.acceptOwnership(family.id)).ok());
        const StandinRequest& accept = last(*h.server, base + "/ownership/accept");
        QCOMPARE(accept.method, QByteArray("POST"));
        QVERIFY(accept.body.isEmpty());
        const auto owned = await(repo.getFamily(family.id));
        // The role is that of the signed-in user, so reading the family as Carol shows that the
        // ownership has reached her.
        QCOMPARE(owned.value().family.role, FamilyRole::owner);
        QCOMPARE(owned.value().family.status, FamilyStatus::active);

        // Carol is the owner now and may remove the former pending owner. Of Ana, Ben and Carol
        // two remain.
        QVERIFY(await(repo.removeMember(family.id, benId)).ok());
        QCOMPARE(last(*h.server, benPath).method, QByteArray("DELETE"));
        const auto members = await(repo.getMembers(family.id));
        QCOMPARE(members.value().size(), 2);
    }

    void outsidersAndLackingRoles() {
        StandinFamiliesHarness h;
        const auto created = await(h.repository->createFamily(QStringLiteral("Home")));
        const qint64 id = created.value().id;
        const qint64 viewer = h.addAccount(QStringLiteral("vic"));
        h.families().addMember(*h.families().byId(id), viewer, QStringLiteral("member_view"));
        const qint64 stranger = h.addAccount(QStringLiteral("sam"));

        h.signInAs(viewer);
        QCOMPARE(await(h.repository->getInvites(id)).failure().statusCode, std::optional<int>(403));
        QCOMPARE(await(h.repository->removeMember(id, h.anaId)).failure().statusCode, std::optional<int>(403));
        // The viewer may not list invitations or remove anyone, but may read the members.
        QVERIFY(await(h.repository->getMembers(id)).ok());
        h.signInAs(stranger);
        // Somebody outside the family gets 404 where a member lacking the role gets 403.
        QCOMPARE(await(h.repository->getMembers(id)).failure().statusCode, std::optional<int>(404));

        h.signInAs(h.anaId);
        // The repository does not check the name itself: the blank one goes out and the server
        // refuses it with 422.
        const auto blank = await(h.repository->createFamily(QStringLiteral("   ")));
        QCOMPARE(blank.failure().statusCode, std::optional<int>(422));
    }

    // A status that is missing, unknown or written in another case is read as pending. "Revoked"
    // with a capital is therefore not revoked.
    void inviteReader_data() {
        QTest::addColumn<QJsonObject>("invite");
        QTest::addColumn<int>("status");
        QTest::newRow("bare") << QJsonObject{{"id", 4}} << int(FamilyInviteStatus::pending);
        QTest::newRow("unknown status") << QJsonObject{{"id", 4}, {"status", "gone"}} << int(FamilyInviteStatus::pending);
        QTest::newRow("case counts") << QJsonObject{{"id", 4}, {"status", "Revoked"}} << int(FamilyInviteStatus::pending);
        QTest::newRow("expired") << QJsonObject{{"id", 4}, {"status", "expired"}} << int(FamilyInviteStatus::expired);
    }
    void inviteReader() {
        QFETCH(QJsonObject, invite);
        QFETCH(int, status);
        StandinFamiliesHarness h;
        h.script("/families/1/invites", "GET", QJsonObject{{"invites", QJsonArray{invite}}});
        const auto result = await(h.repository->getInvites(1));
        QVERIFY(result.ok());
        const FamilyInviteEntity e = result.value().first();
        QCOMPARE(int(e.status), status);
        // Only the id is given in every row. A missing role is read as 0, a missing expiry as the
        // start of the epoch and a missing token as empty text, and none of them makes the answer
        // fail.
        QCOMPARE(e.roleId, 0);
        QCOMPARE(e.expiresAt, QDateTime::fromMSecsSinceEpoch(0));
        QCOMPARE(e.createdAt.timeSpec(), Qt::LocalTime);
        QVERIFY(e.token.isEmpty());
    }

    // The last column picks the call in the test: 0 creates an invitation, 1 accepts one, 2
    // accepts the ownership, 3 previews. Its number has to match the path in the same row.
    void unreadableAnswers_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<int>("operation");
        QTest::newRow("invite without id") << "/families/1/invites" << QByteArray("POST")
                                           << QJsonObject{{"token", "t"}} << 0;
        QTest::newRow("accept without family_id")
            << "/families/invites/accept" << QByteArray("POST") << QJsonObject{{"status", "joined"}} << 1;
        QTest::newRow("ownership without id") << "/families/1/ownership/accept" << QByteArray("POST")
                                              << QJsonObject{{"status", "active"}} << 2;
        // A valid field holding text is an error, whereas a missing one is read as false, as
        // previewWithoutValidIsNotValid shows.
        QTest::newRow("valid of another kind") << "/families/invites/preview" << QByteArray("GET")
                                               << QJsonObject{{"valid", "yes"}} << 3;
    }
    void unreadableAnswers() {
        QFETCH(QString, path);
        QFETCH(QByteArray, method);
        QFETCH(QJsonObject, answer);
        QFETCH(int, operation);
        StandinFamiliesHarness h;
        h.script(path, method, answer);
        std::optional<Failure> failure;
        auto& repo = *h.repository;
        if (operation == 0)
            failure = await(repo.createInvite(1, 2, std::nullopt, std::nullopt, "single")).failure();
        else if (operation == 1)
            failure = await(repo.acceptInvite("t")).failure();
        else if (operation == 2)
            failure = await(repo.acceptOwnership(1)).failure();
        else
            failure = await(repo.previewInvite("t")).failure();
        // All four answers are well-formed JSON objects, so it is the reader that turns them down,
        // with the general message.
        QCOMPARE(failure->message, kUnexpectedError);
    }

    void previewWithoutValidIsNotValid() {
        StandinFamiliesHarness h;
        // Only name and reason are given: name becomes the family name, and the absent role name
        // stays unset instead of turning into empty text.
        h.script("/families/invites/preview", "GET", QJsonObject{{"name", "Home"}, {"reason", "Expired, sorry"}});
        const auto preview = await(h.repository->previewInvite("t"));
        QVERIFY(preview.ok());
        QVERIFY(!preview.value().valid);
        QCOMPARE(preview.value().reason, std::optional<QString>("Expired, sorry"));
        QCOMPARE(preview.value().familyName, std::optional<QString>("Home"));
        QVERIFY(!preview.value().roleName);
    }

    void successorItemsOfMixedKinds() {
        StandinFamiliesHarness h;
        // Successors may be plain numbers or objects with user_id. The text "x" adds nobody, and
        // neither does the object with id 7, as no member has that id.
        h.script("/families/1/ownership/successors", "GET",
                 QJsonObject{{"successors", QJsonArray{3, QJsonObject{{"user_id", 5}}, "x", QJsonObject{{"id", 7}}, 5}}});
        h.script("/families/1/members", "GET",
                 QJsonObject{{"members", QJsonArray{QJsonObject{{"user_id", 9}, {"username", "nine"}},
                                                    QJsonObject{{"user_id", 5}, {"username", "first"}},
                                                    QJsonObject{{"user_id", 5}, {"username", "five"}}}}});
        const auto result = await(h.repository->getSuccessors(1));
        QVERIFY(result.ok());
        // 3 has no member and is dropped; 5 is listed twice; the later member with id 5 wins.
        QCOMPARE(result.value().size(), 2);
        // The result follows the successors' order and keeps repeats, so both entries are user 5.
        // Member 9 is not a successor and does not appear.
        QCOMPARE(result.value().at(0).userId, 5);
        QCOMPARE(result.value().at(0).username, QStringLiteral("five"));
        QCOMPARE(result.value().at(1).userId, 5);
    }

    // Each row leaves no usable id: an empty list, no list, text in its place, or items that
    // cannot be read. None of them is treated as an error.
    void successorsWithoutAListSendNoMembersRequest_data() {
        QTest::addColumn<QJsonObject>("answer");
        QTest::newRow("empty") << QJsonObject{{"successors", QJsonArray{}}};
        QTest::newRow("absent") << QJsonObject{};
        QTest::newRow("not a list") << QJsonObject{{"successors", "3"}};
        QTest::newRow("only unreadable items") << QJsonObject{{"successors", QJsonArray{"x", QJsonValue()}}};
    }
    void successorsWithoutAListSendNoMembersRequest() {
        QFETCH(QJsonObject, answer);
        StandinFamiliesHarness h;
        h.script("/families/1/ownership/successors", "GET", answer);
        const auto result = await(h.repository->getSuccessors(1));
        QVERIFY(result.ok());
        QVERIFY(result.value().isEmpty());
        // With no ids there are no names to look up, so the second request is saved.
        QVERIFY(h.server->requestsTo("/families/1/members").isEmpty());
    }

    void failingMembersRequestFailsTheWhole() {
        StandinFamiliesHarness h;
        h.script("/families/1/ownership/successors", "GET", QJsonObject{{"successors", QJsonArray{5}}});
        // The successors are read well and only the names fail. The result is then the 500 as a
        // whole, not a list of users without names.
        h.server->setFault("/families/1/members", StandinFault{.status = 500, .times = 1});
        const auto result = await(h.repository->getSuccessors(1));
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().statusCode, std::optional<int>(500));
    }
};

// No window is opened, so a core application with its event loop is enough for the HTTP client.
QTEST_GUILESS_MAIN(TestFamiliesMembershipApi)
#include "tst_families_membership_api.moc"
