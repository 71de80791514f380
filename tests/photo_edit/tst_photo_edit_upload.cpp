/*
 * Runs the photo edit upload end to end: the use case comes out of the service locator, sends real
 * HTTP to an in-process server, and the tests compare the requests that arrived with the result
 * the caller got. EditHarness builds that whole chain for one test or data row, and the locator it
 * fills is global, so two harnesses must not live at once. Table rows carry a Setup function that
 * bends the server's behaviour before the upload. Sizes around 15 MiB decide between one multipart
 * request and a session of 5 MiB chunks. The later tests look at form fields, refusals and what
 * the server hands out afterwards.
 */
#include "async_test.h"
#include "test_api_client.h"

#include "core/di/service_locator.h"
#include "data/photo_edit/photo_edit_registrations.h"
#include "data/sync/api/sync_api.h"
#include "data/sync/services/file_hash_service.h"
#include "domain/media/media_viewer_file_usecases.h"
#include "standin_auth.h"
#include "standin_media_store.h"
#include "standin_photo_edits.h"
#include "standin_server.h"
#include "standin_sync.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {
// Being qint64, it keeps products such as 15 * kMiB in 64 bits, matching the size parameters and
// the qint64 "size" column.
constexpr qint64 kMiB = 1024 * 1024;
// The number also stands written out in "edit_101.jpg" and in paths such as "/media/101/original",
// so a new value has to be changed there too.
constexpr qint64 kPhotoId = 101;

// A signed-in client against a fresh stand-in holding one photo of the caller (id 101), with the
// edit upload's rows of the locator on it.
struct EditHarness : TestApiClient {
    // Declared before the client and the API, so it is destroyed after them: members go in reverse
    // order, and the server outlives the harness's own pointers to what talks to it.
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<ApiHttpClient> client;
    std::shared_ptr<SyncApi> api;
    QTemporaryDir dir;
    qint64 accountId = 0;

    EditHarness() {
        // Routes go in before the start, and baseUrl() is read further down, once the server is
        // listening.
        registerAllStandinRoutes(*server);
        if (!server->start(0))
            qFatal("stand-in did not start");
        auto& auth = server->state<StandinAuthStore>();
        StandinAccount& me = auth.addAccount(QStringLiteral("ana"), QStringLiteral("ana@example.com"),
                                             QStringLiteral("correct horse"));
        accountId = me.id;
        await(tokens->setAuthToken(auth.issueToken(me.id)));
        auto& store = server->state<StandinMediaStore>();
        StandinMediaRecord photo;
        photo.id = kPhotoId;
        photo.shotAtSecs = 1700000000;
        store.addMedia(store.personalSpace(accountId), photo);

        client = makeClient(server->baseUrl(), InterceptorLogger([](QtMsgType, const QString&) {}));
        api = std::make_shared<SyncApi>(client, server->baseUrl().toString());
        // The locator is shared by the whole process, so it is emptied before this harness puts
        // its own client, API, hash service and logger in, followed by the photo edit rows.
        sl().reset();
        sl().registerSingleton<IHttpClient>(client);
        sl().registerSingleton<SyncApi>(api);
        sl().registerSingleton<IFileHashService>(std::make_shared<FileHashServiceImpl>());
        sl().registerSingleton<IAppLogger>(logger);
        registerPhotoEditRepositories(sl());
        registerPhotoEditUsecases(sl());
    }
    // The destructor body runs before the members are destroyed, so the locator lets go of its
    // client and API while the server still exists.
    ~EditHarness() { sl().reset(); }

    StandinSyncStore& sync() { return server->state<StandinSyncStore>(); }

    // A file of `size` bytes that differ from chunk to chunk.
    QString fileOf(qint64 size) {
        // The name does not depend on the size, and Truncate empties an earlier file. Calling this
        // twice with the same size therefore gives the same path and the same bytes, which the
        // resumed session in upload_data() relies on.
        const QString path = dir.filePath(QStringLiteral("edit_%1.jpg").arg(kPhotoId));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QByteArray block(kMiB, Qt::Uninitialized);
        for (qint64 written = 0; written < size;) {
            // Refilled on every round because the value depends on the absolute position. The
            // pattern repeats after 1792 bytes, which does not divide 5 MiB, so chunks start
            // differently: byte 0 is 0, byte 5242880 is 36. A chunk read from the wrong offset
            // would thus have other content.
            for (qsizetype i = 0; i < block.size(); ++i)
                block[i] = char((written + i) * 31 / 7);
            // The last round is cut to what remains: for 15 MiB + 1 the sixteenth write is a
            // single byte.
            written += file.write(block.constData(), std::min<qint64>(block.size(), size - written));
        }
        return path;
    }

    // Resolves the use case from the locator on each call, so the registrations are tested along
    // with the upload. The media id is fixed to kPhotoId; refusals() calls the use case itself
    // because it needs other ids.
    Result<PhotoEditResultEntity> upload(const QString& path) {
        auto usecase = sl().get<IUploadPhotoEditUsecase>();
        auto task = (*usecase)(UploadPhotoEditParams{kPhotoId, path});
        return await(std::move(task));
    }

    // "METHOD path" of every request the stand-in received since the last clear.
    QStringList requestLines() const {
        QStringList lines;
        for (const StandinRequest& r : server->requests())
            lines << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
        return lines;
    }

    // Goes through the signed-in client but past the use case. The status is dropped, so a refused
    // request shows up merely as a body that differs from the expected one.
    QByteArray getBytes(const QString& path, const QUrlQuery& query = {}) {
        HttpRequest request = HttpRequest::to("GET", server->baseUrl().toString() + path);
        request.query = query;
        request.responseType = HttpResponseType::Bytes;
        auto task = client->send(std::move(request));
        return await(std::move(task)).body;
    }
};

// Session id 1 is written into the path, which holds because every row gets a fresh server and
// opens one session at most. The order of the indices is the order expected on the wire.
QStringList chunkPuts(std::initializer_list<int> indices) {
    QStringList out;
    for (const int i : indices)
        out << QStringLiteral("PUT /sync/uploads/1/chunks/%1").arg(i);
    return out;
}

// The names of a multipart body's parts, in order.
QStringList partNames(const QByteArray& body) {
    QStringList names;
    // The capture stops at the first closing quote, so a "filename" following the name is not
    // taken in. Latin-1 turns each byte into one character, which lets binary file content pass
    // through the search unharmed.
    static const QRegularExpression name(QStringLiteral("Content-Disposition: form-data; name=\"([^\"]+)\""));
    auto it = name.globalMatch(QString::fromLatin1(body));
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}
} // namespace

using Setup = std::function<void(EditHarness&)>;
// Qt Test keeps column values by metatype, so QFETCH of a std::function needs this declaration.
// The macro has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Setup)

class TestPhotoEditUpload : public QObject {
    Q_OBJECT
private slots:
    // What is sent for a file of a size under a server's behaviour, and what the caller gets.
    void upload_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("status"); // 0: no HTTP status
        QTest::addColumn<bool>("hasEditId");
        const Setup none = [](EditHarness&) {};
        const QString single = QStringLiteral("POST /sync/upload");
        const QString session = QStringLiteral("POST /sync/uploads");
        const QString complete = QStringLiteral("POST /sync/uploads/1/complete");
        // The largest size sent in one request, 15728640 bytes. One byte more makes four chunks:
        // three of 5242880 bytes and a last one, index 3, holding a single byte.
        const qint64 limit = 15 * kMiB;

        QTest::newRow("at the limit: one request")
            << limit << none << QStringList{single} << true << 0 << true;
        QTest::newRow("one byte more: four chunks")
            << limit + 1 << none << (QStringList{session} << chunkPuts({0, 1, 2, 3}) << complete) << true << 0
            << true;
        QTest::newRow("missing chunks in the reply's order") << limit + 10 << Setup([limit](EditHarness& h) {
            // An earlier attempt sent chunks 1 and 3; the server lists what it still needs, 2 first.
            const QString path = h.fileOf(limit + 10);
            // The hash must equal that of the file upload() writes later; fileOf() gives the same
            // bytes again. The rows expected below still name session 1, so the second opening has
            // to lead back to the session created here.
            const QString hash = FileHashServiceImpl::hashFileAt(path);
            auto creating = h.api->createSession(hash, QStringLiteral("edit_101.jpg"),
                                                 QDateTime::currentDateTimeUtc(), limit + 10, 5 * kMiB);
            const CreateSessionResponse created = await(std::move(creating));
            // The last two arguments are offset and length: chunk 1 starts at 5 MiB and is 5 MiB
            // long, while chunk 3 below starts at 15 MiB and holds the remaining 10 bytes.
            auto second = h.api->uploadChunkFromFile(*created.sessionId, 1, path, 5 * kMiB, 5 * kMiB);
            await(std::move(second));
            auto last = h.api->uploadChunkFromFile(*created.sessionId, 3, path, limit, 10);
            await(std::move(last));
            // Patched after the session was created above, so it affects the reply that the tested
            // upload gets. With 2 before 0, a client that sorted the list would fail the row.
            h.sync().sessionReplyPatch.insert(QStringLiteral("missing_chunks"), QJsonArray{2, 0});
        }) << (QStringList{session} << chunkPuts({2, 0}) << complete)
                                                             << true << 0 << true;
        // The 5000 bytes are far below the client's own limit, so it tries one request first. The
        // server takes 1000 at most, and the answer moves the client to a session with one chunk.
        QTest::newRow("413 asking for chunks")
            << qint64(5000) << Setup([](EditHarness& h) { h.sync().singleUploadLimit = 1000; })
            << (QStringList{single, session} << chunkPuts({0}) << complete) << true << 0 << true;
        // The status is the same as in the row above, but the wording differs and has mixed case;
        // it too must lead to chunks.
        QTest::newRow("413 about a large file") << qint64(5000) << Setup([](EditHarness& h) {
            h.sync().singleUploadLimit = 1000;
            h.sync().singleUploadLimitMessage = QStringLiteral("This is a Large File");
        }) << (QStringList{single, session} << chunkPuts({0}) << complete)
                                                << true << 0 << true;
        // A 413 alone is not enough to switch to chunks. With this message the upload ends after
        // the single request, and the caller gets the 413.
        QTest::newRow("413 for another reason") << qint64(5000) << Setup([](EditHarness& h) {
            h.sync().singleUploadLimit = 1000;
            h.sync().singleUploadLimitMessage = QStringLiteral("Storage quota exceeded");
        }) << QStringList{single} << false << 413
                                                << false;
        // Chunk 0 goes through and chunk 1 gets a 500. Chunks 2 and 3 and the completion must not
        // follow, and the failing chunk is not sent a second time.
        QTest::newRow("a failing chunk ends it") << limit + 1 << Setup([](EditHarness& h) {
            StandinFault fault;
            fault.status = 500;
            fault.body = R"({"message":"disk full"})";
            h.server->setFault(QStringLiteral("/sync/uploads/1/chunks/1"), fault);
        }) << (QStringList{session} << chunkPuts({0, 1}))
                                                 << false << 500 << false;
        // A reply without the id is still a success; the caller gets an empty editId, not a
        // failure.
        QTest::newRow("no edit_id") << qint64(5000) << Setup([](EditHarness& h) {
            h.server->state<StandinPhotoEditsStore>().omitEditId = true;
        }) << QStringList{single} << true
                                    << 0 << false;
        // The failure comes from the reply's content and not from an HTTP error, hence status 0 in
        // the row.
        QTest::newRow("success false is a failure") << qint64(5000) << Setup([](EditHarness& h) {
            h.server->state<StandinPhotoEditsStore>().refuse = true;
        }) << QStringList{single} << false << 0 << false;
        // No chunk offsets can be worked out from a size of 0, so the upload has to end right
        // after the session reply.
        QTest::newRow("chunk_size 0 sends nothing") << limit + 1 << Setup([](EditHarness& h) {
            h.sync().sessionReplyPatch.insert(QStringLiteral("chunk_size"), 0);
        }) << QStringList{session} << false << 0 << false;
        // A file of 15 MiB + 1 has chunks 0 to 3; index 4 would start at 20 MiB, past the end.
        // Chunk 0 is valid but is not sent either, so the whole list has to be checked before the
        // first PUT.
        QTest::newRow("a chunk outside the file sends nothing") << limit + 1 << Setup([](EditHarness& h) {
            h.sync().sessionReplyPatch.insert(QStringLiteral("missing_chunks"), QJsonArray{0, 4});
        }) << QStringList{session} << false << 0 << false;
    }
    void upload() {
        QFETCH(qint64, size);
        QFETCH(Setup, setup);
        QFETCH(QStringList, requests);
        QFETCH(bool, ok);
        QFETCH(int, status);
        QFETCH(bool, hasEditId);
        EditHarness h;
        // Runs before the file is written and before the request list is cleared, so requests made
        // by a setup are not counted against the expected ones.
        setup(h);
        const QString path = h.fileOf(size);
        h.server->clearRequests();

        const Result<PhotoEditResultEntity> result = h.upload(path);

        QCOMPARE(h.requestLines(), requests);
        QCOMPARE(result.ok(), ok);
        QVERIFY(QFile::exists(path)); // the caller's file stays where it was
        if (ok) {
            QCOMPARE(result.value().editId.has_value(), hasEditId);
            // The first edit of photo 101 is expected to get 101 * 100 + 1 = 10101; fields()
            // expects 10102 for a second one on the same server.
            if (hasEditId)
                QCOMPARE(*result.value().editId, kPhotoId * 100 + 1);
            return;
        }
        QCOMPARE(result.failure().statusCode.value_or(0), status);
        const QList<LogEntry> log = h.logger->entries();
        QVERIFY(!log.isEmpty());
        // Failures with an HTTP status are logged as exceptions, those the client found itself as
        // plain errors. The entry has to be the last one, so nothing may be logged after it.
        QCOMPARE(log.last().level, status ? LogEntry::Level::Exception : LogEntry::Level::Error);
        QCOMPARE(log.last().message, QStringLiteral("photo edit upload failed"));
        if (status) {
            QVERIFY(result.failure().cause.has_value());
            if (status == 500)
                QCOMPARE(result.failure().message, QStringLiteral("disk full"));
        } else {
            QCOMPARE(result.failure().message, QStringLiteral("Unexpected error occurred"));
        }
    }

    // The single request carries the file first, then the four fields; the completion of a session
    // names the photo in its JSON body.
    void fields() {
        EditHarness h;
        const Result<PhotoEditResultEntity> single = h.upload(h.fileOf(1000));
        QVERIFY(single.ok());
        const StandinRequest sent = h.server->requestsTo(QStringLiteral("/sync/upload")).first();
        // The shared form writer puts the text fields before the file part.
        QCOMPARE(partNames(sent.body),
                 (QStringList{QStringLiteral("file_hash"), QStringLiteral("created_at"),
                              QStringLiteral("file_name"), QStringLiteral("edit_of_media_id"),
                              QStringLiteral("file")}));
        QVERIFY(sent.body.contains("filename=\"edit_101.jpg\""));

        // Without this, first() could return a request of the upload above instead of one from the
        // chunked upload.
        h.server->clearRequests();
        const Result<PhotoEditResultEntity> chunked = h.upload(h.fileOf(15 * kMiB + 1));
        QVERIFY(chunked.ok());
        const StandinRequest opened = h.server->requestsTo(QStringLiteral("/sync/uploads")).first();
        QCOMPARE(partNames(opened.body),
                 (QStringList{QStringLiteral("file_hash"), QStringLiteral("file_name"),
                              QStringLiteral("created_at"), QStringLiteral("total_size"),
                              QStringLiteral("chunk_size")}));
        // The total is 15728641, so this number, 5 MiB, is the proposed chunk_size.
        QVERIFY(opened.body.contains("5242880"));
        const StandinRequest completed =
            h.server->requestsTo(QStringLiteral("/sync/uploads/1/complete")).first();
        // Comparing the whole object also proves that nothing else is sent. The opening form above
        // has no photo id, so the completion is where the session gets tied to the photo.
        QCOMPARE(completed.object(), (QJsonObject{{QStringLiteral("edit_of_media_id"), kPhotoId}}));
        QCOMPARE(*chunked.value().editId, kPhotoId * 100 + 2);
    }

    void missingFile() {
        EditHarness h;
        h.server->clearRequests();
        // The folder exists but the file was never written. The use case has to notice before any
        // request goes out, which is why there is no status and the request list stays empty.
        const Result<PhotoEditResultEntity> result = h.upload(h.dir.filePath(QStringLiteral("gone.jpg")));
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().message, QStringLiteral("Rendered file not found"));
        QVERIFY(!result.failure().statusCode);
        QVERIFY(h.server->requests().isEmpty());
    }

    // The server refuses edits of media that are not there, not the caller's to edit, or not photos.
    void refusals_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<qint64>("mediaId");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown") << Setup([](EditHarness&) {}) << qint64(999) << 404;
        QTest::newRow("a video") << Setup([](EditHarness& h) {
            StandinMediaRecord video;
            video.id = 102;
            video.video = true;
            auto& store = h.server->state<StandinMediaStore>();
            store.addMedia(store.personalSpace(h.accountId), video);
        }) << qint64(102) << 400;
        // The photo lies in the other account's personal space while the client keeps the first
        // account's token.
        QTest::newRow("another account's") << Setup([](EditHarness& h) {
            auto& auth = h.server->state<StandinAuthStore>();
            const StandinAccount& other = auth.addAccount(
                QStringLiteral("bo"), QStringLiteral("bo@example.com"), QStringLiteral("battery staple"));
            StandinMediaRecord photo;
            photo.id = 103;
            auto& store = h.server->state<StandinMediaStore>();
            store.addMedia(store.personalSpace(other.id), photo);
        }) << qint64(103) << 403;
    }
    void refusals() {
        QFETCH(Setup, setup);
        QFETCH(qint64, mediaId);
        QFETCH(int, status);
        EditHarness h;
        setup(h);
        auto usecase = sl().get<IUploadPhotoEditUsecase>();
        // At 1000 bytes the upload takes the single request path, so the refusal is the answer to
        // that one request. The file is still called "edit_101.jpg", whatever media id is passed.
        auto task = (*usecase)(UploadPhotoEditParams{mediaId, h.fileOf(1000)});
        const Result<PhotoEditResultEntity> result = await(std::move(task));
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().statusCode.value_or(0), status);
    }

    // After the upload the server answers the file, the photo and the thumbnail from the edit, and
    // the original only with "raw=1"; the history lists the edit as the active version.
    void serverServesTheEdit() {
        EditHarness h;
        // Read before the upload, as afterwards the plain address answers with the edit; these
        // bytes are what "raw=1" must still return.
        const QByteArray before = h.getBytes(QStringLiteral("/media/101/original"));
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 40));
        const QString path = h.dir.filePath(QStringLiteral("edit_101.jpg"));
        QVERIFY(picture.save(path, "JPEG", 90));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray sent = file.readAll();

        QVERIFY(h.upload(path).ok());

        QCOMPARE(h.getBytes(QStringLiteral("/media/101/original")), sent);
        QCOMPARE(h.getBytes(QStringLiteral("/media/101/original"), QUrlQuery(QStringLiteral("raw=1"))),
                 before);
        QImage photo;
        QVERIFY(photo.loadFromData(h.getBytes(QStringLiteral("/media/101/photo"))));
        QCOMPARE(photo.size(), QSize(640, 480));
        QImage thumb;
        QVERIFY(thumb.loadFromData(
            h.getBytes(QStringLiteral("/gallery/thumb/101"), QUrlQuery(QStringLiteral("size=160")))));
        const QColor centre = thumb.pixelColor(thumb.width() / 2, thumb.height() / 2);
        // JPEG and scaling shift colours a little, so the check is loose: the fill was red 200 and
        // green 30, and the centre must stay above 150 and below 80.
        QVERIFY2(centre.red() > 150 && centre.green() < 80, qPrintable(centre.name()));

        const QJsonObject history =
            QJsonDocument::fromJson(h.getBytes(QStringLiteral("/media/101/edits"))).object();
        // One upload leaves two entries in the history, with number 1 as the active one.
        QCOMPARE(history.value(QStringLiteral("active_version")).toInt(), 1);
        QCOMPARE(history.value(QStringLiteral("versions")).toArray().size(), 2);
        QVERIFY(h.server->state<StandinMediaStore>().find(kPhotoId)->editCount == 1);
    }
};

// A core application is enough here, since QImage reads and writes JPEG without a GUI application.
QTEST_GUILESS_MAIN(TestPhotoEditUpload)
#include "tst_photo_edit_upload.moc"
