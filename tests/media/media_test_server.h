/*
 * Runs a loopback HTTP server with canned answers, and supplies a recording processing tracker, a
 * JPEG prefix and a blocking wait for coroutine tasks. Each request is recorded, looked up by
 * path, then answered in part, at once or after a delay. The handler reads the public fields on
 * each request, so a test can change them while the server runs. Handler, timer and test share one
 * event loop: there is no locking, and answers flow only while that loop runs.
 */
#pragma once

#include "core/services/local_storage_service.h"
#include "fakes.h"
#include "domain/services/media_processing_service.h"

#include <QHash>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTimer>
#include <QUrl>

#include <QCoroTask>
#include <optional>

#include <memory>

// A small HTTP server on 127.0.0.1 for the media suites: canned answers by path, every request recorded.
class MediaTestServer {
public:
    // Tests fill this by position, as in {200, body, "image/jpeg"}, so a new field belongs at the
    // end with a default.
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray mime = "application/octet-stream";
        // Sent as "Location" (redirects).
        QByteArray location = {};
    };
    struct Seen {
        QString path;
        QUrlQuery query;
        QList<QPair<QByteArray, QByteArray>> headers;
        // HTTP header names ignore case, and the first match wins. A missing header and an empty
        // value both give an empty array; hasHeader() tells them apart.
        QByteArray header(const QByteArray& name) const {
            for (const auto& h : headers)
                if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                    return h.second;
            return {};
        }
        bool hasHeader(const QByteArray& name) const {
            for (const auto& h : headers)
                if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        }
    };

    // Keyed by path alone: a request for "/t/1?x=2" finds the entry "/t/1".
    QHash<QString, Answer> answers;
    QList<Seen> seen;
    int delayMs = 0;
    // Answers "Range: bytes=a-b" requests of 200 answers with 206 and the part.
    bool ranges = false;

    MediaTestServer() {
        // No routes are registered, so this handler gets every request.
        m_server.setMissingHandler([this](const QHttpServerRequest& request,
                                          QHttpServerResponder&& responder) {
            // Recorded before an answer is chosen, so count() includes 404s and requests still
            // held back by delayMs.
            seen.append(Seen{request.url().path(), request.query(), request.headers()});
            Answer answer = answers.value(request.url().path(), Answer{404, "not found", "text/plain"});
            QByteArray range;
            for (const auto& h : request.headers())
                if (h.first.compare("Range", Qt::CaseInsensitive) == 0)
                    range = h.second;
            if (ranges && answer.status == 200 && range.startsWith("bytes=")) {
                // With a body of 10 bytes, "bytes=2-5" gives first 2 and last 5, a slice of 4
                // bytes and "bytes 2-5/10". "bytes=4-" has no end, so last becomes 9.
                const QList<QByteArray> bounds = range.mid(6).split('-');
                const qint64 size = answer.body.size();
                const qint64 first = bounds.value(0).toLongLong();
                const qint64 last =
                    bounds.value(1).isEmpty() ? size - 1 : std::min(size - 1, bounds.value(1).toLongLong());
                const QByteArray contentRange = "bytes " + QByteArray::number(first) + '-' +
                                                QByteArray::number(last) + '/' + QByteArray::number(size);
                responder.write(answer.body.mid(first, last - first + 1),
                                {{"Content-Type", answer.mime},
                                 {"Content-Range", contentRange},
                                 {"Accept-Ranges", "bytes"}},
                                QHttpServerResponder::StatusCode::PartialContent);
                return;
            }
            if (delayMs <= 0) {
                respond(std::move(responder), answer);
                return;
            }
            // The responder can only be moved, so a shared pointer carries it into the timer
            // callback. The callback fires once, so it is moved out once.
            auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
            QTimer::singleShot(delayMs, [held, answer] { respond(std::move(*held), answer); });
        });
        // Port 0 lets the system pick a free port, so parallel test runs do not collide.
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
    }

    quint16 port() const { return m_port; }
    QUrl origin() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }
    // The origin has no trailing slash, so path must begin with one.
    QString url(const QString& path) const { return origin().toString() + path; }
    int count(const QString& path) const {
        int n = 0;
        for (const auto& s : seen)
            n += s.path == path ? 1 : 0;
        return n;
    }

private:
    static void respond(QHttpServerResponder&& responder, const Answer& answer) {
        if (!answer.location.isEmpty()) {
            responder.write(answer.body, {{"Content-Type", answer.mime}, {"Location", answer.location}},
                            static_cast<QHttpServerResponder::StatusCode>(answer.status));
            return;
        }
        responder.write(answer.body, answer.mime,
                        static_cast<QHttpServerResponder::StatusCode>(answer.status));
    }
    QHttpServer m_server;
    quint16 m_port = 0;
};

// A processing tracker that records what the views asked of it.
class FakeMediaProcessingService : public IMediaProcessingService {
public:
    // Keeps order and duplicates, so comparing with a list of one id also catches a double
    // registration.
    QList<qint64> tracked;
    QList<qint64> untracked;
    void track(qint64 mediaId) override { tracked.append(mediaId); }
    void untrack(qint64 mediaId) override { untracked.append(mediaId); }
    void startRealtime() override {}
    void stopRealtime() override {}
    void complete(qint64 mediaId) { emit mediaCompleted(mediaId); }
};

// The first bytes of a JPEG, enough for the signature check (not a decodable picture).
inline QByteArray jpegHead() {
    return QByteArray::fromHex("FFD8FFE000104A46494600010100");
}

// Like await(), for values that have no default constructor (Result<T>).
template <typename T> T awaitAny(QCoro::Task<T>&& task) {
    std::optional<T> out;
    // Task and pointer are passed as parameters because those live in the coroutine frame, while
    // captures would live in the closure. The pointer to out stays valid, as waitFor() blocks
    // until the task ends.
    QCoro::waitFor([](QCoro::Task<T> t, std::optional<T>* o) -> QCoro::Task<void> {
        o->emplace(co_await std::move(t));
    }(std::move(task), &out));
    return std::move(*out);
}
// A separate overload, since std::optional<void> does not exist.
inline void awaitAny(QCoro::Task<void>&& task) {
    QCoro::waitFor(std::move(task));
}
