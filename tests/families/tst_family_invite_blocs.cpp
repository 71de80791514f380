// The invite sheet's and the join screen's state holders, through the real HTTP client against the
// stand-in; and the request log of an invitation's whole road, which must never hold its token.
#include "await_result.h"
#include "standin_families_harness.h"

#include "domain/families/family_roles_cache.h"
#include "presentation/family_invite/accept_invite_bloc.h"
#include "presentation/family_invite/create_invite_bloc.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

namespace {
// In seconds, the same unit as now() and the invites' timestamps.
constexpr qint64 kHour = 3600;

qint64 now() {
    return QDateTime::currentSecsSinceEpoch();
}

// A family of ana's with the given invites (created an hour apart, newest last).
qint64 familyWithInvites(StandinFamiliesHarness& h, const QList<StandinInvite>& invites) {
    // addFamily returns a reference into the store, so assigning the invites here changes the
    // family the server answers with. The list is replaced, not extended.
    StandinFamily& family = h.families().addFamily(QStringLiteral("Home"), h.anaId);
    family.invites = invites;
    return family.id;
}

// An open invite one hour into a 72-hour life: 1 hour behind it, 71 ahead. Invites made in a row
// get nearly the same times and differ by id and token. The id is drawn from the harness's store,
// so the invite belongs in a family of that same harness.
StandinInvite pending(StandinFamiliesHarness& h, const QString& token, qint64 roleId = 3) {
    StandinInvite invite;
    invite.id = h.families().nextInviteId();
    invite.token = token;
    invite.roleId = roleId;
    invite.createdAt = now() - kHour;
    invite.expiresAt = now() + 71 * kHour;
    return invite;
}

// Takes the use cases from sl(), so the test's harness has to be created first. The roles cache is
// new for each bloc, so no roles carry over from another one.
std::unique_ptr<CreateInviteBloc> makeCreateBloc(qint64 familyId) {
    auto cache = std::make_shared<FamilyRolesCache>(sl().get<FetchFamilyRolesUsecase>());
    return std::make_unique<CreateInviteBloc>(familyId, sl().get<FetchInvitesUsecase>(),
                                              sl().get<CreateInviteUsecase>(), sl().get<DeleteInviteUsecase>(),
                                              cache);
}

// Needs no family id: the bloc learns the family from the previewed token.
std::unique_ptr<AcceptInviteBloc> makeAcceptBloc() {
    return std::make_unique<AcceptInviteBloc>(sl().get<PreviewInviteUsecase>(), sl().get<AcceptInviteUsecase>());
}

// Comparing bare ids checks both membership and order, and keeps a failure message readable.
QList<qint64> idsOf(const QList<FamilyInviteEntity>& invites) {
    QList<qint64> ids;
    for (const auto& invite : invites)
        ids << invite.id;
    return ids;
}

// One invite as the server would send it, for scripted answers. Token and link derive from the id,
// so 12 gives "tok12", and status and expiry can be set independently, even to a pair that
// disagrees.
QJsonObject inviteJson(qint64 id, const QString& status, qint64 expiresAt) {
    return {{"id", id},         {"token", QStringLiteral("tok%1").arg(id)},
            {"invite_url", QStringLiteral("https://q.test/invite?token=tok%1").arg(id)},
            {"role_id", 3},     {"status", status},
            {"expires_at", expiresAt}, {"created_at", now() - kHour}};
}
} // namespace

// Each test creates a harness, then a bloc, and drives it through its handle... methods, which are
// awaited so the state can be checked directly afterwards. submit() is the exception: it returns
// at once, so its outcome has to be polled for.
class TestFamilyInviteBlocs : public QObject {
    Q_OBJECT
private slots:
    // Runs once the test's local harness and blocs are gone, and empties the registry so that the
    // next test starts with use cases of its own.
    void cleanup() { sl().reset(); }

    void opensOnTheFormWithoutPendingInvites() {
        StandinFamiliesHarness h;
        const qint64 familyId = familyWithInvites(h, {});
        auto bloc = makeCreateBloc(familyId);
        await(bloc->handleStart());
        QCOMPARE(bloc->state().status, CreateInviteStatus::form);
        // The preselected role is not simply the first on offer: "admin" heads the list checked
        // below.
        QCOMPARE(bloc->state().selectedRoleCode(), QStringLiteral("member_full"));
        QStringList codes;
        for (const auto& role : bloc->state().roles)
            codes << role.code;
        // The owner's role is never offered.
        QCOMPARE(codes, QStringList({"admin", "member_full", "editor", "member_view"}));
    }

    // Only pending invites count, in the server's order, even one whose expiry has passed.
    void opensOnTheFirstPendingInvite() {
        StandinFamiliesHarness h;
        const qint64 familyId = familyWithInvites(h, {});
        // Of these five only 12 and 15 have the status "pending". 14 and 15 both expired an hour
        // ago, yet 15 stays, which shows that the status text decides and not the clock.
        const QJsonArray answer{inviteJson(11, "accepted", now() + kHour), inviteJson(12, "pending", now() + kHour),
                                inviteJson(13, "revoked", now() + kHour), inviteJson(14, "expired", now() - kHour),
                                inviteJson(15, "pending", now() - kHour)};
        // The scripted answer stands in for the family's own list, which is empty here.
        h.script(QStringLiteral("/families/%1/invites").arg(familyId), "GET", QJsonObject{{"invites", answer}});
        auto bloc = makeCreateBloc(familyId);
        await(bloc->handleStart());
        QCOMPARE(bloc->state().status, CreateInviteStatus::result);
        QCOMPARE(idsOf(bloc->state().invites), QList<qint64>({12, 15}));
        // The active invite is the first one left after filtering, so 12 and not 15.
        QCOMPARE(bloc->state().activeInvite->id, 12);
    }

    void aFailedListGivesTheFormSilently() {
        StandinFamiliesHarness h;
        // The family does have an invite, so the empty list checked below can only come from the
        // failed request.
        const qint64 familyId = familyWithInvites(h, {pending(h, "aaaa")});
        h.server->setFault(QStringLiteral("/families/%1/invites").arg(familyId),
                           StandinFault{.status = 500, .body = R"({"error":"boom"})", .times = 1, .method = "GET"});
        auto bloc = makeCreateBloc(familyId);
        await(bloc->handleStart());
        QCOMPARE(bloc->state().status, CreateInviteStatus::form);
        QVERIFY(bloc->state().invites.isEmpty());
        QCOMPARE(bloc->state().errorMessage, QString());
        QCOMPARE(bloc->state().selectedRoleCode(), QStringLiteral("member_full"));
    }

    // Two taps in a row make one invite; it heads the list, is shown, and empties the contact.
    void twoQuickSubmitsCreateOneInvite() {
        StandinFamiliesHarness h;
        const qint64 familyId = familyWithInvites(h, {pending(h, "older-token")});
        auto bloc = makeCreateBloc(familyId);
        await(bloc->handleStart());
        // The existing invite made the bloc open on the result, so the form has to be asked for
        // before it is filled in.
        bloc->requestForm();
        bloc->changeRole(QStringLiteral("member_view"));
        bloc->changeContact(QStringLiteral("  ben@example.test "));
        const QString path = QStringLiteral("/families/%1/invites").arg(familyId);
        // handleStart has already listed invites on this same path. Without clearing, that GET
        // would be counted with the creation.
        h.server->clearRequests();
        // Neither call waits for the answer, so the second arrives while the first is still under
        // way and has to be dropped.
        bloc->submit();
        bloc->submit();
        QTRY_COMPARE(bloc->state().status, CreateInviteStatus::result);
        // The result appears after the first answer. The short wait gives a wrongly sent second
        // request time to reach the server before the count.
        QTest::qWait(50);
        const auto sent = h.server->requestsTo(path);
        QCOMPARE(sent.size(), 1);
        // The blanks around the address are gone, and the role code "member_view" has become the
        // id 5.
        QCOMPARE(sent.first().object(),
                 QJsonObject({{"role_id", 5}, {"type", "single"}, {"email", "ben@example.test"}}));
        QCOMPARE(bloc->state().invites.size(), 2);
        // The new invite stands before the older one and is the active one, so the sheet shows
        // what was just made.
        QCOMPARE(bloc->state().activeInvite, bloc->state().invites.first());
        QCOMPARE(bloc->state().contact, QString());
        QCOMPARE(bloc->state().selectedRoleCode(), QStringLiteral("member_view"));
        // Create another keeps the chosen role.
        bloc->requestForm();
        QCOMPARE(bloc->state().status, CreateInviteStatus::form);
        QCOMPARE(bloc->state().selectedRoleCode(), QStringLiteral("member_view"));
    }

    void aFailedCreationKeepsTheForm() {
        StandinFamiliesHarness h;
        const qint64 familyId = familyWithInvites(h, {});
        auto bloc = makeCreateBloc(familyId);
        await(bloc->handleStart());
        bloc->changeContact(QStringLiteral("+49 30 123"));
        // Limited to one POST, so only the creation is refused.
        h.server->setFault(QStringLiteral("/families/%1/invites").arg(familyId),
                           StandinFault{.status = 403,
                                        .body = R"({"error":{"code":"FORBIDDEN","message":"Not allowed"}})",
                                        .times = 1,
                                        .method = "POST"});
        await(bloc->handleSubmit());
        QCOMPARE(bloc->state().status, CreateInviteStatus::failure);
        QVERIFY(!bloc->state().errorMessage.isEmpty());
        // The typed contact is kept so the user can try again, whereas a successful creation
        // empties it.
        QCOMPARE(bloc->state().contact, QStringLiteral("+49 30 123"));
        QCOMPARE(bloc->state().selectedRoleCode(), QStringLiteral("member_full"));
    }

    void revoking_data() {
        QTest::addColumn<int>("revokedIndex");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<int>("activeIndex"); // -1: none, the form
        // Both indexes point into the original three invites. Revoking 0, the active one, leaves 1
        // and 2, so 1 takes its place; revoking 2 leaves 0 active.
        QTest::newRow("the active one: the next is shown") << 0 << 2 << 1;
        QTest::newRow("another one: the active stays") << 2 << 2 << 0;
    }
    void revoking() {
        QFETCH(int, revokedIndex);
        QFETCH(int, remaining);
        QFETCH(int, activeIndex);
        StandinFamiliesHarness h;
        const QList<StandinInvite> invites{pending(h, "t1"), pending(h, "t2"), pending(h, "t3")};
        const qint64 familyId = familyWithInvites(h, invites);
        auto bloc = makeCreateBloc(familyId);
        await(bloc->handleStart());
        await(bloc->handleRevoke(invites[revokedIndex].id));
        QCOMPARE(bloc->state().invites.size(), remaining);
        QCOMPARE(bloc->state().status, CreateInviteStatus::result);
        QCOMPARE(bloc->state().activeInvite->id, invites[activeIndex].id);
        QCOMPARE(h.families().byId(familyId)->invites[revokedIndex].revoked, true);
    }

    void revokingTheLastReturnsToTheForm() {
        StandinFamiliesHarness h;
        const StandinInvite only = pending(h, "only");
        const qint64 familyId = familyWithInvites(h, {only});
        auto bloc = makeCreateBloc(familyId);
        await(bloc->handleStart());
        await(bloc->handleRevoke(only.id));
        QCOMPARE(bloc->state().status, CreateInviteStatus::form);
        // With no invite left activeInvite is empty, so it may be read only after a check, or in
        // the result state as the tests above do.
        QVERIFY(!bloc->state().activeInvite);
        QVERIFY(bloc->state().invites.isEmpty());
    }

    // The same refusal twice changes nothing the second time, so the sheet shows it once.
    void theSameRevokeFailureTwiceIsOneChange() {
        StandinFamiliesHarness h;
        const StandinInvite only = pending(h, "only");
        const qint64 familyId = familyWithInvites(h, {only});
        auto bloc = makeCreateBloc(familyId);
        await(bloc->handleStart());
        // Attached after handleStart, so the changes made while opening are not counted.
        QSignalSpy changes(bloc.get(), &CreateInviteBloc::stateChanged);
        await(bloc->handleRevoke(999)); // no such invite: 404
        await(bloc->handleRevoke(999));
        // The first refusal sets the message, and the second leads to an equal state, which is not
        // announced. A total of one also means that revoking announces no in-between state.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(bloc->state().errorMessage.isEmpty(), false);
        QCOMPARE(bloc->state().status, CreateInviteStatus::result);
        QCOMPARE(bloc->state().invites.size(), 1);
    }

    // The pasted column holds a keyword, not the text itself; preview() turns it into a token or
    // link. The kind is "generic" for a successful preview too, so it says something about an
    // error only together with the status.
    void preview_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("kind");
        QTest::newRow("link") << "link" << "previewLoaded" << "generic";
        QTest::newRow("bare token with blanks") << "bare" << "previewLoaded" << "generic";
        QTest::newRow("revoked") << "revoked" << "previewInvalid" << "revoked";
        QTest::newRow("expired") << "expired" << "previewInvalid" << "expired";
        QTest::newRow("full family") << "full" << "previewInvalid" << "limitReached";
        QTest::newRow("unknown token") << "nothing-like-it" << "previewInvalid" << "generic";
    }
    void preview() {
        QFETCH(QString, pasted);
        QFETCH(QString, status);
        QFETCH(QString, kind);
        StandinFamiliesHarness h;
        // The seeded families belong to a second account, so the signed-in one previews them as an
        // outsider.
        h.families().seedFor(h.addAccount(QStringLiteral("owner")));
        // Every keyword without a token of its own falls through to kJoin. For "nothing-like-it"
        // that value goes unused, as the keyword itself is sent below.
        const QString tokenOf = pasted == "revoked"   ? StandinSeedInvites::kRevoked
                                : pasted == "expired" ? StandinSeedInvites::kExpired
                                : pasted == "full"    ? StandinSeedInvites::kFull
                                                      : StandinSeedInvites::kJoin;
        const QString text = pasted == "link" ? h.server->baseUrl().toString() + "/invite?token=" + tokenOf
                             : pasted == "bare" ? "  " + tokenOf + "  "
                             : pasted == "nothing-like-it" ? pasted
                                                           : tokenOf;
        auto bloc = makeAcceptBloc();
        await(bloc->handlePreview(text));
        QCOMPARE(bloc->state().statusName(), status);
        QCOMPARE(bloc->state().errorKindName(), kind);
        if (status == "previewLoaded") {
            QCOMPARE(bloc->state().familyName(), StandinSeedInvites::kJoinFamily);
            // Whether a link or a padded token was pasted, the state keeps the bare token, which
            // is what accepting needs.
            QCOMPARE(bloc->state().token, StandinSeedInvites::kJoin);
        }
    }

    void anEmptyTextSendsNothing() {
        StandinFamiliesHarness h;
        auto bloc = makeAcceptBloc();
        // Watching the signal as well as the requests shows that blank text does not even cause a
        // brief loading state.
        QSignalSpy changes(bloc.get(), &AcceptInviteBloc::stateChanged);
        await(bloc->handlePreview(QStringLiteral("   ")));
        QCOMPARE(changes.size(), 0);
        QVERIFY(h.server->requestsTo(QStringLiteral("/families/invites/preview")).isEmpty());
    }

    // Joining reports the family; a refused join returns to the preview with the server's message.
    void acceptAndARefusedAccept() {
        StandinFamiliesHarness h;
        h.families().seedFor(h.addAccount(QStringLiteral("owner")));
        auto bloc = makeAcceptBloc();
        // handleAccept takes no argument and works with the token this preview stored, so the
        // preview has to come first.
        await(bloc->handlePreview(StandinSeedInvites::kJoin));
        h.server->setFault(QStringLiteral("/families/invites/accept"),
                           StandinFault{.status = 409,
                                        .body = R"({"error":{"code":"ALREADY_MEMBER","message":"Already in"}})",
                                        .times = 1});
        await(bloc->handleAccept());
        QCOMPARE(bloc->state().statusName(), QStringLiteral("previewLoaded"));
        QVERIFY(!bloc->state().errorMessage.isEmpty());
        QCOMPARE(bloc->state().familyName(), StandinSeedInvites::kJoinFamily);

        // Tried again without a new preview, which works because the refusal left token and
        // preview in place.
        await(bloc->handleAccept());
        QCOMPARE(bloc->state().statusName(), QStringLiteral("accepted"));
        const qint64 joined = bloc->state().joinedFamilyId();
        QVERIFY(joined > 0);
        QCOMPARE(h.families().byId(joined)->name, StandinSeedInvites::kJoinFamily);
        QVERIFY(h.families().roleOf(joined, h.anaId).has_value());
        // Back to manual entry with the token forgotten, so it cannot be accepted by a later call.
        bloc->reset();
        QCOMPARE(bloc->state().statusName(), QStringLiteral("manualEntry"));
        QCOMPARE(bloc->state().token, QString());
    }

    // Whoever holds a token joins the family: listing, creating, previewing and accepting write none
    // to the request log.
    void theRequestLogHoldsNoInviteToken() {
        // Declared before the harness because the lambda holds a reference to it: locals are
        // destroyed in reverse order, so the log outlives anything the harness still writes while
        // closing.
        QStringList log;
        StandinFamiliesHarness h([&log](QtMsgType, const QString& text) { log << text; });
        const StandinInvite seeded = pending(h, "seeded-secret-token");
        const qint64 familyId = familyWithInvites(h, {seeded});
        auto create = makeCreateBloc(familyId);
        await(create->handleStart());
        await(create->handleSubmit());
        QCOMPARE(create->state().status, CreateInviteStatus::result);
        const QString created = create->state().activeInvite->token;

        // The family's owner is already a member, so a new account signs in to do the joining.
        h.signInAs(h.addAccount(QStringLiteral("ben")));
        auto accept = makeAcceptBloc();
        // Previews the full link, so the token has to be kept out of the log in this form as well.
        await(accept->handlePreview(create->state().activeInvite->inviteUrl));
        await(accept->handleAccept());
        QCOMPARE(accept->state().statusName(), QStringLiteral("accepted"));

        const QString all = log.join(QLatin1Char('\n'));
        // These two checks prove that the requests were logged at all. With an empty log the
        // searches for the tokens would pass without showing anything.
        QVERIFY(all.contains(QStringLiteral("/invites")));
        QVERIFY(all.contains(QStringLiteral("/families/invites/accept")));
        QVERIFY2(!all.contains(created), qPrintable(all));
        QVERIFY2(!all.contains(seeded.token), qPrintable(all));
    }
};

// Runs without a display. The application object still provides the event loop that the HTTP
// client and the awaited calls depend on.
QTEST_GUILESS_MAIN(TestFamilyInviteBlocs)
#include "tst_family_invite_blocs.moc"
