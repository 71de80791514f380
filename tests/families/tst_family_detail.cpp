// The family detail's state holder against the stand-in: what each role may use, the countdowns,
// the order and failures of the loads, the AI switch, leaving and deleting.
#include "await_result.h"
#include "standin_families_harness.h"

#include "data/albums/albums_repository_impl.h"
#include "data/profile/ai_access_cache.h"
#include "domain/families/family_roles_cache.h"
#include "presentation/family_detail/family_detail_bloc.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

namespace {
constexpr qint64 kHour = 3600;

struct Harness : StandinFamiliesHarness {
    qint64 familyId = 0;
    qint64 ownerId = 0;
    std::shared_ptr<AiAccessCache> ai = std::make_shared<AiAccessCache>();
    std::shared_ptr<FamilyRolesCache> roles;

    // A family in which ana has the given role (the owner is someone else unless ana owns it).
    explicit Harness(const QString& role = QStringLiteral("member_full")) {
        // The role decides the head count: as owner, ana is the family's single member, otherwise
        // olga owns it and ana joins as the second. The memberCount checks further down rest on
        // this.
        ownerId = role == QStringLiteral("owner") ? anaId : addAccount(QStringLiteral("olga"));
        StandinFamily& family = families().addFamily(QStringLiteral("Harbour"), ownerId);
        if (role != QStringLiteral("owner"))
            families().addMember(family, anaId, role);
        familyId = family.id;
        roles = std::make_shared<FamilyRolesCache>(sl().get<FetchFamilyRolesUsecase>());
    }
    // Looks the family up by id on each call and dereferences the result unchecked, so the family
    // must still be in the store. It is even after a delete, which leaves it there with the status
    // liquidating.
    StandinFamily& family() { return *families().byId(familyId); }

    // The family id is set here, but loading is left to the test, so that it can first change the
    // store or set faults. Tests declare the harness before the bloc, which means the bloc is
    // destroyed first.
    std::unique_ptr<FamilyDetailBloc> bloc(std::function<QDateTime()> now = {}) {
        auto albums = std::make_shared<FamilyAlbumsRepositoryImpl>(sl().get<FamiliesApi>());
        // The dependencies are given by position, so a change to the order in Deps has to be
        // followed here.
        FamilyDetailBloc::Deps deps{sl().get<FetchFamilyDetailUsecase>(), sl().get<FetchFamilyMembersUsecase>(),
                                    std::make_shared<FetchFamilyAlbumsUsecase>(albums),
                                    std::make_shared<LeaveFamilyUsecase>(repository),
                                    std::make_shared<DeleteFamilyUsecase>(repository), sl().get<SetFamilyAiUsecase>(), roles, ai,
                                    std::move(now)};
        auto made = std::make_unique<FamilyDetailBloc>(std::move(deps));
        made->setFamilyId(familyId);
        return made;
    }
    // Lists the requests under this family's path in the order of the server's record, with the
    // prefix cut off. The family itself leaves nothing after the method, hence "GET " with a
    // trailing space. It is a plain prefix match, so with more families /families/1 would also
    // take in /families/12.
    QStringList familyRequests() const {
        QStringList paths;
        const QString prefix = QStringLiteral("/families/%1").arg(familyId);
        for (const auto& request : server->requests())
            if (request.path.startsWith(prefix))
                paths.append(request.method + QLatin1Char(' ') + request.path.mid(prefix.size()));
        return paths;
    }
};
} // namespace

class TestFamilyDetail : public QObject {
    Q_OBJECT
private slots:
    // Which controls each role sees; "respond" goes to the member the crown is offered to only.
    void visibleControls_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("setting"); // "", "serverCatalog", "liquidating", "transferToMe",
                                              // "transferToOther", "noAi"
        QTest::addColumn<QString>("expected"); // invite buy transferDelete leave respond evacuation ai
        QTest::newRow("owner") << "owner" << "" << "1 1 1 0 0 0 1";
        QTest::newRow("admin") << "admin" << "" << "1 1 0 1 0 0 1";
        QTest::newRow("member_full") << "member_full" << "" << "0 0 0 1 0 0 0";
        QTest::newRow("editor") << "editor" << "" << "0 0 0 1 0 0 0";
        QTest::newRow("member_view") << "member_view" << "" << "0 0 0 1 0 0 0";
        // Compared with the plain member_full row only the first flag changes from 0 to 1, which
        // shows that rights follow the catalogue the server sends.
        QTest::newRow("member_full, server grants add_member") << "member_full" << "serverCatalog" << "1 0 0 1 0 0 0";
        QTest::newRow("member_view while liquidating") << "member_view" << "liquidating" << "0 0 0 1 0 1 0";
        QTest::newRow("owner while liquidating") << "owner" << "liquidating" << "1 1 1 0 0 1 1";
        QTest::newRow("admin offered the crown") << "admin" << "transferToMe" << "1 1 0 1 1 0 1";
        QTest::newRow("admin, crown offered to another") << "admin" << "transferToOther" << "1 1 0 1 0 0 1";
        // The role alone doesn't bring up the AI switch: with canManageAi off, even the owner
        // loses the last flag and keeps the others.
        QTest::newRow("owner without the AI right") << "owner" << "noAi" << "1 1 1 0 0 0 0";
    }
    void visibleControls() {
        QFETCH(QString, role);
        QFETCH(QString, setting);
        QFETCH(QString, expected);
        Harness h(role);
        h.families().serveRoles = setting == "serverCatalog";
        if (setting == "serverCatalog") {
            QJsonObject catalog = StandinFamiliesStore::defaultRolesCatalogue();
            // Qt's JSON getters return copies, so the edit has to be written back level by level:
            // functions into the role, the role into the array, the array into the catalogue.
            // Leaving out one step would serve the catalogue unchanged.
            QJsonArray roles = catalog.value("roles").toArray();
            for (int i = 0; i < roles.size(); ++i) {
                QJsonObject r = roles.at(i).toObject();
                if (r.value("code") == "member_full") {
                    QJsonArray functions = r.value("functions").toArray();
                    functions.append("add_member");
                    r.insert("functions", functions);
                    roles.replace(i, r);
                }
            }
            catalog.insert("roles", roles);
            h.families().rolesCatalogue = catalog;
        }
        if (setting == "liquidating")
            h.family().status = QStringLiteral("liquidating");
        if (setting.startsWith("transferTo")) {
            // Both transfer rows add pia as an admin and set the same status. They differ just in
            // pendingOwnerId, so the "respond" flag can only come from who the crown is offered
            // to.
            const qint64 other = h.addAccount(QStringLiteral("pia"));
            h.families().addMember(h.family(), other, QStringLiteral("admin"));
            h.family().status = QStringLiteral("ownership_transfer_pending");
            h.family().pendingOwnerId = setting == "transferToMe" ? h.anaId : other;
        }
        if (setting == "noAi")
            h.family().canManageAi = false;
        auto bloc = h.bloc();
        await(bloc->handleLoad());
        // The roles cache may still be loading when handleLoad finishes, and flags read too early
        // would not yet reflect the catalogue.
        QTRY_VERIFY(!h.roles->isLoading());
        // The order must match the columns of the expected string. The fourth flag, leaving, is
        // simply the opposite of the third, so exactly one of the two is 1 in a row.
        const QList<bool> shown{bloc->canInvite(),        bloc->canManageFamily(), bloc->isCreator(),
                                !bloc->isCreator(),       bloc->canRespondToTransfer(),
                                bloc->isLiquidating(),    bloc->showAi()};
        QStringList got;
        for (const bool b : shown)
            got.append(b ? "1" : "0");
        QCOMPARE(got.join(' '), expected);
    }

    void countdowns_data() {
        // Days are whole days rounded down: 23 hours give 0, while 36 and 47 hours both give 1. An
        // end already past gives 0, since -1 is kept for having no end at all.
        QTest::addColumn<qint64>("endIn"); // seconds from now; INT64_MIN: none
        QTest::addColumn<int>("days");     // -1: no days line
        QTest::newRow("none") << std::numeric_limits<qint64>::min() << -1;
        QTest::newRow("23 hours") << 23 * kHour << 0;
        QTest::newRow("36 hours") << 36 * kHour << 1;
        QTest::newRow("47 hours") << 47 * kHour << 1;
        QTest::newRow("past") << -5 * kHour << 0;
    }
    void countdowns() {
        QFETCH(qint64, endIn);
        QFETCH(int, days);
        Harness h;
        // The same fixed instant is used to work out the end and is handed to the bloc as its
        // clock, so time spent running the test can't shift a result. For 36 hours the end is
        // 1'800'129'600.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
        const std::optional<qint64> end =
            endIn == std::numeric_limits<qint64>::min() ? std::nullopt : std::optional<qint64>(now.toSecsSinceEpoch() + endIn);
        h.family().status = QStringLiteral("liquidating");
        // Both deadlines get the same end while the status stays liquidating, so transferDaysLeft
        // has to follow its own deadline and not the transfer status.
        h.family().liquidationEndsAt = end;
        h.family().transferDeadline = end;
        auto bloc = h.bloc([now] { return now; });
        await(bloc->handleLoad());
        QCOMPARE(bloc->liquidationDaysLeft(), days);
        QCOMPARE(bloc->transferDaysLeft(), days);
    }

    void pendingOwnerName_data() {
        QTest::addColumn<int>("pending"); // 0: none, 1: a member, 2: an id no member has
        QTest::addColumn<QString>("name");
        QTest::newRow("no pending owner") << 0 << "";
        QTest::newRow("a member") << 1 << "olga";
        QTest::newRow("an id no member has") << 2 << "";
    }
    void pendingOwnerName() {
        QFETCH(int, pending);
        QFETCH(QString, name);
        Harness h;
        if (pending > 0)
            h.family().pendingOwnerId = pending == 1 ? h.ownerId : 987654;
        auto bloc = h.bloc();
        await(bloc->handleLoad());
        // The optional and the text form are checked together: no pending owner and an id missing
        // from the member list both give an empty optional and an empty text.
        QCOMPARE(bloc->pendingOwnerName().has_value(), !name.isEmpty());
        QCOMPARE(bloc->pendingOwnerNameText(), name);
    }

    void loadsDetailThenMembersThenAlbums() {
        Harness h;
        auto bloc = h.bloc();
        await(bloc->handleLoad());
        // The comparison covers order as well as content, so sending members and albums side by
        // side, or asking twice, could fail here.
        QCOMPARE(h.familyRequests(), (QStringList{"GET ", "GET /members", "GET /albums"}));
        QCOMPARE(bloc->statusName(), QStringLiteral("loaded"));
        QVERIFY(h.ai->familyAiEnabled(h.familyId));
    }

    void failingMembersOrAlbumsShowNothingAndSayNothing_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("members") << "/members";
        QTest::newRow("albums") << "/albums";
    }
    void failingMembersOrAlbumsShowNothingAndSayNothing() {
        QFETCH(QString, path);
        Harness h;
        h.server->setFault(QStringLiteral("/families/%1").arg(h.familyId) + path, StandinFault{.status = 500, .method = "GET"});
        auto bloc = h.bloc();
        QSignalSpy notices(bloc.get(), &FamilyDetailBloc::noticeRequested);
        await(bloc->handleLoad());
        QCOMPARE(bloc->statusName(), QStringLiteral("loaded"));
        // A failed member list counts as 0. When the albums fail, the members have already been
        // loaded, so olga and ana still make 2.
        QCOMPARE(bloc->memberCount(), path == "/members" ? 0 : 2);
        QVERIFY(notices.isEmpty());
    }

    void failedLoads() {
        Harness h;
        const QString detailPath = QStringLiteral("/families/%1").arg(h.familyId);
        // With times = 1 the fault is used up by the first load, and the second succeeds without
        // clearing it.
        h.server->setFault(detailPath, StandinFault{.status = 500, .times = 1, .method = "GET"});
        auto bloc = h.bloc();
        QSignalSpy notices(bloc.get(), &FamilyDetailBloc::noticeRequested);
        await(bloc->handleLoad());
        QVERIFY(!bloc->hasDetail());
        QCOMPARE(notices.size(), 1);

        await(bloc->handleLoad());
        QVERIFY(bloc->hasDetail());
        h.server->setFault(detailPath, StandinFault{.status = 500, .times = 1, .method = "GET"});
        await(bloc->handleLoad()); // a failed reload keeps what was shown
        QCOMPARE(bloc->statusName(), QStringLiteral("failure"));
        QVERIFY(bloc->hasDetail());
        QCOMPARE(bloc->memberCount(), 2);
        // The good load in between took the status out of failure, so this second failure is
        // announced again.
        QCOMPARE(notices.size(), 2);
    }

    void failedAiSwitchesRestore() {
        Harness h(QStringLiteral("owner"));
        auto bloc = h.bloc();
        QSignalSpy notices(bloc.get(), &FamilyDetailBloc::noticeRequested);
        await(bloc->handleLoad());
        h.server->setFault(QStringLiteral("/families/%1/ai").arg(h.familyId), StandinFault{.status = 500, .method = "PUT"});
        for (int attempt = 0; attempt < 2; ++attempt) {
            // The switch is expected to change the bloc's family and the shared cache before the
            // server answers, then put both back on failure. This flag catches that passing
            // moment. It is or-ed with its old value because the state change that restores the
            // setting would otherwise reset it to false.
            bool movedAtOnce = false;
            auto connection = connect(bloc.get(), &FamilyDetailBloc::stateChanged, bloc.get(), [&] {
                movedAtOnce = movedAtOnce || (!bloc->family().aiEnabled && !h.ai->familyAiEnabled(h.familyId));
            });
            await(bloc->handleAiToggled(false));
            // The lambda refers to movedAtOnce, which lives for one pass of the loop, so the
            // connection has to go before the pass ends.
            disconnect(connection);
            QVERIFY(movedAtOnce);
            QVERIFY(bloc->family().aiEnabled);
            QVERIFY(h.ai->familyAiEnabled(h.familyId));
        }
        QCOMPARE(notices.size(), 1); // the second failure finds the status failure already

        h.server->clearFaults();
        await(bloc->handleAiToggled(false));
        QVERIFY(!bloc->family().aiEnabled);
        // A successful switch has to stick in three places: the bloc, the server's store and the
        // shared cache.
        QVERIFY(!h.family().aiEnabled);
        QVERIFY(!h.ai->familyAiEnabled(h.familyId));
    }

    void overtakenReloadIsDropped() {
        Harness h(QStringLiteral("owner"));
        const qint64 leaving = h.addAccount(QStringLiteral("max"));
        h.families().addMember(h.family(), leaving, QStringLiteral("member_full"));
        auto bloc = h.bloc();
        // The first load's members answer late, listing max; meanwhile max is removed and a second
        // load answers first.
        h.server->setFault(QStringLiteral("/families/%1/members").arg(h.familyId),
                           StandinFault{.delayMs = 600, .times = 1, .method = "GET"});
        bool firstDone = false;
        // The lambda captures nothing and takes pointers as parameters because those are copied
        // into the coroutine's frame. Captures would live in the temporary lambda object, which is
        // gone once this statement ends, while the coroutine is still suspended.
        auto first = [](FamilyDetailBloc* b, bool* done) -> QCoro::Task<void> {
            co_await b->handleLoad();
            *done = true;
        }(bloc.get(), &firstDone);
        // Waiting until the server has seen the first member request ensures that the single
        // delayed answer goes to the first load. Otherwise the second load could receive it and
        // the order would be reversed.
        QTRY_VERIFY(!h.server->requestsTo(QStringLiteral("/families/%1/members").arg(h.familyId)).isEmpty());
        h.families().removeMember(h.family(), leaving);
        await(bloc->handleLoad());
        QCOMPARE(bloc->memberCount(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(firstDone, 5000);
        // Checked again once the late answer has arrived: if its list were applied, max would be
        // back and the count would be 2.
        QCOMPARE(bloc->memberCount(), 1);
    }

    void leaveAndDelete_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("deleting");
        // True when the action should end in a request to close the screen. The outcomes exclude
        // each other: either one close request and no notice, or one notice and no close request.
        QTest::addColumn<bool>("ends");
        QTest::newRow("a member leaves") << "member_view" << false << true;
        QTest::newRow("the owner deletes") << "owner" << true << true;
        QTest::newRow("the owner may not leave") << "owner" << false << false;
    }
    void leaveAndDelete() {
        QFETCH(QString, role);
        QFETCH(bool, deleting);
        QFETCH(bool, ends);
        Harness h(role);
        auto bloc = h.bloc();
        QSignalSpy notices(bloc.get(), &FamilyDetailBloc::noticeRequested);
        QSignalSpy closed(bloc.get(), &FamilyDetailBloc::closeRequested);
        await(bloc->handleLoad());
        if (deleting)
            await(bloc->handleDelete());
        else
            await(bloc->handleLeave());
        QCOMPARE(closed.size(), ends ? 1 : 0);
        QCOMPARE(notices.size(), ends ? 0 : 1);
        // The progress flag has to be cleared after a refusal too, as in the row where the owner
        // tries to leave.
        QVERIFY(!bloc->actionInProgress());
        if (deleting) {
            QCOMPARE(h.family().status, QStringLiteral("liquidating"));
            // The end is set about 30 days ahead, but the clock is read again here, a little
            // later. The check therefore accepts more than 2,505,600 and at most 2,592,000 seconds
            // instead of an exact value.
            const qint64 left = *h.family().liquidationEndsAt - QDateTime::currentSecsSinceEpoch();
            QVERIFY(left > 29 * 24 * kHour && left <= 30 * 24 * kHour);
        } else {
            // Looks at the server's side of leaving: ana's entry is gone when the leave succeeded
            // and still there when the owner was refused.
            QCOMPARE(h.family().roles.contains(h.anaId), !ends);
        }
    }
};

QTEST_GUILESS_MAIN(TestFamilyDetail)
#include "tst_family_detail.moc"
