// The people list state and the hidden people's, against the stand-in: what the grid shows for a
// search and a sort, the merge selection, what a refresh keeps and drops (an answer overtaken by a
// later load never lands), and the unhide requests one per person with their own ids in flight.
#include "people_fixture.h"

#include "presentation/people/people_bloc.h"
#include "presentation/people_hidden/people_hidden_bloc.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using F = PeopleFixture;

namespace {
QStringList names(const QList<PersonEntity>& people) {
    QStringList out;
    for (const PersonEntity& p : people)
        out.append(p.name().isEmpty() ? QStringLiteral("-") : p.name());
    return out;
}
PersonEntity person(qint64 id, const QString& name, qint64 faces) {
    return PersonEntity(id, name, faces, std::nullopt, std::nullopt);
}
} // namespace

class TestPeopleBloc : public QObject {
    Q_OBJECT

    std::unique_ptr<PeopleBloc> started(F& f, std::optional<qint64> familyId = std::nullopt) {
        auto bloc = std::make_unique<PeopleBloc>(familyId, PeopleBlocDeps{f.usecase<GetPeopleUsecase>()});
        new QAbstractItemModelTester(bloc->visiblePeopleModel(),
                                     QAbstractItemModelTester::FailureReportingMode::QtTest, bloc.get());
        bloc->start();
        waitSettled(f, *bloc);
        return bloc;
    }
    // Until the load and its hidden-people request have both ended.
    static void waitSettled(F& f, PeopleBloc& bloc) {
        QTRY_VERIFY(bloc.state().status != PeopleStatus::loading &&
                    bloc.state().status != PeopleStatus::initial);
        QTest::qWait(100);
        Q_UNUSED(f);
    }
    std::unique_ptr<PeopleHiddenBloc> hiddenBloc(F& f, std::optional<qint64> familyId = std::nullopt) {
        auto bloc = std::make_unique<PeopleHiddenBloc>(
            familyId,
            PeopleHiddenBlocDeps{f.usecase<GetPeopleUsecase>(), f.usecase<UpdatePersonUsecase>(), nullptr});
        bloc->start();
        [&] { QTRY_COMPARE(bloc->state().status, PeopleHiddenStatus::loaded); }();
        return bloc;
    }

private slots:
    // The search text loses its surrounding blanks and case only; the test is a plain substring of
    // the lower-cased name; unnamed people never match and sort last by name.
    void visiblePeople_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("everyone by count")
            << ""
            << "byCount" << QStringList{"-", "Jo", "Anna Maria", "Ámaro", "maRIa", "-", "Zoë"};
        QTest::newRow("everyone by name, unnamed last")
            << ""
            << "byName" << QStringList{"Anna Maria", "Jo", "maRIa", "Zoë", "Ámaro", "-", "-"};
        QTest::newRow("three letters in blanks, any case, any place")
            << "  ARI "
            << "byCount" << QStringList{"Anna Maria", "maRIa"};
        QTest::newRow("at the start") << "ann"
                                      << "byName" << QStringList{"Anna Maria"};
        QTest::newRow("a blank inside counts") << "a m"
                                               << "byCount" << QStringList{"Anna Maria"};
        QTest::newRow("blanks only: everyone")
            << "   "
            << "byCount" << QStringList{"-", "Jo", "Anna Maria", "Ámaro", "maRIa", "-", "Zoë"};
        QTest::newRow("nobody matches") << "xyz"
                                        << "byName" << QStringList{};
        QTest::newRow("unnamed people never match a letter") << "o"
                                                             << "byName" << QStringList{"Jo", "Zoë", "Ámaro"};
    }
    void visiblePeople() {
        QFETCH(QString, query);
        QFETCH(QString, sort);
        QFETCH(QStringList, expected);
        PeopleState state;
        state.people = {person(1, "Anna Maria", 5), person(2, "", 9),    person(3, "maRIa", 3),
                        person(4, "Jo", 7),         person(5, "Zoë", 1), person(6, "", 2),
                        person(7, "Ámaro", 4)};
        state.searchQuery = query;
        state.sortMode = sort == u"byName" ? PeopleSortMode::byName : PeopleSortMode::byCount;
        QCOMPARE(names(state.visiblePeople()), expected);
    }

    void selection() {
        F f;
        auto bloc = started(f);
        const qint64 anna = f.personal.at(0);
        const qint64 bob = f.personal.at(2);
        QSignalSpy selectionSpy(bloc.get(), &PeopleBloc::selectionChanged);
        bloc->selectionModeToggled(true, anna);
        QCOMPARE(bloc->state().selectedIds, QSet<qint64>{anna});
        bloc->toggleSelectionMode(false);
        QVERIFY(!bloc->state().selectionMode);
        QVERIFY(bloc->state().selectedIds.isEmpty());
        bloc->toggleSelectionMode(true);
        QVERIFY(bloc->state().selectionMode);
        QVERIFY(bloc->state().selectedIds.isEmpty());
        bloc->togglePerson(bob);
        bloc->togglePerson(anna);
        // The merge receives them in server order, whatever the search shows.
        bloc->changeSearch(QStringLiteral("bo"));
        QCOMPARE(names(bloc->state().selectedPeople()), (QStringList{"Anna", "bob"}));
        bloc->togglePerson(bob);
        QCOMPARE(bloc->state().selectedIds, QSet<qint64>{anna});
        QCOMPARE(selectionSpy.count(), 6);
        // The search changed nothing of the selection.
        QCOMPARE(bloc->visiblePeopleModel()->count(), 1);
    }

    void refreshLeavesSelectionAndKeepsTheView() {
        F f;
        auto bloc = started(f);
        bloc->changeSearch(QStringLiteral("a"));
        bloc->changeSort(PeopleSortMode::byName);
        bloc->selectionModeToggled(true, f.personal.first());
        const QList<PersonEntity> before = bloc->state().people;
        bloc->refresh();
        waitSettled(f, *bloc);
        QCOMPARE(bloc->state().status, PeopleStatus::loaded);
        QVERIFY(!bloc->state().selectionMode);
        QVERIFY(bloc->state().selectedIds.isEmpty());
        QCOMPARE(bloc->state().searchQuery, QStringLiteral("a"));
        QCOMPARE(bloc->state().sortMode, PeopleSortMode::byName);
        // The same people read again are new values: the state changed.
        QCOMPARE(names(bloc->state().people), names(before));
        QVERIFY(bloc->state().people != before);
        QCOMPARE(bloc->state().hiddenCount, qint64(2));
    }

    void failures_data() {
        QTest::addColumn<QString>("failing"); // "people": the visible list, "hidden": only the hidden list
        QTest::newRow("a failed refresh keeps the people") << "people";
        QTest::newRow("a failed hidden request keeps the count") << "hidden";
    }
    void failures() {
        QFETCH(QString, failing);
        F f;
        auto bloc = started(f);
        QCOMPARE(bloc->state().hiddenCount, qint64(2));
        const QList<PersonEntity> before = bloc->state().people;
        // A third hidden person the failed request would have counted.
        f.people().byId(f.personal.first())->hidden = true;
        if (failing == u"people")
            f.server->setFault(QStringLiteral("/people"), StandinFault{.status = 503, .times = 1});
        else
            f.people().failHiddenList = true;
        bloc->refresh();
        waitSettled(f, *bloc);
        QTest::qWait(300);
        if (failing == u"people") {
            QCOMPARE(bloc->state().status, PeopleStatus::failure);
            QVERIFY(!bloc->state().errorMessage.isEmpty());
            QCOMPARE(bloc->state().people, before);
            // The hidden people were not asked for.
            QCOMPARE(f.server->requestsTo(QStringLiteral("/people")).last().query.toString(), QString());
        } else {
            QCOMPARE(bloc->state().status, PeopleStatus::loaded);
            QCOMPARE(names(bloc->state().people), (QStringList{"-", "bob"}));
        }
        QCOMPARE(bloc->state().hiddenCount, qint64(2));
        // A retry after the failure loads again.
        f.people().failHiddenList = false;
        bloc->refresh();
        waitSettled(f, *bloc);
        QTRY_COMPARE(bloc->state().hiddenCount, qint64(3));
        QCOMPARE(bloc->state().errorMessage, QString());
    }

    // Nothing changed, nothing published.
    void equalStatesAreNotEmitted() {
        F f;
        auto bloc = started(f);
        QSignalSpy spy(bloc.get(), &PeopleBloc::stateChanged);
        bloc->changeSort(PeopleSortMode::byName);
        bloc->changeSort(PeopleSortMode::byName);
        bloc->changeSearch(QStringLiteral("x"));
        bloc->changeSearch(QStringLiteral("x"));
        bloc->toggleSelectionMode(false);
        QCOMPARE(spy.count(), 2);
    }

    // A load whose answer comes back after a later one's: its people (and the hidden count it would
    // ask for) never land, so the newer names stay.
    void anOvertakenLoadIsDropped() {
        F f;
        auto bloc = std::make_unique<PeopleBloc>(std::nullopt, PeopleBlocDeps{f.usecase<GetPeopleUsecase>()});
        f.server->setFault(QStringLiteral("/people"), StandinFault{.delayMs = 1500, .times = 1});
        bloc->start();
        QTRY_COMPARE(f.server->requestsTo(QStringLiteral("/people")).size(), 1);
        // Renamed after the first answer was made: only the second load knows it.
        StandinPerson* anna = f.people().byId(f.personal.first());
        anna->name = QStringLiteral("Annabel");
        anna->nameRu = anna->name;
        bloc->refresh();
        QTRY_COMPARE(bloc->state().status, PeopleStatus::loaded);
        QTRY_COMPARE(bloc->state().hiddenCount, qint64(2));
        const QList<PersonEntity> newest = bloc->state().people;
        QSignalSpy spy(bloc.get(), &PeopleBloc::stateChanged);
        QTest::qWait(2500); // the first answer has arrived meanwhile
        QCOMPARE(spy.count(), 0);
        QCOMPARE(bloc->state().people, newest);
        QVERIFY(names(newest).contains(QStringLiteral("Annabel")));
    }

    void familyLoadsItsOwnPeople() {
        F f;
        auto bloc = started(f, F::kFamily);
        QCOMPARE(names(bloc->state().people), QStringList{"Kim"});
        QTRY_COMPARE(bloc->state().hiddenCount, qint64(1));
        for (const StandinRequest& r : f.server->requests())
            QCOMPARE(r.path, QStringLiteral("/families/7/people"));
    }

    // Hidden people: one request per person at a time, each answer takes out only its own id.
    void hiddenUnhideOnce() {
        F f;
        auto bloc = hiddenBloc(f);
        const qint64 hal = f.hidden.first();
        f.server->clearRequests();
        bloc->unhide(double(hal), QStringLiteral("failed"));
        bloc->unhide(double(hal), QStringLiteral("failed"));
        QVERIFY(bloc->isProcessing(double(hal)));
        QTRY_VERIFY(!bloc->isProcessing(double(hal)));
        QCOMPARE(f.changes().size(), 1);
        QCOMPARE(names(bloc->state().people), QStringList{"-"});
        QVERIFY(!f.people().byId(hal)->hidden);
    }

    void hiddenRestoringTheLastLeavesNobody() {
        F f;
        auto bloc = hiddenBloc(f, F::kFamily);
        QCOMPARE(bloc->state().people.size(), 1);
        bloc->unhide(double(f.family.at(1)), QStringLiteral("failed"));
        QTRY_VERIFY(bloc->state().people.isEmpty());
        QCOMPARE(bloc->state().status, PeopleHiddenStatus::loaded);
        QCOMPARE(bloc->state().message, QString());
    }

    void hiddenFailureKeepsTheRow() {
        F f;
        auto bloc = hiddenBloc(f);
        const qint64 hal = f.hidden.first();
        QSignalSpy messages(bloc.get(), &PeopleHiddenBloc::messageChanged);
        const QString path = QStringLiteral("/people/%1/update").arg(hal);
        f.server->setFault(path, StandinFault{.status = 503, .times = 2});
        bloc->unhide(double(hal), QStringLiteral("Couldn't restore the person"));
        QTRY_COMPARE(bloc->state().message, QStringLiteral("Couldn't restore the person"));
        QCOMPARE(bloc->state().people.size(), 2);
        QVERIFY(bloc->state().processingIds.isEmpty());
        // The same failure again is seen again: the text is cleared when the request starts.
        bloc->unhide(double(hal), QStringLiteral("Couldn't restore the person"));
        QTRY_COMPARE(messages.count(), 3);
        QCOMPARE(bloc->state().message, QStringLiteral("Couldn't restore the person"));
        // And the row can be tried once more.
        bloc->unhide(double(hal), QStringLiteral("Couldn't restore the person"));
        QTRY_COMPARE(bloc->state().people.size(), 1);
    }

    // Two at once: the quick answer must not bring back the slow one's id, nor drop it.
    void hiddenTwoAtOnce() {
        F f;
        auto bloc = hiddenBloc(f);
        const qint64 slow = f.hidden.at(0);
        const qint64 quick = f.hidden.at(1);
        f.server->setFault(QStringLiteral("/people/%1/update").arg(slow),
                           StandinFault{.delayMs = 800, .times = 1});
        // The quick one starts first: when it answers, the slow one's request is still running.
        bloc->unhide(double(quick), QStringLiteral("failed"));
        bloc->unhide(double(slow), QStringLiteral("failed"));
        QCOMPARE(bloc->state().processingIds, (QSet<qint64>{slow, quick}));
        QTRY_COMPARE(bloc->state().people.size(), 1);
        QCOMPARE(bloc->state().processingIds, QSet<qint64>{slow});
        QTRY_VERIFY(bloc->state().people.isEmpty());
        QVERIFY(bloc->state().processingIds.isEmpty());
    }

    void hiddenLoadFailure() {
        F f;
        f.people().failHiddenList = true;
        auto bloc = std::make_unique<PeopleHiddenBloc>(
            std::nullopt,
            PeopleHiddenBlocDeps{f.usecase<GetPeopleUsecase>(), f.usecase<UpdatePersonUsecase>(), nullptr});
        bloc->start();
        QTRY_COMPARE(bloc->state().status, PeopleHiddenStatus::failure);
        QCOMPARE(bloc->state().message, QString());
    }
};

QTEST_GUILESS_MAIN(TestPeopleBloc)
#include "tst_people_bloc.moc"
