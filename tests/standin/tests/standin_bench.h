#pragma once

#include "standin_auth.h"
#include "standin_server.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <memory>

// One answer as a client received it.
struct StandinFetched {
    int status = 0;
    // Kept beside the status because the two can disagree: a connection cut in the middle of the
    // body has status 200 and an error.
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QHash<QByteArray, QByteArray> headers; // names in lower case

    // A body that is not a JSON object reads as an empty object, so check the status or the body
    // before trusting a missing key.
    QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
    QJsonArray array() const { return QJsonDocument::fromJson(body).array(); }
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

// The whole stand-in in this process on a free port, one signed-in account, and Qt's HTTP client.
struct StandinBench {
    StandinServer server;
    QNetworkAccessManager network;
    qint64 accountId = 0;
    QString token;

    StandinBench() {
        // The routes are in place before the server listens. A constructor cannot return a
        // failure, so a failed start ends the process.
        registerAllStandinRoutes(server);
        if (!server.start(0))
            qFatal("stand-in did not start");
        const auto [id, t] = signUp(QStringLiteral("ana"));
        accountId = id;
        token = t;
    }

    // Another account with a token of its own.
    std::pair<qint64, QString> signUp(const QString& name) {
        auto& auth = server.state<StandinAuthStore>();
        StandinAccount& account = auth.addAccount(name, name + QStringLiteral("@quillane.test"),
                                                  QStringLiteral("correct horse battery"));
        return {account.id, auth.issueToken(account.id)};
    }

    QUrl url(const QString& pathOrUrl) const {
        // Anything that starts with "http" is taken as a full address; other text is appended to
        // the base address with its query intact.
        return pathOrUrl.startsWith(QLatin1String("http")) ? QUrl(pathOrUrl)
                                                           : QUrl(server.baseUrl().toString() + pathOrUrl);
    }

    QNetworkRequest request(const QString& pathOrUrl, const QString& as = {}) const {
        QNetworkRequest r(url(pathOrUrl));
        // An empty token means the bench's own account, so this cannot build a request without a
        // token.
        r.setRawHeader("Authorization", "Bearer " + (as.isEmpty() ? token : as).toUtf8());
        return r;
    }

    // Takes ownership of the reply and deletes it on return, so the caller must not touch the
    // pointer afterwards.
    StandinFetched finish(QNetworkReply* raw) {
        std::unique_ptr<QNetworkReply> reply(raw);
        // A reply that has already finished will not signal again; waiting for it would last the
        // full 60 seconds.
        if (!reply->isFinished()) {
            QEventLoop loop;
            QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        StandinFetched out;
        out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        out.error = reply->error();
        out.body = reply->readAll();
        for (const auto& [name, value] : reply->rawHeaderPairs())
            out.headers.insert(name.toLower(), value);
        return out;
    }

    StandinFetched get(const QString& path, const QByteArray& range = {}, const QString& as = {}) {
        QNetworkRequest r = request(path, as);
        if (!range.isEmpty())
            r.setRawHeader("Range", range);
        return finish(network.get(r));
    }

    StandinFetched post(const QString& path, const QJsonObject& body, const QString& as = {}) {
        QNetworkRequest r = request(path, as);
        r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        return finish(network.post(r, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    }

    // Uploads a file as the client does ("/sync/upload"); answers the reply.
    StandinFetched upload(const QByteArray& bytes, const QString& fileName, const QString& createdAt,
                          const QHash<QString, QString>& fields = {}) {
        auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        const auto text = [form](const QString& name, const QString& value) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(name));
            part.setBody(value.toUtf8());
            form->append(part);
        };
        text(QStringLiteral("file_hash"),
             QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
        text(QStringLiteral("file_name"), fileName);
        text(QStringLiteral("created_at"), createdAt);
        // Extra fields are added after the fixed ones and do not replace them: passing "file_name"
        // here would send that part twice.
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            text(it.key(), it.value());
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(fileName));
        file.setBody(bytes);
        form->append(file);
        QNetworkReply* reply = network.post(request(QStringLiteral("/sync/upload")), form);
        // The form must live until the request has been sent. As a child of the reply it is
        // deleted together with it in finish.
        form->setParent(reply);
        return finish(reply);
    }
};
