// The people client on the wire, against the stand-in: the readers' defaults and where they fail,
// the paths, queries and bodies each operation sends (reads in a family under "/families/{id}",
// changes always personal), and what the stand-in's people module does with the changes.
#include "people_fixture.h"

#include "core/error/make_request.h"
#include "data/people/people_models.h"

#include <QJsonArray>
#include <QJsonObject>

using F = PeopleFixture;

namespace {
// Waits through the fixture's await until the coroutine has finished and gives back its plain
// result, so that test bodies read as straight sequences. The task comes in as an rvalue because a
// QCoro::Task can be moved but not copied.
template <typename T> T run(QCoro::Task<T>&& task) {
    return await(std::move(task));
}
// An empty body, or one that holds no JSON object, comes back as an empty object. The check in
// requests() for operations without a body builds on this.
QJsonObject bodyOf(const StandinRequest& r) {
    return QJsonDocument::fromJson(r.body).object();
}
// Keeps the order of the list, so comparisons made with it also check the order in which people
// arrive. A person without a name adds an empty string and is not skipped.
QStringList names(const QList<PersonEntity>& people) {
    QStringList out;
    for (const PersonEntity& p : people)
        out.append(p.name());
    return out;
}
} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row.
// Each run builds its own fixture, so no change made in one test or row can reach another.
class TestPeopleWire : public QObject {
    Q_OBJECT
private slots:
    // Each answer as the route would give it; "ok" compares what was read, "fail" expects the
    // wrapper's generic failure.
    void readers_data() {
        // Picks the branch in readers(), and with it the route that is answered and the repository
        // method that reads the body.
        QTest::addColumn<QString>("operation"); // people, faces, update
        QTest::addColumn<QByteArray>("body");
        // A person is written as id|name|faces count|thumb url|box, a faces page as
        // total|page|page size|number of items|more. A dash stands for an optional that holds
        // nothing, which keeps it apart from an empty text or a zero.
        QTest::addColumn<QString>("expect");
        // The id alone is enough: the name falls back to an empty text and the count to 0, while
        // the thumb url and the box stay absent.
        QTest::newRow("a person with nothing but its id")
            << "people" << QByteArray(R"([{"id":4}])") << "4||0|-|-";
        QTest::newRow("nulls read as missing")
            << "people"
            << QByteArray(R"([{"id":4,"name":null,"faces_count":null,"thumb_url":null,"thumb_bbox":null}])")
            << "4||0|-|-";
        QTest::newRow("numbers of any kind are truncated")
            << "people" << QByteArray(R"([{"id":4.0,"name":"Ann","faces_count":3.9,"thumb_url":"t"}])")
            << "4|Ann|3|t|-";
        // A box object that is there but empty gives a box of four zeros, not a missing box, so
        // code that asks whether there is a box gets yes.
        QTest::newRow("a box without its four keys")
            << "people" << QByteArray(R"([{"id":4,"thumb_url":"t","thumb_bbox":{}}])") << "4||0|t|0,0,0,0";
        // The shown name is read from "name" alone: with only name_ru and name_en given, the name
        // part stays empty.
        QTest::newRow("a box and the keys screens do not show")
            << "people"
            << QByteArray(
                   R"([{"id":4,"name_ru":"R","name_en":"E","is_hidden":true,"thumb_bbox":{"x":0.25,"y":0.5,"w":0.1,"h":0.2}}])")
            << "4||0|-|0.25,0.5,0.1,0.2";
        QTest::newRow("an empty list") << "people" << QByteArray("[]") << "";
        QTest::newRow("people that are no array") << "people" << QByteArray(R"({"items":[]})") << "fail";
        // No body at all is a failure, unlike "[]", which is a valid answer with no people in it.
        QTest::newRow("an empty body") << "people" << QByteArray() << "fail";
        QTest::newRow("a person without id") << "people" << QByteArray(R"([{"name":"Ann"}])") << "fail";
        QTest::newRow("an id as text") << "people" << QByteArray(R"([{"id":"4"}])") << "fail";
        QTest::newRow("a name that is no text") << "people" << QByteArray(R"([{"id":4,"name":7}])") << "fail";
        // The flag does not appear in the compared text, yet its type is still checked when the
        // person is read.
        QTest::newRow("a hidden flag that is no truth value")
            << "people" << QByteArray(R"([{"id":4,"is_hidden":"no"}])") << "fail";
        QTest::newRow("a box that is no object")
            << "people" << QByteArray(R"([{"id":4,"thumb_bbox":[0.1]}])") << "fail";
        // A missing box key counts as 0, but a key that is there with the wrong type fails the
        // whole answer.
        QTest::newRow("a box value as text")
            << "people" << QByteArray(R"([{"id":4,"thumb_bbox":{"x":"0.1"}}])") << "fail";
        // One bad element fails the list as a whole: the valid person 4 before it is not handed
        // out.
        QTest::newRow("a list element that is no object")
            << "people" << QByteArray(R"([{"id":4},3])") << "fail";

        // Shows the defaults of a page: total 0, page 1, page size 0, no items. 1 × 0 < 0 does not
        // hold, so there is no further page.
        QTest::newRow("an empty faces page") << "faces" << QByteArray("{}") << "0|1|0|0|more:0";
        QTest::newRow("no page and no page size: more while 1 × 0 < total")
            << "faces" << QByteArray(R"({"total":5,"items":[{"face_id":1,"media_file_id":2}]})")
            << "5|1|0|1|more:1";
        // 2 × 60 = 120 is not below the total of 120, so nothing follows. The missing items do not
        // matter, since the sum uses the page numbers and not the length of the list.
        QTest::newRow("the second of two full pages is the last")
            << "faces" << QByteArray(R"({"total":120,"page":2,"per_page":60})") << "120|2|60|0|more:0";
        QTest::newRow("a face without media_file_id")
            << "faces" << QByteArray(R"({"items":[{"face_id":1}]})") << "fail";
        QTest::newRow("a face without face_id")
            << "faces" << QByteArray(R"({"items":[{"media_file_id":1}]})") << "fail";
        // A confidence may be left out, as the row with total 5 does, but it must be a number when
        // given.
        QTest::newRow("a confidence as text")
            << "faces" << QByteArray(R"({"items":[{"face_id":1,"media_file_id":2,"confidence":"high"}]})")
            << "fail";
        QTest::newRow("items that are no array") << "faces" << QByteArray(R"({"items":{}})") << "fail";

        // The flag alone is no success, because the caller is promised the updated person and
        // there is none to return.
        QTest::newRow("success true without a person")
            << "update" << QByteArray(R"({"success":true})") << "fail";
        // The value of the flag does not decide the outcome: a readable person makes the call
        // succeed even beside false.
        QTest::newRow("success false with a person")
            << "update" << QByteArray(R"({"success":false,"person":{"id":9,"name":"Zed"}})") << "9|Zed|0|-|-";
        QTest::newRow("no success, a person")
            << "update" << QByteArray(R"({"person":{"id":9}})") << "9||0|-|-";
        // Although its value has no say, a flag of the wrong type still fails the reading.
        QTest::newRow("a success that is no truth value")
            << "update" << QByteArray(R"({"success":1,"person":{"id":9}})") << "fail";
        QTest::newRow("a person that is no object")
            << "update" << QByteArray(R"({"success":true,"person":9})") << "fail";
    }
    void readers() {
        QFETCH(QString, operation);
        QFETCH(QByteArray, body);
        QFETCH(QString, expect);
        F f;
        // Flattens a person into the text form used by the expect column. Numbers go through the
        // default format of arg, so 0.25 prints as "0.25" and a zero as "0".
        const auto person = [](const PersonEntity& p) {
            const QString box = p.thumbBbox() ? QStringLiteral("%1,%2,%3,%4")
                                                    .arg(p.thumbBbox()->x)
                                                    .arg(p.thumbBbox()->y)
                                                    .arg(p.thumbBbox()->w)
                                                    .arg(p.thumbBbox()->h)
                                              : QStringLiteral("-");
            return QStringLiteral("%1|%2|%3|%4|%5")
                .arg(p.id())
                .arg(p.name())
                .arg(p.facesCount())
                .arg(p.thumbUrl().value_or(QStringLiteral("-")), box);
        };
        // A branch below fills either the failure or the text, never both, so the check at the end
        // can tell the outcomes apart by the optional alone.
        std::optional<Failure> failure;
        QString got;
        if (operation == u"people") {
            // The body must be in place before the call, and under the very path the call will ask
            // for; without a family that is the bare "/people".
            f.answer(QStringLiteral("/people"), body);
            const auto r = run(f.repository->getPeople(std::nullopt, false));
            if (r.ok()) {
                QStringList read;
                for (const PersonEntity& p : r.value())
                    read.append(person(p));
                // An empty list joins to an empty text, which is what the row for "[]" expects.
                got = read.join(QLatin1Char(';'));
            } else {
                failure = r.failure();
            }
        } else if (operation == u"faces") {
            f.answer(QStringLiteral("/people/3/faces"), body);
            // Page 1 is asked for, yet the page in the result comes from the answer: the row with
            // "page":2 reads back as 2.
            const auto r = run(f.repository->getFaces(3, 1, 60, std::nullopt));
            if (r.ok())
                got = QStringLiteral("%1|%2|%3|%4|more:%5")
                          .arg(r.value().total)
                          .arg(r.value().page)
                          .arg(r.value().perPage)
                          .arg(r.value().items.size())
                          .arg(int(r.value().hasMore()));
            else
                failure = r.failure();
        } else {
            // Handles any operation that is neither people nor faces. Person 3 is updated, but the
            // result carries the id from the answer, 9 in the rows above.
            f.answer(QStringLiteral("/people/3/update"), body);
            const auto r = run(f.repository->updatePerson(3, QStringLiteral("x"), std::nullopt));
            if (r.ok())
                got = person(r.value());
            else
                failure = r.failure();
        }
        // Bad answers must end in the generic message and not in details of the parsing. If the
        // reading succeeds against expectation, the text that was read is printed.
        if (expect == u"fail") {
            QVERIFY2(failure, qPrintable(got));
            QCOMPARE(failure->message, kUnexpectedError);
        } else {
            // The message is taken only when there is a failure, since an empty optional must not
            // be dereferenced.
            QVERIFY2(!failure, failure ? qPrintable(failure->message) : "");
            QCOMPARE(got, expect);
        }
    }

    void faceRecordKeepsItsBox() {
        // The box comes without y and h on purpose of the default: both must read as 0 while x and
        // w keep their values.
        const Face face = Face::fromJson(
            QJsonDocument::fromJson(
                R"({"face_id":3,"media_file_id":8,"thumb_url":"u","bbox":{"x":0.5,"w":0.25},"confidence":0.75})")
                .object());
        const FaceEntity e = face.toEntity();
        QCOMPARE(e.faceId, qint64(3));
        QCOMPARE(e.thumbUrl, std::optional<QString>(QStringLiteral("u")));
        QCOMPARE(e.bbox, std::optional<FaceBboxEntity>(FaceBboxEntity{0.5, 0, 0.25, 0}));
        // Checked on the record itself and not on the entity made from it.
        QCOMPARE(face.confidence, 0.75);
        // The writer gives the same keys back.
        QCOMPARE(Face::fromJson(face.toJson()).toJson(), face.toJson());
    }

    // What each operation sends. Reads in a family go to "/families/7/…"; changes go to the
    // personal paths whatever the space; a body holds only the values given.
    void requests_data() {
        // The names are resolved by the chain of branches in requests(); a name unknown there ends
        // in the last branch and deletes the person.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("inFamily");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path"); // {p}: the person's id, {q}: a second person's, {f}: a face's
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("body"); // empty: none
        // The visible list sends no hidden parameter at all, not hidden=0.
        QTest::newRow("visible people: bare path") << "visible" << false << QByteArray("GET") << "/people"
                                                   << ""
                                                   << "";
        QTest::newRow("hidden people: hidden=1 alone") << "hidden" << false << QByteArray("GET") << "/people"
                                                       << "hidden=1"
                                                       << "";
        QTest::newRow("visible people of a family")
            << "visible" << true << QByteArray("GET") << "/families/7/people"
            << ""
            << "";
        QTest::newRow("hidden people of a family")
            << "hidden" << true << QByteArray("GET") << "/families/7/people"
            << "hidden=1"
            << "";
        QTest::newRow("faces: the page and always 60")
            << "faces" << false << QByteArray("GET") << "/people/{p}/faces"
            << "page=2&per_page=60"
            << "";
        QTest::newRow("faces of a family")
            << "faces" << true << QByteArray("GET") << "/families/7/people/{p}/faces"
            << "page=2&per_page=60"
            << "";
        // The absent hidden flag must not turn up as null or false, or a rename would also carry a
        // change of visibility.
        QTest::newRow("rename: name_ru alone")
            << "rename" << false << QByteArray("POST") << "/people/{p}/update"
            << ""
            << R"({"name_ru":"Zed"})";
        QTest::newRow("rename in a family: the personal path")
            << "rename" << true << QByteArray("POST") << "/people/{p}/update"
            << ""
            << R"({"name_ru":"Zed"})";
        QTest::newRow("a rename to nothing sends an empty text")
            << "clear" << false << QByteArray("POST") << "/people/{p}/update"
            << ""
            << R"({"name_ru":""})";
        QTest::newRow("unhide: is_hidden false alone")
            << "unhide" << false << QByteArray("POST") << "/people/{p}/update"
            << ""
            << R"({"is_hidden":false})";
        QTest::newRow("hide in a family: the personal path")
            << "hide" << true << QByteArray("POST") << "/people/{p}/update"
            << ""
            << R"({"is_hidden":true})";
        // The placeholder stands without quotes, so after filling the id is a JSON number: face 12
        // gives {"face_id":12}.
        QTest::newRow("cover in a family: the personal path")
            << "cover" << true << QByteArray("POST") << "/people/{p}/set-cover"
            << ""
            << R"({"face_id":{f}})";
        // The person named as source is the one that goes away, the target the one that stays;
        // coverMergeAndDelete() shows the effect.
        QTest::newRow("merge") << "merge" << false << QByteArray("POST") << "/people/merge"
                               << ""
                               << R"({"source_id":{q},"target_id":{p}})";
        // The person is named by the path alone, so the POST has no body to compare.
        QTest::newRow("delete in a family: the personal path")
            << "delete" << true << QByteArray("POST") << "/people/{p}/delete"
            << ""
            << "";
    }
    void requests() {
        QFETCH(QString, operation);
        QFETCH(bool, inFamily);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, body);
        F f;
        // The constant has to agree with the 7 written out in the paths of the table.
        const std::optional<qint64> familyId = inFamily ? std::optional<qint64>(F::kFamily) : std::nullopt;
        // In a family row the person belongs to the family, so a change sent to the personal path
        // is tried on somebody who is not the caller's own.
        const qint64 person = inFamily ? f.family.first() : f.personal.first();
        const qint64 second = f.personal.at(2);
        const qint64 face = f.people().facesOf(person).last()->id;
        bool ok = false;
        if (operation == u"visible" || operation == u"hidden") {
            auto usecase = f.usecase<GetPeopleUsecase>();
            ok = run((*usecase)(GetPeopleParams{operation == u"hidden", familyId})).ok();
        } else if (operation == u"faces") {
            // The page size asked for is not consulted: faces come 60 to a page.
            auto usecase = f.usecase<GetPersonFacesUsecase>();
            ok = run((*usecase)(GetPersonFacesParams{person, 2, 10, familyId})).ok();
        } else if (operation == u"rename" || operation == u"clear") {
            auto usecase = f.usecase<UpdatePersonUsecase>();
            // An empty text is still a value in the optional and is sent as such, whereas nullopt
            // leaves the key out of the body.
            const QString name = operation == u"rename" ? QStringLiteral("Zed") : QString(QLatin1String(""));
            ok = run((*usecase)(UpdatePersonParams{person, name, std::nullopt})).ok();
        } else if (operation == u"hide" || operation == u"unhide") {
            auto usecase = f.usecase<UpdatePersonUsecase>();
            // The parameters of a change have no place for a family, so the family rows differ
            // from the others only in whose person is changed.
            ok = run((*usecase)(UpdatePersonParams{person, std::nullopt, operation == u"hide"})).ok();
        } else if (operation == u"cover") {
            auto usecase = f.usecase<SetPersonCoverUsecase>();
            ok = run((*usecase)(SetPersonCoverParams{person, face})).ok();
        } else if (operation == u"merge") {
            auto usecase = f.usecase<MergePeopleUsecase>();
            // Source first, target second: this order gives {q} as source_id and {p} as target_id
            // in the expected body.
            ok = run((*usecase)(MergePeopleParams{second, person})).ok();
        } else {
            auto usecase = f.usecase<DeletePersonUsecase>();
            ok = run((*usecase)(person)).ok();
        }
        QVERIFY(ok);
        // Works on its own copy of the text and puts in the ids, which are known only once the
        // fixture has been built.
        const auto fill = [&](QString text) {
            return text.replace(QStringLiteral("{p}"), QString::number(person))
                .replace(QStringLiteral("{q}"), QString::number(second))
                .replace(QStringLiteral("{f}"), QString::number(face));
        };
        const QList<StandinRequest> sent = f.server->requests();
        // Exactly one request per operation: neither building the fixture nor the use case may
        // send another, such as a reload after a change.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, method);
        QCOMPARE(sent.first().path, fill(path));
        // Compared as text, so the order of the parameters counts: page comes before per_page.
        QCOMPARE(sent.first().query.toString(), query);
        // Bodies are compared as objects, where the order of keys plays no part, but an extra or a
        // missing key fails.
        if (body.isEmpty())
            QVERIFY(bodyOf(sent.first()).isEmpty());
        else
            QCOMPARE(bodyOf(sent.first()), QJsonDocument::fromJson(fill(body).toUtf8()).object());
    }

    // The stand-in's people module as the client sees it.
    void renameShowsInTheListsAndHideMovesThePerson() {
        F f;
        const qint64 anna = f.personal.first();
        auto update = f.usecase<UpdatePersonUsecase>();
        const auto renamed =
            run((*update)(UpdatePersonParams{anna, QStringLiteral("Annabel"), std::nullopt}));
        QVERIFY(renamed.ok());
        QCOMPARE(renamed.value().name(), QStringLiteral("Annabel"));
        QCOMPARE(f.people().byId(anna)->nameRu, std::optional<QString>(QStringLiteral("Annabel")));
        auto get = f.usecase<GetPeopleUsecase>();
        QVERIFY(names(run((*get)(GetPeopleParams{false, std::nullopt})).value())
                    .contains(QStringLiteral("Annabel")));
        // Only the flag is given this time. The next check finds the person hidden under the new
        // name, so leaving out the name keeps it.
        QVERIFY(run((*update)(UpdatePersonParams{anna, std::nullopt, true})).ok());
        QCOMPARE(names(run((*get)(GetPeopleParams{true, std::nullopt})).value()),
                 (QStringList{QStringLiteral("Annabel"), QStringLiteral("Hal"), QString()}));
        QVERIFY(!names(run((*get)(GetPeopleParams{false, std::nullopt})).value())
                     .contains(QStringLiteral("Annabel")));
        // The family's own people only under its path.
        QCOMPARE(names(run((*get)(GetPeopleParams{false, F::kFamily})).value()),
                 QStringList{QStringLiteral("Kim")});
    }

    // The steps build on each other and must stay in this order: bob is merged into anna, then
    // anna is deleted, and the 404 checks at the end need both of them gone.
    void coverMergeAndDelete() {
        F f;
        const qint64 anna = f.personal.at(0);
        const qint64 bob = f.personal.at(2);
        auto cover = f.usecase<SetPersonCoverUsecase>();
        // Another person's face is refused.
        const auto refused = run((*cover)(SetPersonCoverParams{anna, f.people().facesOf(bob).first()->id}));
        QVERIFY(!refused.ok());
        // A face of somebody else counts as not found for this person, hence 404 and not 403.
        QCOMPARE(refused.failure().statusCode, std::optional<int>(404));
        const qint64 own = f.people().facesOf(anna).last()->id;
        const auto covered = run((*cover)(SetPersonCoverParams{anna, own}));
        QVERIFY(covered.ok());
        // The cover address is built from the id of the media file the face lies on, not from the
        // id of the face.
        QVERIFY(covered.value().thumbUrl()->endsWith(
            QStringLiteral("/gallery/thumb/%1?size=640").arg(f.people().faces.value(own).mediaId)));

        auto merge = f.usecase<MergePeopleUsecase>();
        const auto merged = run((*merge)(MergePeopleParams{bob, anna}));
        QVERIFY(merged.ok());
        // The answer to a merge is the target, which keeps its id.
        QCOMPARE(merged.value().id(), anna);
        QCOMPARE(merged.value().facesCount(), qint64(9));
        QVERIFY(!f.people().byId(bob));
        const auto faces =
            run((*f.usecase<GetPersonFacesUsecase>())(GetPersonFacesParams{anna, 1, 60, std::nullopt}));
        // The count in the merge answer, the total and the items must agree on nine. They all fit
        // on one page of 60, so the length of the items is the full number.
        QCOMPARE(faces.value().total, qint64(9));
        QCOMPARE(faces.value().items.size(), 9);

        auto remove = f.usecase<DeletePersonUsecase>();
        QVERIFY(run((*remove)(anna)).ok());
        QVERIFY(!f.people().byId(anna));
        // Unknown ids now.
        QCOMPARE(run((*remove)(anna)).failure().statusCode, std::optional<int>(404));
        // The target still exists, so the 404 comes from the source that the earlier merge
        // removed.
        QCOMPARE(run((*merge)(MergePeopleParams{bob, f.personal.at(1)})).failure().statusCode,
                 std::optional<int>(404));
        // Faces of a deleted person are a failure and not an empty page.
        const auto unknownFaces =
            run((*f.usecase<GetPersonFacesUsecase>())(GetPersonFacesParams{anna, 1, 60, std::nullopt}));
        QCOMPARE(unknownFaces.failure().statusCode, std::optional<int>(404));
    }

    // A viewer of a family may read its people but not change them; a family the caller is not in
    // reads as missing.
    void familyRights() {
        F f;
        // The 8 is the family's id, used again below for its space and for reading its people.
        StandinFamily& other =
            f.server->state<StandinFamiliesStore>().addFamily(QStringLiteral("Others"), 999001, 8);
        f.server->state<StandinFamiliesStore>().addMember(other, f.accountId, QStringLiteral("member_view"));
        const QList<qint64> theirs =
            standinAddPeople(*f.server, StandinMediaStore::familySpace(8), {{QStringLiteral("Vic"), 2}});
        auto get = f.usecase<GetPeopleUsecase>();
        QCOMPARE(names(run((*get)(GetPeopleParams{false, 8})).value()), QStringList{QStringLiteral("Vic")});
        auto update = f.usecase<UpdatePersonUsecase>();
        // The request names no family, so the refusal has to follow from the family the person
        // belongs to. It is 403 here because the caller may see this person.
        QCOMPARE(run((*update)(UpdatePersonParams{theirs.first(), QStringLiteral("V"), std::nullopt}))
                     .failure()
                     .statusCode,
                 std::optional<int>(403));
        QCOMPARE(run((*get)(GetPeopleParams{false, 99})).failure().statusCode, std::optional<int>(404));
    }

    // The gallery limited to a person lists the media with that person's faces, newest first.
    void galleryOfAPerson() {
        F f;
        const qint64 bob = f.personal.at(2);
        // Holds one entry per face, so the comparison below counts on each of this person's faces
        // lying on a media file of its own.
        QList<qint64> expected;
        for (const StandinFace* face : f.people().facesOf(bob))
            expected.append(face->mediaId);
        // Photos were added newest first.
        std::sort(expected.begin(), expected.end());
        HttpRequest list =
            HttpRequest::to("POST", f.server->baseUrl().toString() + QStringLiteral("/gallery/list"));
        // The page has to be large enough for all of the person's files, since only the first one
        // is fetched.
        list.json = QJsonObject{{"page", 1}, {"per_page", 100}, {"type", 0}, {"person_id", bob}};
        const HttpResponse answer = run(f.client->send(list));
        QList<qint64> listed;
        QList<qint64> shots;
        // Flattens years, months, days and files in the order of the answer. A missing level reads
        // as an empty array, so an answer of another shape leaves the list short and fails the
        // comparison of ids.
        for (const QJsonValue& year : answer.json().toObject().value("data").toArray())
            for (const QJsonValue& month : year.toObject().value("months").toArray())
                for (const QJsonValue& day : month.toObject().value("days").toArray())
                    for (const QJsonValue& file : day.toObject().value("files").toArray()) {
                        listed.append(file.toObject().value("id").toInteger());
                        shots.append(f.media().find(listed.last())->shotAtSecs);
                    }
        QList<qint64> sortedListed = listed;
        std::sort(sortedListed.begin(), sortedListed.end());
        QCOMPARE(sortedListed, expected);
        // Equal times may stand side by side: 30, 20, 20 passes, while 20, 30 fails.
        QVERIFY(std::is_sorted(shots.begin(), shots.end(), std::greater<>()));
    }
};

// Runs the tests with a QCoreApplication, which gives the coroutines and the network an event loop
// without a display. The moc include after it is needed because a class with Q_OBJECT is defined
// in a source file.
QTEST_GUILESS_MAIN(TestPeopleWire)
#include "tst_people_wire.moc"
