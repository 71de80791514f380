#include "standin_auth.h"
#include "standin_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Holds copies of what the checks need, so it stays usable after the network reply is deleted.
struct Answer {
    int status = 0;
    QJsonObject json;
    QByteArray body;
    // Lookup ignores case because send() stores the names in lower case too: "X-Auth-Token" is
    // found under "x-auth-token". An absent header gives an empty array.
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    QHash<QByteArray, QByteArray> headers;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

// A plain request, independent of the application's client.
Answer send(QNetworkAccessManager& network, const QUrl& url, const QByteArray& method,
            const QJsonObject& body = {}, const QString& token = {}) {
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", "application/json");
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    // An empty object is sent as no body at all, not as "{}", so callers can pass {} just to reach
    // the token argument.
    QNetworkReply* reply = network.sendCustomRequest(
        request, method, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson());
    // The wait runs an event loop until the signal arrives or 5 seconds pass. After a timeout the
    // status stays 0, so comparisons with a real status fail.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    finished.wait(5000);
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    // A body that isn't a JSON object gives an empty object, whose missing values read as empty
    // strings, 0 or false.
    answer.json = QJsonDocument::fromJson(answer.body).object();
    for (const auto& h : reply->rawHeaderPairs())
        answer.headers.insert(h.first.toLower(), h.second);
    answer.error = reply->error();
    reply->deleteLater();
    return answer;
}
} // namespace

// Qt Test runs each private slot as a test. A failed check returns from the slot at once, so later
// steps can count on earlier ones having passed.
class TestStandin : public QObject {
    Q_OBJECT
private slots:
    void signUpSignInProfileLogout() {
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        QNetworkAccessManager net;
        const QString base = server.baseUrl().toString();

        Answer up = send(net, base + "/auth/register", "POST",
                         {{"username", "dee"}, {"email", "dee@example.test"}, {"password", "open-sesame"}});
        QCOMPARE(up.status, 200);
        QVERIFY(up.json.value("success").toBool());
        QVERIFY(!up.json.value("token").toString().isEmpty());

        // The username is new and the email differs only in case, so the 409 shows that emails are
        // compared without regard to case. The next request swaps this round: new email, taken
        // username.
        Answer again =
            send(net, base + "/auth/register", "POST",
                 {{"username", "dee2"}, {"email", "DEE@example.test"}, {"password", "open-sesame"}});
        QCOMPARE(again.status, 409);
        QCOMPARE(again.json.value("error_code").toString(), QStringLiteral("EMAIL_EXISTS"));
        QVERIFY(again.json.contains("message"));
        QCOMPARE(send(net, base + "/auth/register", "POST",
                      {{"username", "dee"}, {"email", "d2@example.test"}, {"password", "open-sesame"}})
                     .json.value("error_code")
                     .toString(),
                 QStringLiteral("USERNAME_EXISTS"));

        Answer wrong = send(net, base + "/auth/login", "POST",
                            {{"email", "dee@example.test"}, {"password", "nope-nope"}});
        QCOMPARE(wrong.status, 401);
        QCOMPARE(wrong.json.value("error_code").toString(), QStringLiteral("INVALID_CREDENTIALS"));

        Answer in = send(net, base + "/auth/login", "POST",
                         {{"email", "dee@example.test"}, {"password", "open-sesame"}});
        QCOMPARE(in.status, 200);
        const QString token = in.json.value("token").toString();
        QCOMPARE(in.json.value("user").toObject().value("username").toString(), QStringLiteral("dee"));

        Answer me = send(net, base + "/auth/me", "GET", {}, token);
        QCOMPARE(me.status, 200);
        QCOMPARE(me.json.value("user").toObject().value("email").toString(),
                 QStringLiteral("dee@example.test"));
        QVERIFY(me.json.value("user").toObject().value("ai_enabled").toBool());
        QVERIFY(me.json.contains("stats") && me.json.contains("storage"));
        QCOMPARE(send(net, base + "/auth/me", "GET").status, 401);

        QCOMPARE(send(net, base + "/auth/language", "PATCH", {{"language", "xx"}}, token)
                     .json.value("error_code")
                     .toString(),
                 QStringLiteral("LANGUAGE_UNSUPPORTED"));
        // The language is read back with a separate request, which shows that the change was
        // stored and not just echoed.
        QCOMPARE(send(net, base + "/auth/language", "PATCH", {{"language", "de"}}, token).status, 200);
        QCOMPARE(send(net, base + "/auth/me", "GET", {}, token)
                     .json.value("user")
                     .toObject()
                     .value("language")
                     .toString(),
                 QStringLiteral("de"));
        QCOMPARE(send(net, base + "/auth/ai", "PATCH", {{"enabled", false}}, token)
                     .json.value("ai_enabled")
                     .toBool(),
                 false);
        Answer activity = send(net, base + "/profile/activity", "GET", {}, token);
        QCOMPARE(activity.status, 200);
        // A missing year would read as 0 and fail here.
        QVERIFY(activity.json.value("year").toInt() > 2000);

        QCOMPARE(send(net, base + "/auth/logout", "POST", {}, token).status, 200);
        QCOMPARE(send(net, base + "/auth/me", "GET", {}, token).status, 401);

        // Every request was recorded with its headers and body.
        const QList<StandinRequest> logins = server.requestsTo("/auth/login");
        // One login with the wrong password and one with the right one: refused requests are
        // recorded too.
        QCOMPARE(logins.size(), 2);
        QCOMPARE(logins.last().method, QByteArray("POST"));
        QCOMPARE(logins.last().object().value("email").toString(), QStringLiteral("dee@example.test"));
        // The first request to this path carried the token; the second was sent without one on
        // purpose.
        QCOMPARE(server.requestsTo("/auth/me").first().bearerToken(), token);
    }

    void rotationAndExpiry() {
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        QNetworkAccessManager net;
        // The reference matters: the flags and tokens set below must reach the very store that the
        // routes consult.
        auto& store = server.state<StandinAuthStore>();
        StandinAccount& account = store.addAccount("eve", "eve@example.test", "long-secret");
        const QString token = store.issueToken(account.id);
        store.rotateTokens = true;
        store.revokeRotated = true;
        Answer me = send(net, server.baseUrl().toString() + "/auth/me", "GET", {}, token);
        const QString next = QString::fromUtf8(me.header("X-Auth-Token"));
        QVERIFY(!next.isEmpty() && next != token);
        QCOMPARE(send(net, server.baseUrl().toString() + "/auth/me", "GET", {}, token).status, 401);
        // Rotation has to stop here. Otherwise the next successful request would replace and
        // revoke this token as well, and the expiry check would no longer be testing a live one.
        store.rotateTokens = false;
        QCOMPARE(send(net, server.baseUrl().toString() + "/auth/me", "GET", {}, next).status, 200);
        store.expireToken(next);
        // An expired token answers 498, distinct from the 401 for a revoked one.
        QCOMPARE(send(net, server.baseUrl().toString() + "/auth/me", "GET", {}, next).status, 498);
    }

    void scriptedFaults() {
        StandinServer server;
        server.route("GET", "/items/{id}", [](const StandinRequest& r) {
            return StandinReply::json(QJsonObject{{"id", r.params.value("id")}});
        });
        QVERIFY(server.start(0));
        QNetworkAccessManager net;
        const QString url = server.baseUrl().toString() + "/items/42";
        QCOMPARE(send(net, url, "GET").json.value("id").toString(), QStringLiteral("42"));
        server.setFault("/items/42", StandinFault{.status = 503, .times = 1});
        QCOMPARE(send(net, url, "GET").status, 503);
        QCOMPARE(send(net, url, "GET").status, 200); // used up
        // The fault must outlast a resend by Qt, or the second try would get the normal answer
        // instead of the closed connection.
        server.setFault("/items/42", StandinFault{.dropConnection = true});
        QCOMPARE(send(net, url, "GET").error, QNetworkReply::RemoteHostClosedError);
        // The DELETE below uses the same path, so the fault must be gone for routing to answer it:
        // 405 for a known path with another method, 404 for an unknown path.
        server.clearFaults();
        QCOMPARE(send(net, server.baseUrl().toString() + "/nowhere", "GET").status, 404);
        QCOMPARE(send(net, url, "DELETE").status, 405);
        // Six calls to send() were made above, including the faulted and unrouted ones; a resend
        // can only raise the count.
        QVERIFY(server.requests().size() >= 6); // Qt resends once on a dropped reused connection
    }

    void programWritesItsPort() {
        // A fresh directory means that a port file found there was written by this run. It is
        // declared before the process, so it is removed only after the process object is gone.
        QTemporaryDir dir;
        const QString portFile = dir.filePath("port");
        QProcess program;
        program.start(QCoreApplication::applicationDirPath() + "/../standin/quillane-standin",
                      {"--port", "0", "--port-file", portFile, "--seed"});
        QVERIFY(program.waitForStarted());
        // The file can exist before its content is written, so the wait also asks for a size above
        // zero.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(portFile) && QFileInfo(portFile).size() > 0, 5000);
        QFile file(portFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Text that isn't a number converts to 0, which the next check rejects.
        const int port = file.readAll().trimmed().toInt();
        QVERIFY(port > 0);
        QNetworkAccessManager net;
        const Answer providers =
            send(net, QUrl(QStringLiteral("http://127.0.0.1:%1/auth/social/providers").arg(port)), "GET");
        QCOMPARE(providers.status, 200);
        QCOMPARE(providers.json.value("providers").toArray().size(), 2);
        program.terminate();
        QVERIFY(program.waitForFinished(5000));
    }
};

// Supplies main() with a QCoreApplication, which the event loop and applicationDirPath() need, but
// no GUI. The moc include follows because a Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestStandin)
#include "tst_standin.moc"
