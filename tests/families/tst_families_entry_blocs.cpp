// The entry, list and create-family state holders against the stand-in.
#include "await_result.h"
#include "standin_families_harness.h"

#include "presentation/create_family/create_family_bloc.h"
#include "presentation/families_entry/families_entry_bloc.h"
#include "presentation/families_entry/families_entry_registrations.h"
#include "presentation/families_entry/families_list_bloc.h"
#include "standin_bad_answers.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
struct Harness : StandinFamiliesHarness {
    Harness() { registerFamiliesEntryBlocs(sl()); }
    // The next families answer is computed at once but arrives late.
    void slowNextFamilies() {
        // The delay covers one GET only, so the next load is answered promptly and overtakes this
        // one. The 400 ms must stay well below the 700 ms that the tests wait afterwards.
        server->setFault("/families", StandinFault{.delayMs = 400, .times = 1, .method = "GET"});
    }
};
// The families use case, counting the answers it handed on (also those nobody takes any more).
struct CountedFetch : FetchFamiliesUsecase {
    using FetchFamiliesUsecase::FetchFamiliesUsecase;
    // Lets a test wait until an answer has arrived even when the bloc ignores it, which no state
    // change would reveal.
    int answered = 0;
    // Runs the base fetch unchanged and counts once its result is in, refusals included. A call
    // still waiting for the server is not counted yet.
    QCoro::Task<Result<QList<FamilyEntity>>> operator()() override {
        auto task = FetchFamiliesUsecase::operator()();
        Result<QList<FamilyEntity>> result = co_await std::move(task);
        ++answered;
        co_return result;
    }
};
} // namespace

class TestFamiliesEntryBlocs : public QObject {
    Q_OBJECT
private slots:
    void entryDecidesByTheFamilies() {
        Harness h;
        auto bloc = sl().get<FamiliesEntryBloc>();
        // Attached before the first load, so the count of signals below covers both loads from
        // their start.
        QSignalSpy changed(bloc.get(), &FamiliesEntryBloc::stateChanged);
        await(bloc->handleLoad());
        QCOMPARE(bloc->state().status, FamiliesEntryStatus::empty);
        h.families().addFamily("Home", h.anaId);
        await(bloc->handleLoad());
        QCOMPARE(bloc->state().status, FamiliesEntryStatus::hasFamilies);
        // loading, empty, loading, hasFamilies
        QCOMPARE(changed.size(), 4);

        // One failing answer only: the load after it succeeds and must also clear the error
        // message.
        h.server->setFault("/families", StandinFault{.status = 500, .times = 1, .method = "GET"});
        await(bloc->handleLoad());
        QCOMPARE(bloc->state().status, FamiliesEntryStatus::failure);
        QVERIFY(!bloc->state().errorMessage.isEmpty());
        await(bloc->handleLoad());
        QCOMPARE(bloc->state().status, FamiliesEntryStatus::hasFamilies);
        QVERIFY(bloc->state().errorMessage.isEmpty());
    }

    void entryUnreadableAnswerIsAFailure() {
        Harness h;
        // The status is 200 and the body is valid JSON, but a list of numbers is not a families
        // answer. The failure therefore has to come from reading the body, not from the HTTP
        // status.
        h.server->setFault("/families", StandinFault{.status = 200, .body = "[1,2]", .times = 1, .method = "GET"});
        auto bloc = sl().get<FamiliesEntryBloc>();
        await(bloc->handleLoad());
        QCOMPARE(bloc->state().status, FamiliesEntryStatus::failure);
    }

    // A slow load started before the user created a family must not bring the old answer back.
    void entryOvertakenLoadIsDropped() {
        Harness h;
        auto bloc = sl().get<FamiliesEntryBloc>();
        h.slowNextFamilies();
        bloc->load(); // answers "no family", late
        // The family may be added only after the server has the first request. Added earlier, it
        // would be in the slow answer too, and a stale result could not be told from a fresh one.
        QTRY_COMPARE(h.server->requestsTo("/families").size(), 1);
        h.families().addFamily("Home", h.anaId);
        await(bloc->handleLoad());
        QCOMPARE(bloc->state().status, FamiliesEntryStatus::hasFamilies);
        QTest::qWait(700); // the slow answer has come and gone
        QCOMPARE(bloc->state().status, FamiliesEntryStatus::hasFamilies);
    }

    // Here a stale answer would still leave the status at loaded, only with no families, so the
    // size is checked again after the wait and not just the status.
    void listOvertakenLoadIsDropped() {
        Harness h;
        auto bloc = sl().get<FamiliesListBloc>();
        h.slowNextFamilies();
        bloc->load();
        QTRY_COMPARE(h.server->requestsTo("/families").size(), 1);
        h.families().addFamily("Home", h.anaId);
        await(bloc->handleLoad());
        QCOMPARE(bloc->state().families.size(), 1);
        // The first answer was delayed by 400 ms, so after 700 ms it has reached the bloc and had
        // its chance to overwrite the list.
        QTest::qWait(700);
        QCOMPARE(bloc->state().status, FamiliesListStatus::loaded);
        QCOMPARE(bloc->state().families.size(), 1);
    }

    void listFailureKeepsTheFamilies() {
        Harness h;
        h.families().addFamily("Home", h.anaId);
        h.families().addFamily("Away", h.anaId);
        auto bloc = sl().get<FamiliesListBloc>();
        await(bloc->handleLoad());
        QCOMPARE(bloc->state().familyCount(), 2);
        h.server->setFault("/families", StandinFault{.status = 503, .times = 1, .method = "GET"});
        // Started without awaiting, because the loading state has to be seen. It is checked with
        // no event loop in between, so load() must set it before returning.
        bloc->load();
        QCOMPARE(bloc->state().status, FamiliesListStatus::loading);
        QCOMPARE(bloc->state().familyCount(), 2); // kept while loading
        // The 503 replaces the status but not the data: both families and their order outlive the
        // failed load.
        QTRY_COMPARE(bloc->state().status, FamiliesListStatus::failure);
        QCOMPARE(bloc->state().familyCount(), 2);
        QCOMPARE(bloc->state().families.first().name, QStringLiteral("Home"));
    }

    // Two loads overlap and the server answers the first with 403 after the second came back: the
    // newer answer stays, whichever answer the failure is.
    void aForbiddenFirstOfTwoLoadsIsDropped_data() {
        QTest::addColumn<bool>("list"); // the list's state holder, else the entry's
        QTest::addColumn<bool>("failureFirst"); // the 403 arrives before the second answer
        QTest::newRow("entry, 403 after the second") << false << false;
        QTest::newRow("entry, 403 before the second") << false << true;
        QTest::newRow("list, 403 after the second") << true << false;
        QTest::newRow("list, 403 before the second") << true << true;
    }
    void aForbiddenFirstOfTwoLoadsIsDropped() {
        QFETCH(bool, list);
        QFETCH(bool, failureFirst);
        Harness h;
        h.families().addFamily("Home", h.anaId);
        h.families().addFamily("Away", h.anaId);
        // Both blocs share this use case, but a row loads only one of them, so the counter belongs
        // to the bloc under test.
        auto fetch = std::make_shared<CountedFetch>(sl().get<IFamiliesRepository>());
        FamiliesEntryBloc entry(fetch);
        FamiliesListBloc listBloc(fetch);
        const auto load = [&] { list ? listBloc.load() : entry.load(); };
        // True when the chosen bloc shows the sound answer: loaded for the list, hasFamilies for
        // the entry.
        const auto settled = [&] {
            return list ? listBloc.state().status == FamiliesListStatus::loaded
                        : entry.state().status == FamiliesEntryStatus::hasFamilies;
        };
        const QString path = QStringLiteral("/families");
        // Bad answers are used up in the order they are set: the first GET gets this held 403, and
        // the stalled one below, if set, goes to the second GET.
        standinAnswerBadlyOnce(*h.server, path, BadAnswer::Forbidden, {.method = "GET", .held = true});
        if (failureFirst) // the second's sound answer waits too
            standinAnswerBadlyOnce(*h.server, path, BadAnswer::Stalled, {.method = "GET"});
        load(); // the first, held back and answered 403
        // The second load may start only when the first is held at the server. Otherwise the two
        // requests could swap places and the 403 would hit the newer load.
        QTRY_COMPARE(standinHeldAnswers(*h.server, path), 1);
        load(); // the second
        if (failureFirst) {
            QTRY_COMPARE(standinHeldAnswers(*h.server, path), 2);
            // With two answers held, a limit of 1 releases just the older one, the 403. The sound
            // answer stays back until the release without a limit.
            QCOMPARE(standinReleaseHeldAnswers(*h.server, path, 1), 1);
            // Waits until the refusal has come through the use case. Without this the busy check
            // would pass simply because nothing had arrived.
            QTRY_COMPARE(fetch->answered, 1);
            // The refusal belongs to the older load: still loading, no failure shown.
            QVERIFY(list ? listBloc.state().isBusy() : entry.state().isBusy());
            QCOMPARE(standinReleaseHeldAnswers(*h.server, path), 1);
            QTRY_COMPARE(fetch->answered, 2);
        } else {
            // In this order the second load is not held, so the first answer counted is the sound
            // one, while the 403 still waits at the server.
            QTRY_COMPARE(fetch->answered, 1);
            QVERIFY(settled());
            QCOMPARE(standinReleaseHeldAnswers(*h.server), 1);
            // A count of 2 shows that the late 403 has come in too, so the checks below look at
            // the state after it and not before.
            QTRY_COMPARE(fetch->answered, 2);
        }
        QVERIFY(settled());
        if (list) {
            QCOMPARE(listBloc.state().familyCount(), 2);
            QVERIFY(listBloc.state().countKnown());
            QVERIFY(!listBloc.state().showsLoadError());
            QVERIFY(listBloc.state().errorMessage.isEmpty());
        } else {
            QVERIFY(entry.state().errorMessage.isEmpty());
        }
    }

    // A list that could not be read shows no count and its failure; one that kept families from
    // before shows them.
    void aListNotReadHasNoCount() {
        Harness h;
        h.families().addFamily("Home", h.anaId);
        auto bloc = sl().get<FamiliesListBloc>();
        // Before any load the count is unknown, which is not the same as zero families.
        QVERIFY(!bloc->state().countKnown());
        standinAnswerBadlyOnce(*h.server, QStringLiteral("/families"), BadAnswer::Forbidden, {.method = "GET"});
        await(bloc->handleLoad());
        QCOMPARE(bloc->state().status, FamiliesListStatus::failure);
        QVERIFY(!bloc->state().countKnown());
        QVERIFY(bloc->state().showsLoadError());
        // The 403 was set for one answer, so this load reads the family that the last part relies
        // on.
        await(bloc->handleLoad());
        QVERIFY(bloc->state().countKnown());
        QVERIFY(!bloc->state().showsLoadError());
        // The status becomes failure again, but with one family held the error is not shown in
        // place of the list.
        standinAnswerBadlyOnce(*h.server, QStringLiteral("/families"), BadAnswer::Html, {.method = "GET"});
        await(bloc->handleLoad());
        QCOMPARE(bloc->state().status, FamiliesListStatus::failure);
        QVERIFY(bloc->state().countKnown()); // the family held from before
        QVERIFY(!bloc->state().showsLoadError());
        QCOMPARE(bloc->state().familyCount(), 1);
    }

    // A name is valid with 2 to 50 characters after trimming. The row with 50 has 2 + 50 + 1 = 53
    // characters as typed and still passes. The sent column is compared only for valid rows.
    void createNameValidity_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("sent");
        QTest::newRow("spaces around two letters") << " ab " << true << "ab";
        QTest::newRow("one letter") << "a" << false << "";
        QTest::newRow("spaces only") << "     " << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("50 after trimming") << "  " + QString(50, 'x') + " " << true << QString(50, 'x');
        QTest::newRow("51 after trimming") << QString(51, 'x') << false << "";
        QTest::newRow("inner spaces kept") << "Ana  Bo" << true << "Ana  Bo";
    }
    void createNameValidity() {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(QString, sent);
        Harness h;
        auto bloc = sl().get<CreateFamilyBloc>();
        bloc->changeName(typed);
        QCOMPARE(bloc->state().isValid(), valid);
        // Submitted even when the name is invalid: the bloc itself must refuse, send nothing and
        // stay in editing.
        await(bloc->handleSubmit());
        const auto posts = h.server->requestsTo("/families");
        if (!valid) {
            QVERIFY(posts.isEmpty());
            QCOMPARE(bloc->state().status, CreateFamilyStatus::editing);
            return;
        }
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().object().value("name").toString(), sent);
        QCOMPARE(bloc->state().status, CreateFamilyStatus::success);
        QVERIFY(bloc->state().createdFamily.has_value());
        QCOMPARE(bloc->state().createdFamily->role, FamilyRole::owner);
        QCOMPARE(bloc->state().name, typed); // the field's text stays as typed
    }

    void twoQuickSubmitsSendOnePost() {
        Harness h;
        // The delay keeps the first POST under way while the second submit is made.
        h.server->setFault("/families", StandinFault{.delayMs = 200, .times = 1, .method = "POST"});
        auto bloc = sl().get<CreateFamilyBloc>();
        bloc->changeName("Home");
        bloc->submit();
        // The status is already submitting when submit() returns, which is what lets the second
        // call be ignored.
        QCOMPARE(bloc->state().status, CreateFamilyStatus::submitting);
        bloc->submit();
        QTRY_COMPARE(bloc->state().status, CreateFamilyStatus::success);
        QCOMPARE(h.server->requestsTo("/families").size(), 1);
    }

    void failureShowsTheServerMessageAndAllowsAgain() {
        Harness h;
        h.server->setFault("/families",
                           StandinFault{.status = 422,
                                        .body = R"({"error_code":"VALIDATION_ERROR","message":"Name taken"})",
                                        .times = 1,
                                        .method = "POST"});
        auto bloc = sl().get<CreateFamilyBloc>();
        bloc->changeName("Home");
        await(bloc->handleSubmit());
        QCOMPARE(bloc->state().status, CreateFamilyStatus::failure);
        QVERIFY(!bloc->state().errorMessage.isEmpty());
        QCOMPARE(bloc->state().name, QStringLiteral("Home"));
        // Sent again unchanged: sends again.
        await(bloc->handleSubmit());
        QCOMPARE(bloc->state().status, CreateFamilyStatus::success);
        // The refused POST is counted as well: one refused and one accepted make two.
        QCOMPARE(h.server->requestsTo("/families").size(), 2);
    }

    void editAfterFailureHidesTheError() {
        Harness h;
        h.server->setFault("/families", StandinFault{.status = 500, .times = 1, .method = "POST"});
        auto bloc = sl().get<CreateFamilyBloc>();
        bloc->changeName("Home");
        await(bloc->handleSubmit());
        QCOMPARE(bloc->state().status, CreateFamilyStatus::failure);
        // The edit alone brings the state back to editing and empties the message, with no further
        // request.
        bloc->changeName("Home2");
        QCOMPARE(bloc->state().status, CreateFamilyStatus::editing);
        QVERIFY(bloc->state().errorMessage.isEmpty());
    }
};

// Runs with a core application: the event loop that the coroutines and network need is there, but
// no display is required.
QTEST_GUILESS_MAIN(TestFamiliesEntryBlocs)
#include "tst_families_entry_blocs.moc"
