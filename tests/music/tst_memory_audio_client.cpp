// The music library's records, client, repository and use cases against the stand-in over real
// HTTP: how answers are read, what each call sends in the personal and the family form, the
// uploaded form part, and the failures.
#include "music_standin_harness.h"

#include "await_result.h"
#include "core/error/error_texts.h"
#include "core/error/make_request.h"
#include "standin_form.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Names the use case a data row drives, so one test body can cover the list, upload and delete
// calls. It travels through QFETCH and therefore needs the metatype declaration below.
enum class Call { list, upload, remove };

// The data rows hold the family as a plain int, and 0 stands for the personal form. 0 becomes
// nullopt and 7 becomes an optional holding 7, which is what the params structs take.
std::optional<qint64> familyOf(int id) {
    return id ? std::optional<qint64>(id) : std::nullopt;
}

// Flattens a track into id|title|url|seconds|origin, so whole lists compare as strings and a
// mismatch prints readably. A missing duration becomes "-", which keeps it apart from a duration
// of 0. A track with nothing but id 5 gives "5|||-|server".
QString describe(const MemoryAudioTrackEntity& t) {
    const auto duration = t.duration();
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(t.id)
        .arg(t.title, t.url)
        .arg(duration ? QString::number(duration->count()) : QStringLiteral("-"))
        .arg(t.isUserUploaded ? QStringLiteral("uploaded") : QStringLiteral("server"));
}
} // namespace

// Has to stand at global scope, because the macro specialises a Qt template. Call itself may stay
// in the unnamed namespace.
Q_DECLARE_METATYPE(Call)

class TestMemoryAudioClient : public QObject {
    Q_OBJECT
    std::unique_ptr<MusicStandinHarness> h;
    // Lives as long as the test object, not one test, so files stay until the suite ends. Tests
    // that must not share a file use different names.
    QTemporaryDir m_dir;

    // Returns the full path, or an empty string when the file could not be opened or was written
    // short. Missing parent folders are created first, since QFile does not create them.
    QString writeFile(const QString& relative, const QByteArray& bytes) {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        // The QFile closes as it leaves scope, which flushes its buffer. The caller therefore gets
        // a path to a complete file.
        return path;
    }

private slots:
    // QtTest runs this before each data row too, so faults, planted tracks and recorded requests
    // from one row cannot reach the next.
    void init() { h = std::make_unique<MusicStandinHarness>(); }
    void cleanup() { h.reset(); }

    // The tracks answer read leniently: missing keys take their defaults, numbers are truncated, the
    // family is dropped, the order is the answer's.
    void readsTheTracksAnswer_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("tracks");
        QTest::newRow("a track with only its id") << QByteArray(R"({"tracks":[{"id":5}]})")
                                                  << QStringList{"5|||-|server"};
        // 185.9 is cut to 185, not rounded to 186.
        QTest::newRow("a fractional duration") << QByteArray(R"({"tracks":[{"id":2,"duration_sec":185.9}]})")
                                               << QStringList{"2|||185|server"};
        // The duration comes here as the string "42" and is still read as a number. The higher id
        // stands first in the answer and must stay first, which shows that nothing sorts the list.
        QTest::newRow("every key, the family dropped")
            << QByteArray(R"({"tracks":[{"id":9,"title":"Dusk","url":"http://h/s/9","duration_sec":"42",)"
                          R"("is_user_uploaded":true,"family_id":7},{"id":1,"title":"Dawn"}]})")
            << QStringList{"9|Dusk|http://h/s/9|42|uploaded", "1|Dawn||-|server"};
        // An answer with no "tracks" key, or with null there, is an empty list and not a failure.
        QTest::newRow("no tracks") << QByteArray("{}") << QStringList{};
        QTest::newRow("null tracks") << QByteArray(R"({"tracks":null})") << QStringList{};
        QTest::newRow("nulls in a track") << QByteArray(R"({"tracks":[{"id":3,"title":null,"duration_sec":null,"is_user_uploaded":null}]})")
                                          << QStringList{"3|||-|server"};
    }
    void readsTheTracksAnswer() {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, tracks);
        // The fault serves as a canned answer here: with status 200 the body takes the place of
        // the route's own, so the test decides exactly what the client has to read.
        StandinFault answer;
        answer.status = 200;
        answer.body = body;
        h->server->setFault(QStringLiteral("/memory-audio/selectable"), answer);
        GetSelectableTracksUsecase list(h->repository);
        const auto result = awaitResult(list(GetSelectableTracksParams{}));
        // The conditional asks for the failure only when there is one, as a successful result has
        // none to give.
        QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.failure().message));
        QStringList read;
        for (const MemoryAudioTrackEntity& t : result.value())
            read << describe(t);
        QCOMPARE(read, tracks);
    }

    // 185 seconds must equal 3 minutes plus 5 seconds, and a track without a length must give
    // nullopt, not zero seconds.
    void durationGetterIsAMinutesAndSecondsSpan() {
        MemoryAudioTrackEntity t;
        t.durationSec = 185;
        QCOMPARE(t.duration(), std::optional<std::chrono::seconds>(std::chrono::minutes(3) + std::chrono::seconds(5)));
        t.durationSec.reset();
        QVERIFY(!t.duration());
    }

    // The stand-in's own library: its three tracks, then the space's uploads, each with its stream.
    void listsTheServersTracksThenTheSpacesUploads() {
        const qint64 mine = h->addUploaded(h->personalSpace(), QStringLiteral("Mine"));
        // Family 7's track is planted as a counterexample: the account owns that family, yet a
        // list asked for without a family must leave the track out.
        h->addUploaded(h->joinFamily(7, QStringLiteral("owner")), QStringLiteral("The family's"));
        GetSelectableTracksUsecase list(h->repository);
        const auto result = awaitResult(list(GetSelectableTracksParams{}));
        QVERIFY(result.ok());
        QStringList read;
        for (const MemoryAudioTrackEntity& t : result.value())
            read << describe(t);
        const QString base = h->server->baseUrl().toString() + QStringLiteral("/memory-audio/stream/");
        const QString mineId = QString::number(mine);
        // "Mine" shows 2 seconds because addUploaded takes the length of tone 0 when no tone is
        // named.
        QCOMPARE(read, (QStringList{"1|Morning light|" + base + "1|2|server", "2|Quiet harbour|" + base + "2|3|server",
                                    "3|Long road home|" + base + "3|4|server",
                                    mineId + "|Mine|" + base + mineId + "|2|uploaded"}));
    }

    // A successful answer without an id still counts as success and yields 0. Callers must
    // therefore read 0 as "no id known", not as a track.
    void uploadAnswerWithoutAnIdIsTrackZero() {
        StandinFault answer;
        answer.status = 200;
        answer.body = R"({"success":true,"title":"x"})";
        h->server->setFault(QStringLiteral("/memory-audio/upload"), answer);
        UploadMemoryTrackUsecase upload(h->repository);
        const auto result = awaitResult(upload(UploadMemoryTrackParams{writeFile(QStringLiteral("a.mp3"), "abc"), {}}));
        QVERIFY(result.ok());
        QCOMPARE(result.value(), qint64(0));
    }

    // "family_id" is in the query only when a family is given, on each of the three calls.
    void familyIdOnlyWhenGiven_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<int>("familyId");
        QTest::addColumn<QString>("path");
        QTest::newRow("list, personal") << Call::list << 0 << "/memory-audio/selectable";
        QTest::newRow("list, family 7") << Call::list << 7 << "/memory-audio/selectable";
        QTest::newRow("upload, personal") << Call::upload << 0 << "/memory-audio/upload";
        QTest::newRow("upload, family 7") << Call::upload << 7 << "/memory-audio/upload";
        QTest::newRow("delete, personal") << Call::remove << 0 << "/memory-audio/42/delete";
        QTest::newRow("delete, family 7") << Call::remove << 7 << "/memory-audio/42/delete";
    }
    void familyIdOnlyWhenGiven() {
        QFETCH(Call, call);
        QFETCH(int, familyId);
        QFETCH(QString, path);
        // The account joins as owner so that uploading and deleting in the family are allowed, and
        // the row tests the query and not a refusal.
        const qint64 space = familyId ? h->joinFamily(familyId, QStringLiteral("owner")) : h->personalSpace();
        // The id is fixed at 42 because the delete rows spell it out in their path. The list and
        // upload rows do not depend on this track.
        h->addUploaded(space, QStringLiteral("Forty-two"), 0, 42);
        const std::optional<qint64> family = familyOf(familyId);
        // Starts false, so a row whose call the switch did not handle would fail below.
        bool ok = false;
        switch (call) {
        case Call::list:
            ok = awaitResult(GetSelectableTracksUsecase(h->repository)(GetSelectableTracksParams{family})).ok();
            break;
        case Call::upload:
            ok = awaitResult(UploadMemoryTrackUsecase(h->repository)(
                                 UploadMemoryTrackParams{writeFile(QStringLiteral("b.mp3"), "bytes"), family}))
                     .ok();
            break;
        case Call::remove:
            ok = awaitResult(DeleteMemoryTrackUsecase(h->repository)(DeleteMemoryTrackParams{42, family})).ok();
            break;
        }
        QVERIFY(ok);
        const QList<StandinRequest> seen = h->server->requestsTo(path);
        // Exactly one request: a repeated call or an additional one on the same path would fail
        // here.
        QCOMPARE(seen.size(), 1);
        // Deleting is a POST to a path ending in "/delete", not an HTTP DELETE.
        QCOMPARE(seen.first().method, QByteArray(call == Call::list ? "GET" : "POST"));
        // In the personal form the key must be missing altogether. An empty value or a 0 would
        // still count as present and fail.
        QCOMPARE(seen.first().query.hasQueryItem(QStringLiteral("family_id")), familyId != 0);
        if (familyId)
            QCOMPARE(seen.first().query.queryItemValue(QStringLiteral("family_id")), QString::number(familyId));
    }

    // One form part "file", named by the path's last segment (blank included), typed by the form
    // writer's default, holding the file's bytes; the stand-in lists it under its name.
    void uploadSendsOneFilePart() {
        // 31 is odd, so i * 31 % 256 runs through all 256 byte values before it repeats: 0, 31, 62
        // and so on. The file thus holds zero bytes, line breaks and dashes, which would expose
        // any handling of the part as text or a clash with the form's own separators.
        QByteArray bytes;
        for (int i = 0; i < 70000; ++i)
            bytes.append(char(i * 31 % 256));
        // The blank in the name and the folder "Music" are both deliberate: the part must keep the
        // first and leave out the second.
        const QString path = writeFile(QStringLiteral("Music/song one.mp3"), bytes);
        QVERIFY(!path.isEmpty());
        UploadMemoryTrackUsecase upload(h->repository);
        const auto result = awaitResult(upload(UploadMemoryTrackParams{path, {}}));
        QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.failure().message));
        // Above zero, because 0 is what an answer without an id would give.
        QVERIFY(result.value() > 0);

        const QList<StandinRequest> seen = h->server->requestsTo(QStringLiteral("/memory-audio/upload"));
        QCOMPARE(seen.size(), 1);
        QVERIFY(seen.first().header("Content-Type").startsWith("multipart/form-data"));
        const QList<StandinFormPart> parts = standinFormParts(seen.first());
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts.first().name, QByteArray("file"));
        QCOMPARE(parts.first().fileName, QByteArray("song one.mp3"));
        QCOMPARE(parts.first().contentType, QByteArray("application/octet-stream"));
        QCOMPARE(parts.first().body, bytes);

        // Uploads come after the server's own tracks in the list, so the new one is the last
        // entry. Its title is the file name without the extension.
        const auto listed = awaitResult(GetSelectableTracksUsecase(h->repository)(GetSelectableTracksParams{}));
        QVERIFY(listed.ok());
        QCOMPARE(listed.value().last().id, result.value());
        QCOMPARE(listed.value().last().title, QStringLiteral("song one"));
        QVERIFY(listed.value().last().isUserUploaded);
    }

    // The track and the family travel in the address, so the body has to be empty. Looking up 42
    // in the store afterwards proves that the track was really removed, not just that the call
    // reported success.
    void deletePostsWithoutABody() {
        h->addUploaded(h->personalSpace(), QStringLiteral("Forty-two"), 0, 42);
        DeleteMemoryTrackUsecase remove(h->repository);
        QVERIFY(awaitResult(remove(DeleteMemoryTrackParams{42, {}})).ok());
        const QList<StandinRequest> seen = h->server->requestsTo(QStringLiteral("/memory-audio/42/delete"));
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().method, QByteArray("POST"));
        QVERIFY(seen.first().body.isEmpty());
        QVERIFY(!h->audio().find(42));
    }

    // Refusals and faults arrive as failures with the message of the server's code (else of its
    // status) and the status.
    void failuresCarryTheServersMessage_data() {
        // A status of 0 means the failure carries no status code. An empty textKey means the
        // wording is not pinned and the message merely has to be non-empty.
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("textKey");
        QTest::newRow("deleting a server track") << Call::remove << "server track" << 403 << "errorForbidden";
        QTest::newRow("deleting another space's track") << Call::remove << "other space" << 403 << "errorForbidden";
        QTest::newRow("a viewer uploads") << Call::upload << "viewer" << 403 << "errorForbidden";
        QTest::newRow("a family the user is not in") << Call::list << "stranger" << 404 << "errorGeneric";
        QTest::newRow("the list fails") << Call::list << "503" << 503 << "";
        // The body has its own message, "disk full", but the expected text is the one belonging to
        // the error code.
        QTest::newRow("the upload fails") << Call::upload << "500 code" << 500 << "errorInternal";
        QTest::newRow("an unreadable list") << Call::list << "not json" << 0 << "";
    }
    void failuresCarryTheServersMessage() {
        QFETCH(Call, call);
        QFETCH(QString, setup);
        QFETCH(int, status);
        QFETCH(QString, textKey);
        std::optional<qint64> family;
        // Track 1 is one of the server's own, so the "server track" row needs no branch below.
        qint64 trackId = 1;
        StandinFault fault;
        if (setup == u"other space") {
            // The account owns family 7, but the family stays unset for the call. The deletion is
            // thus sent in the personal form for a track of another space, and that is what gets
            // refused.
            trackId = h->addUploaded(h->joinFamily(7, QStringLiteral("owner")), QStringLiteral("Theirs"));
        } else if (setup == u"viewer") {
            h->joinFamily(9, QStringLiteral("member_view"));
            family = 9;
        } else if (setup == u"stranger") {
            // Family 8 is never joined, so the refusal comes from the server's own check and not
            // from a planted fault.
            family = 8;
        } else if (setup == u"503") {
            fault.status = 503;
            fault.body = "{}";
        } else if (setup == u"500 code") {
            fault.status = 500;
            fault.body = R"({"error_code":"INTERNAL_ERROR","message":"disk full"})";
        } else if (setup == u"not json") {
            // The HTTP exchange itself succeeds here. The failure arises when the body is read,
            // which is why the row expects no status code.
            fault.status = 200;
            fault.body = "<html>";
        }
        // Faults are set by path, so this must be the very path the chosen call will ask for,
        // including the id of the planted track.
        const QString path = call == Call::list     ? QStringLiteral("/memory-audio/selectable")
                             : call == Call::upload ? QStringLiteral("/memory-audio/upload")
                                                    : QStringLiteral("/memory-audio/%1/delete").arg(trackId);
        // The refusal setups leave the status at zero and plant no fault, so the server's real
        // rules answer them.
        if (fault.status)
            h->server->setFault(path, fault);

        std::optional<Failure> failure;
        // Generic because the use cases return results of different types. A success leaves the
        // optional empty, which the check after the switch catches before the failure is read.
        const auto take = [&failure](const auto& result) {
            if (!result.ok())
                failure = result.failure();
        };
        switch (call) {
        case Call::list:
            take(awaitResult(GetSelectableTracksUsecase(h->repository)(GetSelectableTracksParams{family})));
            break;
        case Call::upload:
            take(awaitResult(UploadMemoryTrackUsecase(h->repository)(
                UploadMemoryTrackParams{writeFile(QStringLiteral("c.ogg"), "ogg"), family})));
            break;
        case Call::remove:
            take(awaitResult(DeleteMemoryTrackUsecase(h->repository)(DeleteMemoryTrackParams{trackId, family})));
            break;
        }
        QVERIFY(failure);
        QCOMPARE(failure->statusCode.value_or(0), status);
        // Checked first, since this row has an empty textKey and would otherwise get by with any
        // non-empty message.
        if (setup == u"not json")
            QCOMPARE(failure->message, kUnexpectedError);
        else if (!textKey.isEmpty())
            QCOMPARE(failure->message, errorText(textKey));
        else
            QVERIFY(!failure->message.isEmpty());
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestMemoryAudioClient)
#include "tst_memory_audio_client.moc"
