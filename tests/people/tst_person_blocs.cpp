// The state holders of one person against the stand-in: the faces paging of the detail and of the
// cover picker (where it ends, also after an answer without a page size; a failed further page),
// the faces loaded once, the detail's rename, hide and delete with their one-shot notices, the cover
// choice, and the merge: its default target, a run that fails halfway and is confirmed again, and a
// second confirmation during a run.
#include "people_fixture.h"

#include "presentation/person_cover/person_cover_cubit.h"
#include "presentation/person_detail/person_detail_bloc.h"
#include "presentation/person_merge/person_merge_bloc.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using F = PeopleFixture;

namespace {
PersonEntity person(qint64 id, const QString& name, qint64 faces) {
    return PersonEntity(id, name, faces, std::nullopt, std::nullopt);
}

// The faces a holder has, whichever of the two it is.
struct FacesHolder {
    // holder() sets exactly one of these. Every method tests detail first and otherwise
    // dereferences cover, so a FacesHolder with both empty must not be used.
    std::unique_ptr<PersonDetailBloc> detail;
    std::unique_ptr<PersonCoverCubit> cover;

    // The detail has no load call of its own: opening the faces tab is what starts page 1.
    void firstPage() {
        if (detail)
            detail->changeTab(PersonDetailTab::faces);
        else
            cover->load();
    }
    void loadMore() {
        if (detail)
            detail->loadMoreFaces();
        else
            cover->loadMore();
    }
    // True once no faces request is running, after a failure too. The detail's initial status
    // counts as not settled, so a wait cannot pass before the first load has begun; the picker is
    // tested for loading only, so firstPage() has to come before this.
    bool settled() const {
        if (detail)
            return detail->state().facesStatus != PersonFacesStatus::loading &&
                   detail->state().facesStatus != PersonFacesStatus::initial && !detail->state().facesLoadingMore;
        return cover->state().status != PersonCoverStatus::loading && !cover->state().loadingMore;
    }
    qsizetype faces() const { return detail ? detail->state().faces.size() : cover->state().faces.size(); }
    bool hasMore() const { return detail ? detail->state().facesHasMore : cover->state().hasMore; }
    QString message() const { return detail ? detail->state().message : cover->state().message; }
};
} // namespace

// Each case that talks to the server makes its own fixture, declared before the holder, so the
// holder is destroyed first while the server and use cases still exist. Replies arrive through the
// event loop, which the QTRY_ waits and qWait() keep running.
class TestPersonBlocs : public QObject {
    Q_OBJECT

    static PersonDetailBlocDeps detailDeps(F& f) {
        return PersonDetailBlocDeps{f.usecase<GetPersonFacesUsecase>(), f.usecase<UpdatePersonUsecase>(),
                                    f.usecase<DeletePersonUsecase>()};
    }
    // Returns a bloc already started, for the personal space unless a family id is given. start()
    // does not load the faces; that waits for the first visit to their tab.
    static std::unique_ptr<PersonDetailBloc> detail(F& f, const PersonEntity& p,
                                                    std::optional<qint64> familyId = std::nullopt) {
        auto bloc = std::make_unique<PersonDetailBloc>(p, familyId, detailDeps(f));
        // Attached before start() so that it checks the model's changes from the beginning, and a
        // failed check fails the running case. The bloc is its parent, so it goes when the bloc
        // goes.
        new QAbstractItemModelTester(bloc->facesModel(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     bloc.get());
        bloc->start();
        return bloc;
    }
    // Unlike detail(), this leaves the first load to the caller, so that a case can prepare the
    // server's answer or attach a spy before calling load().
    static std::unique_ptr<PersonCoverCubit> cover(F& f, qint64 personId) {
        auto cubit = std::make_unique<PersonCoverCubit>(
            personId, std::nullopt,
            PersonCoverCubitDeps{f.usecase<GetPersonFacesUsecase>(), f.usecase<SetPersonCoverUsecase>()});
        new QAbstractItemModelTester(cubit->facesModel(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     cubit.get());
        return cubit;
    }
    static FacesHolder holder(F& f, const QString& kind, const PersonEntity& p) {
        FacesHolder h;
        if (kind == u"detail")
            h.detail = detail(f, p);
        else
            h.cover = cover(f, p.id());
        return h;
    }
    // A person of the personal space with this many faces.
    static PersonEntity added(F& f, const QString& name, int faces) {
        // One seed gives one id, so first() is the new person. The returned entity repeats the
        // seeded name and count.
        const qint64 id =
            standinAddPeople(*f.server, f.media().personalSpace(f.accountId), {{name, faces}}).first();
        // Empties the log, so a case that checks pages or changes counts only what its holder
        // sends.
        f.server->clearRequests();
        return person(id, name, faces);
    }
    static QString facesPath(qint64 id) { return QStringLiteral("/people/%1/faces").arg(id); }
    // One number per request, repeats included, so a page asked for twice shows up twice. A
    // request without a readable page number gives 0 and fails the comparison.
    static QList<int> pagesAsked(F& f, qint64 id) {
        QList<int> pages;
        for (const StandinRequest& r : f.server->requestsTo(facesPath(id)))
            pages.append(r.query.queryItemValue(QStringLiteral("page")).toInt());
        return pages;
    }
private slots:
    // Where the paging ends, for the detail's faces tab and the cover picker alike. The screens ask
    // for the next page at every approach to the grid's end; five approaches are made here.
    void facesPaging_data() {
        // The column names and types must match the QFETCH lines of facesPaging().
        QTest::addColumn<QString>("holder");
        QTest::addColumn<int>("faces");
        QTest::addColumn<QList<QByteArray>>("answers"); // scripted answers of the first pages, in order
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<int>("loaded");
        // Neither answer states a page size, and the first brings 2 faces although 60 were asked
        // for and 5 are announced. A short page must not end the paging here: page 2 is still
        // requested, and its empty list is what ends it, leaving 2 faces loaded.
        const QList<QByteArray> noPageSize{
            R"({"total":5,"page":1,"items":[{"face_id":1,"media_file_id":1},{"face_id":2,"media_file_id":1}]})",
            R"({"total":5,"page":2,"items":[]})"};
        for (const char* kind : {"detail", "cover"}) {
            // The third page brings 10 of 60 and completes the 130. Approaches three to five must
            // then send nothing, or the page list would grow past 1, 2, 3.
            QTest::addRow("%s: 130 faces come 60, 60, 10, then nothing", kind)
                << kind << 130 << QList<QByteArray>{} << QList<int>{1, 2, 3} << 130;
            // Page 2 is full, so its length alone does not show the end; a needless request for
            // page 3 would add a third number and fail the row.
            QTest::addRow("%s: page 2 of 60 with 120 in all is the last", kind)
                << kind << 120 << QList<QByteArray>{} << QList<int>{1, 2} << 120;
            QTest::addRow("%s: no page size, then a page without faces ends it", kind)
                << kind << 5 << noPageSize << QList<int>{1, 2} << 2;
        }
    }
    void facesPaging() {
        QFETCH(QString, holder);
        QFETCH(int, faces);
        QFETCH(QList<QByteArray>, answers);
        QFETCH(QList<int>, pages);
        QFETCH(int, loaded);
        F f;
        const PersonEntity p = added(f, QStringLiteral("Marta"), faces);
        const auto script = [&](int page) {
            if (page < answers.size())
                f.server->setFault(facesPath(p.id()),
                                   StandinFault{.status = 200, .body = answers.at(page), .times = 1});
        };
        // The qualified name is needed: the fetched column holder is a local variable that hides
        // the function of the same name.
        FacesHolder h = TestPersonBlocs::holder(f, holder, p);
        // Set before the load starts, since the request may leave during the call.
        script(0);
        h.firstPage();
        QTRY_VERIFY(h.settled());
        for (int approach = 0; approach < 5; ++approach) {
            script(approach + 1);
            h.loadMore();
            QTRY_VERIFY(h.settled());
            // Drops a prepared answer that this approach did not use, so that it cannot reach a
            // later request.
            f.server->clearFault(facesPath(p.id()));
        }
        // Compares the whole list, which catches a skipped page, a repeated one and a request
        // after the end.
        QCOMPARE(pagesAsked(f, p.id()), pages);
        QCOMPARE(h.faces(), qsizetype(loaded));
        QVERIFY(!h.hasMore());
        for (const StandinRequest& r : f.server->requestsTo(facesPath(p.id())))
            QCOMPARE(r.query.queryItemValue(QStringLiteral("per_page")), QStringLiteral("60"));
    }

    // The faces tab loads on its first visit only, also when that first load failed.
    void facesLoadOnce_data() {
        QTest::addColumn<bool>("firstFails");
        QTest::newRow("loaded") << false;
        QTest::newRow("failed") << true;
    }
    void facesLoadOnce() {
        QFETCH(bool, firstFails);
        F f;
        const qint64 anna = f.personal.at(0);
        // The fault serves one request only. A second load would succeed and turn the status to
        // loaded, so a wrong retry shows in the status as well as in the request count.
        if (firstFails)
            f.server->setFault(facesPath(anna), StandinFault{.status = 503, .times = 1});
        auto bloc = detail(f, person(anna, QStringLiteral("Anna"), 5));
        QSignalSpy notices(bloc.get(), &PersonDetailBloc::noticeChanged);
        // Starting the bloc alone has not touched the faces.
        QCOMPARE(bloc->state().facesStatus, PersonFacesStatus::initial);
        bloc->changeTab(QStringLiteral("faces"));
        QTRY_VERIFY(bloc->state().facesStatus == PersonFacesStatus::loaded ||
                    bloc->state().facesStatus == PersonFacesStatus::failure);
        // Leaving the tab and coming back is the second visit, which must not load again.
        bloc->changeTab(QStringLiteral("photos"));
        bloc->changeTab(QStringLiteral("faces"));
        // A request that must not come cannot be waited for, so the case gives it a fixed time to
        // appear before counting.
        QTest::qWait(300);
        QCOMPARE(bloc->state().tab, PersonDetailTab::faces);
        QCOMPARE(f.server->requestsTo(facesPath(anna)).size(), 1);
        QCOMPARE(bloc->state().facesStatus, firstFails ? PersonFacesStatus::failure : PersonFacesStatus::loaded);
        QCOMPARE(bloc->facesModel()->count(), firstFails ? 0 : 5);
        // A failed first page is shown by the grid, never as a notice.
        QCOMPARE(bloc->state().message, QString());
        QCOMPARE(notices.count(), 0);
    }

    // A failed further page keeps the faces and asks for the same page at the next approach; the
    // detail gives its message, the cover picker stays silent.
    void failedFurtherPage_data() {
        QTest::addColumn<QString>("holder");
        QTest::newRow("detail") << "detail";
        QTest::newRow("cover") << "cover";
    }
    void failedFurtherPage() {
        QFETCH(QString, holder);
        F f;
        const PersonEntity p = added(f, QStringLiteral("Marta"), 130);
        FacesHolder h = TestPersonBlocs::holder(f, holder, p);
        h.firstPage();
        QTRY_VERIFY(h.settled());
        QCOMPARE(h.faces(), qsizetype(60));
        // Set only after page 1 has settled, so that the fault meets page 2.
        f.server->setFault(facesPath(p.id()), StandinFault{.status = 503, .times = 1});
        h.loadMore();
        QTRY_VERIFY(h.settled());
        QCOMPARE(h.faces(), qsizetype(60));
        QVERIFY(h.hasMore());
        if (holder == u"detail") {
            QVERIFY(!h.message().isEmpty());
            // The status describes the first page. If a failed further page changed it to failure,
            // the 60 faces already there would no longer count as loaded.
            QCOMPARE(h.detail->state().facesStatus, PersonFacesStatus::loaded);
        } else {
            QCOMPARE(h.message(), QString());
        }
        // The fault is used up, so the same call now succeeds: 60 kept and 60 new make 120.
        h.loadMore();
        QTRY_VERIFY(h.settled());
        QCOMPARE(h.faces(), qsizetype(120));
        // The second 2 is the point: the page number moves on only after a success. Had it
        // advanced on the failure, the list would read 1, 2, 3 and faces 61 to 120 would be
        // missing.
        QCOMPARE(pagesAsked(f, p.id()), (QList<int>{1, 2, 2}));
    }

    // The message has no counter: a repeat is seen only when an operation cleared it in between.
    void noticesSeen_data() {
        QTest::addColumn<QStringList>("steps"); // "page!" a failed further page, "rename!" a failed rename, "rename" one that works
        QTest::addColumn<int>("seen");
        // Each rename clears the message when it starts, so the same text appears anew the second
        // time.
        QTest::newRow("two failed renames") << QStringList{"rename!", "rename!"} << 2;
        // Asking for a page does not clear the message. The second failure finds the same text
        // already standing, and nothing new is shown.
        QTest::newRow("two failed pages") << QStringList{"page!", "page!"} << 1;
        // The rename that works empties the message in between, so the second page failure counts
        // as a new one.
        QTest::newRow("a rename between two failed pages") << QStringList{"page!", "rename", "page!"} << 2;
    }
    void noticesSeen() {
        QFETCH(QStringList, steps);
        QFETCH(int, seen);
        F f;
        const PersonEntity p = added(f, QStringLiteral("Marta"), 130);
        auto bloc = detail(f, p);
        // Page 1 has to be in place before a further page can fail.
        bloc->changeTab(PersonDetailTab::faces);
        QTRY_COMPARE(bloc->state().facesStatus, PersonFacesStatus::loaded);
        QStringList shown;
        // Collects what a screen would show. The signal also comes when the message is cleared,
        // and those empty values are skipped; otherwise every clearing would count as a notice.
        connect(bloc.get(), &PersonDetailBloc::noticeChanged, this, [&] {
            if (!bloc->message().isEmpty())
                shown.append(bloc->message());
        });
        const QString update = QStringLiteral("/people/%1/update").arg(p.id());
        for (const QString& step : steps) {
            if (step == u"page!") {
                f.server->setFault(facesPath(p.id()), StandinFault{.status = 503, .times = 1});
                bloc->loadMoreFaces();
            } else {
                // A step ending in "!" gets a one-time fault. Both kinds of rename pass the same
                // failure text, and only the faulted one makes it appear.
                if (step.endsWith(u'!'))
                    f.server->setFault(update, StandinFault{.status = 500, .times = 1});
                bloc->rename(QStringLiteral("Marta K."), QStringLiteral("Couldn't rename the person"));
            }
            // One flag covers the renames, the other the pages. Each step must end before the next
            // sets its fault, or the fault could meet the wrong request.
            QTRY_VERIFY(!bloc->state().processing && !bloc->state().facesLoadingMore);
        }
        QCOMPARE(shown.size(), seen);
        // All collected texts are the same one, so a count of 2 means a true repeat and not two
        // different messages.
        QCOMPARE(QSet<QString>(shown.cbegin(), shown.cend()).size(), 1);
    }

    // Rename, hide and delete: what goes to the server and what the state says afterwards.
    void operations_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("path");    // after "/people/<id>"
        QTest::addColumn<QByteArray>("body"); // empty: none checked
        QTest::addColumn<QString>("name");    // the state's person afterwards
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("shouldClose");
        // For a rename the operation column carries the new name after the colon.
        QTest::newRow("rename") << "rename:Zed" << false << "/update" << QByteArray(R"({"name_ru":"Zed"})") << "Zed"
                                << "" << false;
        // Nothing follows the colon, so the name is empty. It must reach the server as an empty
        // string rather than be dropped as if there were no change.
        QTest::newRow("reset: an empty name is sent")
            << "rename:" << false << "/update" << QByteArray(R"({"name_ru":""})") << ""
            << "" << false;
        // A refusal leaves the old name in the state and the screen open; only the message tells
        // of it.
        QTest::newRow("rename fails") << "rename:Zed" << true << "/update" << QByteArray() << "Anna"
                                      << "Couldn't rename the person" << false;
        // Hiding has no path of its own: it is an update with one flag. The name stays, and
        // shouldClose tells the screen to leave.
        QTest::newRow("hide") << "hide" << false << "/update" << QByteArray(R"({"is_hidden":true})") << "Anna"
                              << "Person hidden" << true;
        QTest::newRow("hide fails") << "hide" << true << "/update" << QByteArray() << "Anna"
                                    << "Couldn't hide the person" << false;
        QTest::newRow("delete") << "delete" << false << "/delete" << QByteArray() << "Anna"
                                << "Person deleted" << true;
        QTest::newRow("delete fails") << "delete" << true << "/delete" << QByteArray() << "Anna"
                                      << "Couldn't delete the person" << false;
    }
    void operations() {
        QFETCH(QString, operation);
        QFETCH(bool, fails);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(bool, shouldClose);
        F f;
        const qint64 anna = f.personal.at(0);
        const QString route = QStringLiteral("/people/%1").arg(anna) + path;
        // Set before the bloc exists, on the very path expected below, so a request to another
        // path would not fail and the row would not get its message.
        if (fails)
            f.server->setFault(route, StandinFault{.status = 500, .times = 1});
        // In a family the changes still take the personal paths.
        auto bloc = detail(f, person(anna, QStringLiteral("Anna"), 5), F::kFamily);
        // Made after start(), so it sees only what the operation does.
        QSignalSpy processing(bloc.get(), &PersonDetailBloc::processingChanged);
        if (operation.startsWith(u"rename:"))
            bloc->rename(operation.mid(7), QStringLiteral("Couldn't rename the person"));
        else if (operation == u"hide")
            bloc->hide(QStringLiteral("Person hidden"), QStringLiteral("Couldn't hide the person"));
        else
            bloc->deletePerson(QStringLiteral("Person deleted"), QStringLiteral("Couldn't delete the person"));
        // The flag must be up as soon as the call returns. The wait on the next line depends on
        // that: with the flag still down it would pass before the request had run.
        QVERIFY(bloc->state().processing);
        QTRY_VERIFY(!bloc->state().processing);
        // Once up and once down, on success and on failure alike.
        QCOMPARE(processing.count(), 2);
        QCOMPARE(f.changes().size(), 1);
        QCOMPARE(f.changes().first().path, route);
        // Compared as parsed objects, so spacing and key order do not matter, while an extra key
        // would fail.
        if (!body.isEmpty())
            QCOMPARE(f.changes().first().object(), QJsonDocument::fromJson(body).object());
        QCOMPARE(bloc->state().person.name(), name);
        QCOMPARE(bloc->state().message, message);
        QCOMPARE(bloc->state().shouldClose, shouldClose);
        // Only a successful operation marks the person as changed, and backResult() must carry the
        // same answer to the screen behind.
        QCOMPARE(bloc->state().changed, !fails);
        const auto result = bloc->backResult().value<PersonDetailResult>();
        QCOMPARE(result.changed, !fails);
        QVERIFY(!result.openMerge);
    }

    // A person changed elsewhere, as by the cover picker, is handed to the bloc, which takes it
    // over without asking the server. The entity differs from the first one only in its cover.
    void personUpdatedAndTheResults() {
        F f;
        auto bloc = detail(f, person(f.personal.at(0), QStringLiteral("Anna"), 5));
        QSignalSpy header(bloc.get(), &PersonDetailBloc::personChanged);
        QSignalSpy faces(bloc.get(), &PersonDetailBloc::facesChanged);
        QVERIFY(!bloc->backResult().value<PersonDetailResult>().changed);
        const PersonEntity covered(f.personal.at(0), QStringLiteral("Anna"), 5, QStringLiteral("http://x/1"),
                                   FaceBboxEntity{0.1, 0.2, 0.3, 0.4});
        bloc->personUpdated(covered);
        QCOMPARE(bloc->state().person, covered);
        QVERIFY(bloc->state().changed);
        QCOMPARE(header.count(), 1);
        // Only the header follows a new cover; the faces already loaded are not announced as
        // changed.
        QCOMPARE(faces.count(), 0);
        QVERIFY(bloc->backResult().value<PersonDetailResult>().changed);
        const auto merge = bloc->mergeResult().value<PersonDetailResult>();
        // Compared as a whole, so a wrong flag fails as well as a wrong id. The id names the
        // person the merge is to start with.
        QCOMPARE(merge, (PersonDetailResult{false, true, f.personal.at(0)}));
        // Neither start(), the update nor building the two results sends a request.
        QCOMPARE(f.server->requests().size(), 0);
    }

    // The face tapped last is the one sent; pages arriving meanwhile keep the pick.
    void coverSendsTheLastPick() {
        F f;
        const PersonEntity p = added(f, QStringLiteral("Marta"), 130);
        auto cubit = cover(f, p.id());
        // Spied from before the load, so the count below also covers the pages and the confirm()
        // without a pick.
        QSignalSpy buttons(cubit.get(), &PersonCoverCubit::selectionChanged);
        cubit->load();
        QTRY_COMPARE(cubit->state().status, PersonCoverStatus::loaded);
        QVERIFY(!cubit->canConfirm());
        // Nothing picked: nothing sent.
        cubit->confirm(QStringLiteral("Couldn't change the cover"));
        // Both picks lie on page 1, so they are there before loadMore() is called.
        const qint64 first = cubit->state().faces.at(3).faceId;
        const qint64 last = cubit->state().faces.at(7).faceId;
        // The id goes in as a double, the number type of QML's JavaScript, which holds whole
        // numbers exactly up to 2^53.
        cubit->select(double(first));
        cubit->select(double(last));
        cubit->loadMore();
        QTRY_COMPARE(cubit->state().faces.size(), 120);
        QCOMPARE(cubit->state().selectedFaceId, std::optional<qint64>(last));
        // One signal for each of the two picks. The arrival of page 2 adds none, since it leaves
        // the selection alone.
        QCOMPARE(buttons.count(), 2);
        // A refused change keeps the picker with its pick and says so.
        const QString path = QStringLiteral("/people/%1/set-cover").arg(p.id());
        f.server->setFault(path, StandinFault{.status = 500, .times = 1});
        cubit->confirm(QStringLiteral("Couldn't change the cover"));
        // The pick is still there while the request runs, yet confirming is blocked, so the button
        // cannot send it twice.
        QVERIFY(cubit->submitting() && !cubit->canConfirm());
        QTRY_VERIFY(!cubit->submitting());
        QCOMPARE(cubit->state().message, QStringLiteral("Couldn't change the cover"));
        QVERIFY(!cubit->state().savedPerson);
        cubit->confirm(QStringLiteral("Couldn't change the cover"));
        // savedPerson is the sign of success: it stayed empty after the refusal above and is
        // filled only now.
        QTRY_VERIFY(cubit->state().savedPerson.has_value());
        // The text of the refused attempt must not outlive the successful one.
        QCOMPARE(cubit->state().message, QString());
        const QList<StandinRequest> sent = f.changes();
        // Three calls of confirm() but two requests: the one without a pick sent nothing, and the
        // refused and the successful one sent the same face.
        QCOMPARE(sent.size(), 2);
        for (const StandinRequest& r : sent)
            QCOMPARE(r.object(), (QJsonObject{{QStringLiteral("face_id"), last}}));
        QCOMPARE(f.people().byId(p.id())->coverFaceId, last);
        QCOMPARE(cubit->state().savedPerson->id(), p.id());
    }

    void mergeDefaultTarget_data() {
        QTest::addColumn<QList<int>>("faces");
        QTest::addColumn<int>("target"); // index, -1 for none
        QTest::newRow("the most faces") << QList<int>{2, 9, 4} << 1;
        QTest::newRow("a tie: the earlier") << QList<int>{5, 5} << 0;
        // Only a strictly larger count replaces the candidate: 7 beats 3 at index 1, and the 7 at
        // index 2 does not beat it.
        QTest::newRow("a later tie does not replace it") << QList<int>{3, 7, 7} << 1;
        QTest::newRow("nobody") << QList<int>{} << -1;
    }
    void mergeDefaultTarget() {
        QFETCH(QList<int>, faces);
        QFETCH(int, target);
        QList<PersonEntity> people;
        // Ids start at 100, so that an index mistaken for an id cannot pass: target 1 means id
        // 101.
        for (int i = 0; i < faces.size(); ++i)
            people.append(person(100 + i, QStringLiteral("P%1").arg(i), faces.at(i)));
        // The target is chosen on construction from the given list alone. Nothing is confirmed
        // here, so no use case is needed.
        PersonMergeBloc bloc(people, PersonMergeBlocDeps{nullptr});
        QCOMPARE(bloc.state().targetId, target < 0 ? std::nullopt : std::optional<qint64>(100 + target));
        QCOMPARE(bloc.hasTarget(), target >= 0);
    }

    // The query keeps named people holding its letters in any case; a target it hides stays the target.
    void mergeFilter() {
        PersonMergeBloc bloc({person(1, "Marta", 9), person(2, "", 3), person(3, "amARo", 4), person(4, "Jo", 2)},
                             PersonMergeBlocDeps{nullptr});
        new QAbstractItemModelTester(bloc.filteredModel(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     &bloc);
        // The ids in the order of the model, so the comparisons check the order as well as the
        // choice.
        const auto shown = [&] {
            QList<qint64> ids;
            for (const PersonEntity& p : bloc.filteredModel()->people())
                ids.append(p.id());
            return ids;
        };
        // The blanks around the query are ignored in the search: "ar" is found in "Marta" and
        // "amARo". The unnamed person and "Jo" drop out.
        bloc.changeSearch(QStringLiteral(" AR "));
        // The query itself is kept as typed, so a search field bound to it does not lose the
        // user's blanks.
        QCOMPARE(bloc.searchQuery(), QStringLiteral(" AR "));
        QCOMPARE(shown(), (QList<qint64>{1, 3}));
        // Person 4 is "Jo", which does not hold "ma", so the next query hides the chosen target.
        bloc.selectTarget(4);
        bloc.changeSearch(QStringLiteral("ma"));
        QCOMPARE(shown(), (QList<qint64>{1, 3}));
        QCOMPARE(bloc.state().targetId, std::optional<qint64>(4));
        // An empty query is no filter at all: the unnamed person, whom no letters can find, is
        // back too.
        bloc.changeSearch(QString());
        QCOMPARE(shown(), (QList<qint64>{1, 2, 3, 4}));
        // The sources are everyone but target 4, in list order, with the given text standing in
        // for the empty name.
        QCOMPARE(bloc.sourcesText(QStringLiteral("No name")), QStringLiteral("Marta · No name · amARo"));
    }

    // Four people, so three sources, the second refused: the first stays merged and leaves the
    // flow; confirming again sends only the two left, in order.
    void mergeHalfwayAndAgain() {
        F f;
        const qint64 space = f.media().personalSpace(f.accountId);
        const QList<qint64> ids = standinAddPeople(
            *f.server, space, {{"Ada", 2}, {"Bea", 9}, {"Cy", 4}, {"Dee", 3}});
        f.server->clearRequests();
        QList<PersonEntity> people;
        // The counts repeat the seeds because the default target is taken from the entities: 9 at
        // index 1 makes it Bea. The names play no part and stay empty.
        for (int i = 0; i < ids.size(); ++i)
            people.append(person(ids.at(i), QString(), QList<int>{2, 9, 4, 3}.at(i)));
        PersonMergeBloc bloc(people, PersonMergeBlocDeps{f.usecase<MergePeopleUsecase>()});
        QCOMPARE(bloc.state().targetId, std::optional<qint64>(ids.at(1)));
        // Every request names the same target.
        const auto sentSources = [&] {
            // A request that names another target is entered as -1, so a wrong target breaks the
            // list comparisons below.
            QList<qint64> sources;
            for (const StandinRequest& r : f.changes())
                sources.append(r.object().value(QStringLiteral("target_id")).toInteger() == ids.at(1)
                                   ? r.object().value(QStringLiteral("source_id")).toInteger()
                                   : -1);
            return sources;
        };
        f.people().failMergeOf.insert(ids.at(2));
        bloc.next();
        bloc.confirm(QStringLiteral("Couldn't merge the people"));
        QVERIFY(bloc.submitting());
        QTRY_VERIFY(!bloc.submitting());
        // The run goes one source at a time and stops at the first refusal, so Dee has not been
        // sent.
        QCOMPARE(sentSources(), (QList<qint64>{ids.at(0), ids.at(2)}));
        QCOMPARE(bloc.message(), QStringLiteral("Couldn't merge the people"));
        QVERIFY(!bloc.success());
        QVERIFY(bloc.mergedAny());
        // The flow stays on the confirm step, ready for another try without choosing the target
        // again.
        QCOMPARE(bloc.state().step, PersonMergeStep::confirm);
        QVERIFY(!f.people().byId(ids.at(0)));
        // Ada is merged and gone from the flow: Bea, Cy and Dee are left, two of them sources. Had
        // she stayed, the next run would send a person who no longer exists.
        QCOMPARE(bloc.state().people.size(), 3);
        QCOMPARE(bloc.sourceCount(), 2);

        f.people().failMergeOf.clear();
        // From here sentSources() lists the second run alone.
        f.server->clearRequests();
        QSignalSpy notices(&bloc, &PersonMergeBloc::noticeChanged);
        bloc.confirm(QStringLiteral("Couldn't merge the people"));
        QTRY_VERIFY(bloc.success());
        QCOMPARE(sentSources(), (QList<qint64>{ids.at(2), ids.at(3)}));
        QCOMPARE(bloc.message(), QString());
        QVERIFY(!bloc.submitting());
        // The sum of 18 shows that each source's faces moved to Bea exactly once over the two
        // runs.
        QCOMPARE(f.people().facesCount(ids.at(1)), 9 + 2 + 4 + 3);
        // Cleared at the start, then success.
        QCOMPARE(notices.count(), 2);
    }

    void mergeConfirmedTwiceRunsOnce() {
        F f;
        // Anna has 5 faces and bob 4, so Anna is the default target and bob the only source.
        const QList<PersonEntity> people{person(f.personal.at(0), "Anna", 5), person(f.personal.at(2), "bob", 4)};
        PersonMergeBloc bloc(people, PersonMergeBlocDeps{f.usecase<MergePeopleUsecase>()});
        // The delay keeps the first run going while the second confirm() comes in; without it the
        // overlap would depend on timing.
        f.server->setFault(QStringLiteral("/people/merge"), StandinFault{.delayMs = 600, .times = 1});
        // Called without next(): the default target is enough for a run.
        bloc.confirm(QStringLiteral("failed"));
        bloc.confirm(QStringLiteral("failed"));
        QTRY_VERIFY(bloc.success());
        // Leaves time for a stray second run to reach the server before the requests are counted.
        QTest::qWait(300);
        QCOMPARE(f.changes().size(), 1);
        QCOMPARE(f.changes().first().object(),
                 (QJsonObject{{QStringLiteral("source_id"), f.personal.at(2)},
                              {QStringLiteral("target_id"), f.personal.at(0)}}));
    }
};

// Runs with a core application only, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPersonBlocs)
#include "tst_person_blocs.moc"
