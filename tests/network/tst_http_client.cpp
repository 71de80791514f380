#include "async_test.h"
#include "await_result.h"
#include "fakes.h"
#include "test_api_client.h"

#include "core/config/app_environment.h"
#include "core/error/error_texts.h"
#include "core/error/make_request.h"
#include "core/error/transport_error_mapper.h"
#include "core/network/http_client_factory.h"
#include "core/network/interceptor_logger.h"
#include "core/network/network_registrations.h"
#include "core/services/app_logger.h"
#include "core/services/appearance_config_service.h"
#include "core/services/local_storage_service.h"
#include "core/services/session_expiry_notifier.h"
#include "standin_auth.h"
#include "standin_server.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
const QString kTokenEntry =
    FakeSecureStore::entryKey(QStringLiteral("kestrine"), QStringLiteral("authToken"));

// Everything one client needs, wired to a fresh stand-in on an ephemeral port.
struct Harness : TestApiClient {
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    std::shared_ptr<ApiHttpClient> client;
    std::shared_ptr<PublicHttpClient> publicClient;

    Harness() {
        registerAllStandinRoutes(*server);
        const auto echo = [](const StandinRequest& r) {
            return StandinReply::json(
                QJsonObject{{QStringLiteral("path"), r.path}, {QStringLiteral("size"), r.body.size()}});
        };
        server->route("*", QStringLiteral("/probe"), echo);
        server->route("*", QStringLiteral("/fail"), echo);
        server->route("PUT", QStringLiteral("/sync/uploads/{id}/chunks/{index}"), echo);
        server->route("POST", QStringLiteral("/upload"), [](const StandinRequest& r) {
            return StandinReply::json(QJsonObject{
                {QStringLiteral("size"), r.body.size()},
                {QStringLiteral("sha"),
                 QString::fromLatin1(QCryptographicHash::hash(r.body, QCryptographicHash::Sha256).toHex())},
                {QStringLiteral("type"), QString::fromLatin1(r.header("Content-Type"))}});
        });
        QVERIFY(server->start(0));
        const QUrl base = server->baseUrl();
        HttpClientOptions options;
        options.baseAddress = [base] { return base; };
        const InterceptorLogger requestLog(
            [sink = log](QtMsgType, const QString& text) { sink->append(text); });
        auto language = std::make_shared<AcceptLanguageInterceptor>(appearance);
        client = makeClient(base, requestLog);
        publicClient = HttpClientFactory::createPublicClient(language, requestLog, options);
    }

    void storeToken(const QString& token) { await(tokens->setAuthToken(token)); }
    std::optional<QString> token() { return await(tokens->getAuthToken()); }
    QString logText() const { return log->join(QLatin1Char('\n')); }
};

HttpRequest get(const QString& path) {
    HttpRequest request;
    request.path = path;
    return request;
}

Result<HttpResponse> call(IHttpClient& client, HttpRequest request) {
    return awaitResult(makeRequest<HttpResponse>([&client, request]() { return client.send(request); }));
}

// Starts several requests at once and waits for all of them.
QCoro::Task<int> runTogether(std::shared_ptr<IHttpClient> client, QList<HttpRequest> requests) {
    std::vector<QCoro::Task<Result<HttpResponse>>> running;
    for (const HttpRequest& request : requests)
        running.push_back(makeRequest<HttpResponse>([client, request]() { return client->send(request); }));
    int failed = 0;
    for (auto& task : running) {
        const Result<HttpResponse> result = co_await std::move(task);
        if (!result.ok())
            ++failed;
    }
    co_return failed;
}
// The kind of the transport error a request fails with (QCoro's waitFor cannot carry exceptions).
QCoro::Task<std::optional<TransportErrorKind>> kindOf(std::shared_ptr<IHttpClient> client,
                                                      HttpRequest request) {
    try {
        co_await client->send(request);
    } catch (const TransportError& error) {
        co_return std::optional<TransportErrorKind>(error.kind());
    }
    co_return std::nullopt;
}
} // namespace

class TestHttpClient : public QObject {
    Q_OBJECT
private slots:
    // --- headers --------------------------------------------------------------------------------
    void bearerOnlyWithToken_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("sent");
        QTest::newRow("none") << QString() << false;
        QTest::newRow("empty") << QStringLiteral("") << false;
        QTest::newRow("stored") << QStringLiteral("abc123") << true;
    }
    void bearerOnlyWithToken() {
        QFETCH(QString, token);
        QFETCH(bool, sent);
        Harness h;
        if (!token.isNull())
            h.storeToken(token);
        QVERIFY(call(*h.client, get(QStringLiteral("/probe"))).ok());
        const StandinRequest seen = h.server->requestsTo(QStringLiteral("/probe")).last();
        QCOMPARE(seen.hasHeader("Authorization"), sent);
        if (sent)
            QCOMPARE(seen.header("Authorization"), QByteArray("Bearer abc123"));
        QCOMPARE(seen.header("Accept-Language"), QByteArray("en"));
    }

    void failingTokenStoreSendsNoToken() {
        Harness h;
        h.secure->failReads = true;
        QVERIFY(call(*h.client, get(QStringLiteral("/probe"))).ok());
        QVERIFY(!h.server->requests().last().hasHeader("Authorization"));
    }

    void queryValuesKeepTheirEscaping() {
        Harness h;
        HttpRequest request = get(QStringLiteral("/probe?fixed=1"));
        request.query.addQueryItem(QStringLiteral("q"), QStringLiteral("a&b=c d"));
        QVERIFY(call(*h.client, request).ok());
        const StandinRequest seen = h.server->requests().last();
        QCOMPARE(seen.query.queryItemValue(QStringLiteral("fixed")), QStringLiteral("1"));
        QCOMPARE(seen.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
                 QStringLiteral("a&b=c d"));
    }

    void noBearerToOtherOriginsOrFromPublicClient() {
        Harness h;
        StandinServer other;
        other.route("*", QStringLiteral("/probe"),
                    [](const StandinRequest&) { return StandinReply::json(QJsonObject{}); });
        QVERIFY(other.start(0));
        h.storeToken(QStringLiteral("secret-session"));
        // Same host, other port: another origin.
        QVERIFY(call(*h.client, get(other.baseUrl().toString() + QStringLiteral("/probe"))).ok());
        QVERIFY(!other.requests().last().hasHeader("Authorization"));
        // "localhost" is another host than 127.0.0.1.
        QVERIFY(call(*h.client, get(QStringLiteral("http://localhost:%1/probe").arg(h.server->port()))).ok());
        QVERIFY(!h.server->requests().last().hasHeader("Authorization"));
        // The public client never sends the token, even to the server.
        QVERIFY(call(*h.publicClient, get(QStringLiteral("/probe"))).ok());
        QVERIFY(!h.server->requests().last().hasHeader("Authorization"));
        QCOMPARE(h.server->requests().last().header("Accept-Language"), QByteArray("en"));
        // An absolute address of the server itself carries it.
        QVERIFY(call(*h.client, get(h.server->baseUrl().toString() + QStringLiteral("/probe"))).ok());
        QCOMPARE(h.server->requests().last().header("Authorization"), QByteArray("Bearer secret-session"));
    }

    void redirectsStayWithinTheOrigin() {
        Harness h;
        StandinServer other;
        other.route("*", QStringLiteral("/probe"),
                    [](const StandinRequest&) { return StandinReply::json(QJsonObject{}); });
        QVERIFY(other.start(0));
        const QByteArray away = (other.baseUrl().toString() + QStringLiteral("/probe")).toUtf8();
        h.server->route("GET", QStringLiteral("/away"), [away](const StandinRequest&) {
            return StandinReply::empty(302).withHeader("Location", away);
        });
        h.server->route("GET", QStringLiteral("/hop"), [](const StandinRequest&) {
            return StandinReply::empty(302).withHeader("Location", "/probe");
        });
        h.storeToken(QStringLiteral("tok"));

        const Result<HttpResponse> refused = call(*h.client, get(QStringLiteral("/away")));
        QVERIFY(!refused.ok());
        QVERIFY(other.requests().isEmpty());

        const Result<HttpResponse> followed = call(*h.client, get(QStringLiteral("/hop")));
        QVERIFY(followed.ok());
        QCOMPARE(h.server->requests().last().path, QStringLiteral("/probe"));
        QCOMPARE(h.server->requests().last().header("Authorization"), QByteArray("Bearer tok"));
    }

    void languageFollowsTheNextRequest() {
        Harness h;
        QVERIFY(call(*h.client, get(QStringLiteral("/probe"))).ok());
        QCOMPARE(h.server->requests().last().header("Accept-Language"), QByteArray("en"));
        QVERIFY(h.appearance->setLanguageCode(QStringLiteral("de")).ok());
        QVERIFY(call(*h.client, get(QStringLiteral("/probe"))).ok());
        QCOMPARE(h.server->requests().last().header("Accept-Language"), QByteArray("de"));
        QVERIFY(call(*h.publicClient, get(QStringLiteral("/probe"))).ok());
        QCOMPARE(h.server->requests().last().header("Accept-Language"), QByteArray("de"));
    }

    // --- token replacement ------------------------------------------------------------------------
    void serverTokenReplacesTheStoredOne() {
        Harness h;
        StandinAccount& account =
            h.server->state<StandinAuthStore>().addAccount("ann", "ann@example.test", "correct-horse");
        const QString first = h.server->state<StandinAuthStore>().issueToken(account.id);
        h.server->state<StandinAuthStore>().rotateTokens = true;
        h.storeToken(first);
        QVERIFY(call(*h.client, get(QStringLiteral("/auth/me"))).ok());
        const std::optional<QString> now = h.token();
        QVERIFY(now && !now->isEmpty() && *now != first);
        QVERIFY(h.server->state<StandinAuthStore>().accountForToken(*now));
        QCOMPARE(h.secure->entries.value(kTokenEntry), *now);
        // The next request carries the new token.
        QVERIFY(call(*h.client, get(QStringLiteral("/auth/me"))).ok());
        QCOMPARE(h.server->requests().last().header("Authorization"), "Bearer " + now->toUtf8());
    }

    void lateTokenOfAnOldSessionIsIgnored() {
        Harness h;
        h.server->route("GET", QStringLiteral("/slow"), [](const StandinRequest&) {
            return StandinReply::json(QJsonObject{}).withHeader("X-Auth-Token", "from-old-session");
        });
        h.server->setFault(QStringLiteral("/slow"), StandinFault{.delayMs = 300});
        h.storeToken(QStringLiteral("old"));
        auto pending = makeRequest<HttpResponse>(
            [client = h.client]() { return client->send(get(QStringLiteral("/slow"))); });
        // Signed out and in again while the answer is on its way.
        h.storeToken(QStringLiteral("new"));
        const Result<HttpResponse> result = awaitResult(std::move(pending));
        QVERIFY(result.ok());
        QCOMPARE(h.token(), std::optional<QString>(QStringLiteral("new")));
    }

    void errorAnswersDoNotReplaceTheToken() {
        Harness h;
        h.server->route("GET", QStringLiteral("/bad"), [](const StandinRequest&) {
            return StandinReply::error(400, QStringLiteral("VALIDATION_FAILED"))
                .withHeader("X-Auth-Token", "sneaky");
        });
        h.storeToken(QStringLiteral("mine"));
        QVERIFY(!call(*h.client, get(QStringLiteral("/bad"))).ok());
        QCOMPARE(h.token(), std::optional<QString>(QStringLiteral("mine")));
    }

    // --- end of session ---------------------------------------------------------------------------
    void concurrentRefusalsEndTheSessionOnce_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("498") << 498;
    }
    void concurrentRefusalsEndTheSessionOnce() {
        QFETCH(int, status);
        Harness h;
        auto& store = h.server->state<StandinAuthStore>();
        StandinAccount& account = store.addAccount("bo", "bo@example.test", "long-password");
        const QString token = store.issueToken(account.id);
        if (status == 401)
            store.revokeToken(token);
        else
            store.expireToken(token);
        h.storeToken(token);
        QSignalSpy expired(h.notifier.get(), &ISessionExpiryNotifier::expired);
        const int failed =
            await(runTogether(h.client, {get("/auth/me"), get("/auth/me"), get("/profile/activity")}));
        QCOMPARE(failed, 3);
        QCOMPARE(h.server->requestsTo(QStringLiteral("/auth/me")).size(), 2);
        QCOMPARE(expired.count(), 1);
        QCOMPARE(h.token(), std::optional<QString>());
        QVERIFY(!h.secure->entries.contains(kTokenEntry));
    }

    void refusalWithoutTokenEndsNothing() {
        Harness h;
        QSignalSpy expired(h.notifier.get(), &ISessionExpiryNotifier::expired);
        // A sign-in attempt with wrong credentials (no token sent).
        HttpRequest login;
        login.method = "POST";
        login.path = QStringLiteral("/auth/login");
        login.json = QJsonObject{{QStringLiteral("email"), "x@example.test"},
                                 {QStringLiteral("password"), "nope-nope"}};
        const Result<HttpResponse> result = call(*h.client, login);
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().statusCode, std::optional<int>(401));
        QCOMPARE(result.failure().errorCode, std::optional<QString>(QStringLiteral("INVALID_CREDENTIALS")));
        QCOMPARE(result.failure().message, errorText(QStringLiteral("errorInvalidCredentials")));
        // The public client with a stored token: it never sent it, so nothing ends.
        h.storeToken(QStringLiteral("kept"));
        h.server->setFault(QStringLiteral("/probe"), StandinFault{.status = 401});
        QVERIFY(!call(*h.publicClient, get(QStringLiteral("/probe"))).ok());
        QCOMPARE(expired.count(), 0);
        QCOMPARE(h.token(), std::optional<QString>(QStringLiteral("kept")));
    }

    // --- failures -------------------------------------------------------------------------------
    void failures_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("code");
        for (const char* code :
             {"VALIDATION_FAILED", "UNAUTHORIZED", "FORBIDDEN", "NOT_FOUND", "FILE_NOT_FOUND",
              "USER_NOT_FOUND", "INVALID_CREDENTIALS", "EMAIL_EXISTS", "USERNAME_EXISTS", "LANGUAGE_REQUIRED",
              "LANGUAGE_UNSUPPORTED", "RATE_LIMITED", "INTERNAL_ERROR"}) {
            QTest::addRow("code %s", code)
                << 400 << QByteArray(R"({"error_code":")" + QByteArray(code) + R"(","message":"m"})")
                << TransportErrorMapper::keyForErrorCode(QString::fromLatin1(code)) << code;
        }
        QTest::newRow("unlisted code")
            << 500 << QByteArray(R"({"error_code":"SOMETHING_NEW","message":"m"})") << "errorGeneric"
            << "SOMETHING_NEW";
        for (int status : {400, 401, 403, 404, 409, 410, 413, 422, 429, 498, 500, 502, 503})
            QTest::addRow("status %d", status)
                << status << QByteArray() << TransportErrorMapper::keyForStatus(status) << "";
        QTest::newRow("non-JSON body") << 413 << QByteArray("too large") << "errorQuotaExceeded"
                                       << "";
    }
    void failures() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, key);
        QFETCH(QString, code);
        Harness h;
        h.server->setFault(
            QStringLiteral("/fail"),
            StandinFault{.status = status,
                         .body = body,
                         .contentType = body.startsWith('{') ? "application/json" : "text/plain"});
        const Result<HttpResponse> result = call(*h.client, get(QStringLiteral("/fail")));
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().message, errorText(key));
        QCOMPARE(result.failure().statusCode, std::optional<int>(status));
        QCOMPARE(result.failure().errorCode, code.isEmpty() ? std::nullopt : std::optional<QString>(code));
    }

    void transportFailures_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("key");
        QTest::newRow("dropped connection") << "drop"
                                            << "errorConnection";
        QTest::newRow("refused connection") << "refused"
                                            << "errorConnection";
        QTest::newRow("time-out") << "timeout"
                                  << "errorTimeout";
        QTest::newRow("cancelled") << "cancel"
                                   << "errorRequestCancelled";
        QTest::newRow("cancelled before start") << "cancel-early"
                                                << "errorRequestCancelled";
    }
    void transportFailures() {
        QFETCH(QString, what);
        QFETCH(QString, key);
        Harness h;
        HttpRequest request = get(QStringLiteral("/fail"));
        if (what == QLatin1String("drop")) {
            h.server->setFault(QStringLiteral("/fail"), StandinFault{.dropConnection = true});
        } else if (what == QLatin1String("refused")) {
            StandinServer closed;
            QVERIFY(closed.start(0));
            request.path = closed.baseUrl().toString() + QStringLiteral("/fail");
            // the server object goes away here, and its port with it
        } else if (what == QLatin1String("timeout")) {
            h.server->setFault(QStringLiteral("/fail"), StandinFault{.delayMs = 5000});
            request.inactivityTimeout = std::chrono::milliseconds(150);
        } else {
            h.server->setFault(QStringLiteral("/fail"), StandinFault{.delayMs = 5000});
            request.cancelToken = std::make_shared<HttpCancelToken>();
            if (what == QLatin1String("cancel-early"))
                request.cancelToken->cancel();
            else
                QTimer::singleShot(100, [token = request.cancelToken] { token->cancel(); });
        }
        const Result<HttpResponse> result = call(*h.client, request);
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().message, errorText(key));
        QCOMPARE(result.failure().statusCode, std::optional<int>());
        QCOMPARE(result.failure().errorCode, std::optional<QString>());
    }

    void connectTimeout() {
        // A listener whose backlog is full and which accepts nothing: the connection is never made.
        Harness h;
        QTcpServer stuck;
        stuck.setListenBacklogSize(0);
        QVERIFY(stuck.listen(QHostAddress::LocalHost, 0));
        stuck.pauseAccepting();
        std::vector<std::unique_ptr<QTcpSocket>> fillers;
        for (int i = 0; i < 4; ++i) {
            fillers.push_back(std::make_unique<QTcpSocket>());
            fillers.back()->connectToHost(QHostAddress::LocalHost, stuck.serverPort());
        }
        QTest::qWait(50); // lets the fillers take the backlog; not a timer under test
        HttpClientOptions options;
        const QUrl base(QStringLiteral("http://127.0.0.1:%1").arg(stuck.serverPort()));
        options.baseAddress = [base] { return base; };
        options.connectTimeout = std::chrono::milliseconds(300);
        auto client = HttpClientFactory::createPublicClient(
            std::make_shared<AcceptLanguageInterceptor>(h.appearance), InterceptorLogger(), options);
        const std::optional<TransportErrorKind> kind = await(kindOf(client, get(QStringLiteral("/probe"))));
        QVERIFY(kind);
        QCOMPARE(int(*kind), int(TransportErrorKind::ConnectionTimeout));
    }

    // --- bodies and answers ----------------------------------------------------------------------
    void fileRegionIsStreamed() {
        Harness h;
        QTemporaryDir dir;
        QByteArray content;
        for (int i = 0; i < 300000; ++i)
            content.append(char(i % 251));
        QFile file(dir.filePath(QStringLiteral("big.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        HttpRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/upload");
        request.bodyFilePath = file.fileName();
        request.bodyFileOffset = 1000;
        request.bodyFileLength = 120000;
        qint64 lastSent = 0;
        request.onSendProgress = [&lastSent](qint64 sent, qint64) { lastSent = sent; };
        const Result<HttpResponse> result = call(*h.client, request);
        QVERIFY(result.ok());
        const QJsonObject answer = result.value().json().toObject();
        QCOMPARE(answer.value(QStringLiteral("size")).toInt(), 120000);
        QCOMPARE(
            answer.value(QStringLiteral("sha")).toString(),
            QString::fromLatin1(
                QCryptographicHash::hash(content.mid(1000, 120000), QCryptographicHash::Sha256).toHex()));
        QCOMPARE(lastSent, 120000);
    }

    void multipartForm() {
        Harness h;
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("photo.jpg")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5000, 'j'));
        file.close();
        HttpRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/upload");
        request.formFields = {{"album_id", "7"}};
        request.formFiles = {
            HttpFilePart{"file", file.fileName(), {}, QStringLiteral("photo.jpg"), "image/jpeg"}};
        const Result<HttpResponse> result = call(*h.client, request);
        QVERIFY(result.ok());
        const StandinRequest seen = h.server->requestsTo(QStringLiteral("/upload")).last();
        QVERIFY(seen.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QVERIFY(seen.body.contains("name=\"album_id\""));
        QVERIFY(seen.body.contains("filename=\"photo.jpg\""));
        QVERIFY(seen.body.contains(QByteArray(5000, 'j')));
    }

    void downloadToFile() {
        Harness h;
        QByteArray payload;
        for (int i = 0; i < 200000; ++i)
            payload.append(char('a' + i % 26));
        h.server->route("GET", QStringLiteral("/file"), [payload](const StandinRequest&) {
            return StandinReply::bytes(payload, "application/octet-stream");
        });
        QTemporaryDir dir;
        HttpRequest request = get(QStringLiteral("/file"));
        request.responseType = HttpResponseType::Stream;
        request.downloadTo = dir.filePath(QStringLiteral("out.bin"));
        qint64 received = 0;
        qint64 total = 0;
        request.onReceiveProgress = [&](qint64 done, qint64 all) {
            received = done;
            total = all;
        };
        const Result<HttpResponse> result = call(*h.client, request);
        QVERIFY(result.ok());
        QVERIFY(result.value().body.isEmpty());
        QFile out(request.downloadTo);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), payload);
        QCOMPARE(received, payload.size());
        QCOMPARE(total, payload.size());

        // A failed download leaves no file behind, and its error body is still read.
        HttpRequest missing = get(QStringLiteral("/fail"));
        h.server->setFault(QStringLiteral("/fail"),
                           StandinFault{.status = 404, .body = R"({"error_code":"FILE_NOT_FOUND"})"});
        missing.responseType = HttpResponseType::Stream;
        missing.downloadTo = dir.filePath(QStringLiteral("missing.bin"));
        const Result<HttpResponse> failed = call(*h.client, missing);
        QCOMPARE(failed.failure().message, errorText(QStringLiteral("errorFileNotFound")));
        QVERIFY(!QFile::exists(missing.downloadTo));
    }

    // --- the request log --------------------------------------------------------------------------
    void signInLogHoldsNoSecrets() {
        Harness h;
        const QString password = QStringLiteral("Pa55-word-xyz");
        h.server->state<StandinAuthStore>().addAccount("cy", "cy@example.test", password);
        h.server->state<StandinAuthStore>().rotateTokens = true;
        HttpRequest login;
        login.method = "POST";
        login.path = QStringLiteral("/auth/login");
        login.json =
            QJsonObject{{QStringLiteral("email"), "cy@example.test"}, {QStringLiteral("password"), password}};
        const Result<HttpResponse> result = call(*h.client, login);
        QVERIFY(result.ok());
        const QString token = result.value().json().toObject().value(QStringLiteral("token")).toString();
        QVERIFY(!token.isEmpty());
        h.storeToken(token);
        QVERIFY(call(*h.client, get(QStringLiteral("/auth/me")))
                    .ok()); // sends the bearer, gets X-Auth-Token back
        QVERIFY(call(*h.client, get(QStringLiteral("/probe?pw=share-pass&page=2"))).ok());
        const QString rotated = h.token().value_or(QString());
        QVERIFY(!rotated.isEmpty() && rotated != token);

        const QString text = h.logText();
        QVERIFY(text.contains(QStringLiteral("/auth/login")));
        QVERIFY(text.contains(QStringLiteral("cy@example.test")));
        QVERIFY(text.contains(QStringLiteral("*****")));
        QVERIFY(text.contains(QStringLiteral("page=2")));
        for (const QString& secret : {password, token, rotated, QStringLiteral("share-pass")})
            QVERIFY2(!text.contains(secret), qPrintable(secret));
        for (const LogEntry& entry : h.logger->entries())
            for (const QString& secret : {password, token, rotated})
                QVERIFY(!entry.message.contains(secret) && !entry.error.contains(secret));
    }

    // Each body on one line, cut after 2,000 characters with its full size; secrets masked as ever.
    void bodiesAreOneLineCutWithTheirSize_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("items"); // of the JSON body; lines of a text
        QTest::addColumn<bool>("cut");
        for (const char* what : {"answer", "text answer", "request", "error answer"}) {
            QTest::addRow("short %s", what) << what << 3 << false;
            QTest::addRow("long %s", what) << what << 4000 << true;
        }
    }
    void bodiesAreOneLineCutWithTheirSize() {
        QFETCH(QString, what);
        QFETCH(int, items);
        QFETCH(bool, cut);
        Harness h;
        const bool text = what == u"text answer";
        QJsonArray list, masked;
        QStringList lines;
        for (int i = 0; i < items; ++i) {
            list.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("item %1").arg(i)},
                                    {QStringLiteral("note"), QStringLiteral("two\nlines")},
                                    {QStringLiteral("upload_token"), QStringLiteral("t-secret-%1").arg(i)}});
            masked.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("item %1").arg(i)},
                                      {QStringLiteral("note"), QStringLiteral("two\nlines")},
                                      {QStringLiteral("upload_token"), HttpLogMasking::kMask}});
            lines << QStringLiteral("line %1 of the answer, ünïcödé").arg(i);
        }
        const QJsonObject json{{QStringLiteral("password"), QStringLiteral("p-secret")},
                               {QStringLiteral("items"), list}};
        const QJsonObject maskedJson{{QStringLiteral("password"), HttpLogMasking::kMask},
                                     {QStringLiteral("items"), masked}};
        // Answers come indented, as servers often send them: the size written is the body's own.
        const QByteArray body =
            text ? lines.join(u'\n').toUtf8() : QJsonDocument(json).toJson(QJsonDocument::Indented);
        const QByteArray type = text ? "text/plain; charset=utf-8" : "application/json";
        h.server->route("*", QStringLiteral("/logged"),
                        [body, type](const StandinRequest&) { return StandinReply::bytes(body, type); });
        HttpRequest request = get(QStringLiteral("/logged"));
        qint64 size = body.size();
        if (what == u"request") {
            request.method = "POST";
            request.json = json;
            size = QJsonDocument(json).toJson(QJsonDocument::Compact).size();
        }
        if (what == u"error answer")
            h.server->setFault(QStringLiteral("/logged"), StandinFault{.status = 500, .body = body});
        (void)call(*h.client, request);

        const QString mark = what == u"request"        ? QStringLiteral("--> ")
                             : what == u"error answer" ? QStringLiteral("<!> ")
                                                       : QStringLiteral("<-- ");
        QString entry;
        for (const QString& e : *h.log)
            if (e.startsWith(mark))
                entry = e;
        QVERIFY2(!entry.isEmpty(), qPrintable(h.logText()));
        const qsizetype start = entry.indexOf(QStringLiteral("\nBody:\n"));
        QVERIFY(start > 0);
        QString logged = entry.mid(start + 7);
        for (const QString& next : {QStringLiteral("\nHeaders:\n"), QStringLiteral("\nError: ")})
            if (const qsizetype end = logged.indexOf(next); end >= 0)
                logged.truncate(end);
        QVERIFY2(!logged.contains(u'\n'), qPrintable(logged.left(300)));
        const QString whole =
            text ? lines.join(QStringLiteral("\\n"))
                 : QString::fromUtf8(QJsonDocument(maskedJson).toJson(QJsonDocument::Compact));
        if (cut) {
            const QString tail =
                QStringLiteral("… ") + QLocale(QLocale::English).toString(size) + QStringLiteral(" bytes");
            QVERIFY2(logged.endsWith(tail), qPrintable(logged.right(60)));
            QVERIFY2(tail.contains(u','), qPrintable(tail));
            QCOMPARE(logged.size(), HttpLogMasking::kBodyLimit + tail.size());
            QCOMPARE(logged.left(HttpLogMasking::kBodyLimit), whole.left(HttpLogMasking::kBodyLimit));
        } else {
            QCOMPARE(logged, whole);
        }
        QVERIFY(!entry.contains(QStringLiteral("p-secret")) && !entry.contains(QStringLiteral("t-secret")));
        if (!text)
            QVERIFY(logged.startsWith(QStringLiteral(
                "{\"items\":[{\"name\":\"item 0\",\"note\":\"two\\nlines\",\"upload_token\":\"*****\"}")));
    }

    void uploadsAndByteAnswersAreNotLoggedButTheirErrorsAre() {
        Harness h;
        HttpRequest chunk;
        chunk.method = "PUT";
        chunk.path = QStringLiteral("/sync/uploads/9/chunks/1");
        chunk.body = QByteArray(1000, 'c');
        QVERIFY(call(*h.client, chunk).ok());
        HttpRequest bytes = get(QStringLiteral("/probe"));
        bytes.responseType = HttpResponseType::Bytes;
        QVERIFY(call(*h.client, bytes).ok());
        QVERIFY2(h.log->isEmpty(), qPrintable(h.logText()));

        h.server->setFault(QStringLiteral("/sync/uploads/9/chunks/2"), StandinFault{.status = 409});
        chunk.path = QStringLiteral("/sync/uploads/9/chunks/2");
        QVERIFY(!call(*h.client, chunk).ok());
        QCOMPARE(h.log->size(), 1);
        QVERIFY(h.log->first().contains(QStringLiteral("/chunks/2")));
        QVERIFY(h.log->first().contains(QStringLiteral("409")));
    }

    void defaultBaseAddressIsTheConfiguredServer() {
        Harness h;
        ApiSettings::overrideBaseUrlForTesting(QUrl(h.server->baseUrl().toString() + QStringLiteral("/api")));
        auto client = HttpClientFactory::createClient(
            std::make_shared<AcceptLanguageInterceptor>(h.appearance),
            std::make_shared<InterceptorWrapper>(h.tokens, h.logger, h.notifier), InterceptorLogger());
        h.storeToken(QStringLiteral("cfg"));
        h.server->route("GET", QStringLiteral("/api/probe"),
                        [](const StandinRequest&) { return StandinReply::json(QJsonObject{}); });
        const Result<HttpResponse> result = call(*client, get(QStringLiteral("/probe")));
        ApiSettings::overrideBaseUrlForTesting(std::nullopt);
        QVERIFY(result.ok());
        // The base address keeps its path in front of the request path.
        QCOMPARE(h.server->requests().last().path, QStringLiteral("/api/probe"));
        QCOMPARE(h.server->requests().last().header("Authorization"), QByteArray("Bearer cfg"));
    }

    // --- service locator --------------------------------------------------------------------------
    void locatorRows() {
        ServiceLocator locator;
        locator.registerLazySingleton<ILocalStorageService>([](ServiceLocator&) {
            return std::make_shared<LocalStorageService>(std::make_shared<FakeSecureStore>());
        });
        locator.registerLazySingleton<IAppLogger>(
            [](ServiceLocator&) { return std::make_shared<AppLoggerImpl>(); });
        locator.registerLazySingleton<ISessionExpiryNotifier>(
            [](ServiceLocator&) { return std::make_shared<SessionExpiryNotifierImpl>(); });
        locator.registerLazySingleton<IAppearanceConfigService>([](ServiceLocator&) {
            return std::make_shared<AppearanceConfigServiceImpl>(std::make_shared<MemoryPreferencesStore>());
        });
        registerNetworkServices(locator);
        const auto authed = locator.get<IHttpClient>();
        const auto open = locator.get<IHttpClient>(kPublicClientName);
        QVERIFY(dynamic_cast<ApiHttpClient*>(authed.get()));
        QVERIFY(dynamic_cast<PublicHttpClient*>(open.get()));
        QCOMPARE(locator.get<IHttpClient>().get(), authed.get());
        QVERIFY(locator.isRegistered<InterceptorWrapper>());
        QVERIFY(locator.isRegistered<InterceptorLogger>());
        QVERIFY(locator.isRegistered<AcceptLanguageInterceptor>());
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_http_client.moc"
