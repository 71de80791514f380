/*
 * Fetches pictures in parallel and saves each under a name made from its place in the list.
 * startNext fills up to kInFlight slots, a saved reply calls it again to refill its slot, and the
 * wait at the end lasts until all are done or one has failed. The lambdas share next, running,
 * failed and files by reference.
 */
#include "picture_download.h"

#include "event_wait.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cstdio>
#include <functional>

namespace {
constexpr int kInFlight = 4;
constexpr int kTimeoutMs = 600000;
} // namespace

QList<QUrl> downloadPictures(const QList<QUrl>& urls, const QString& token, const QString& folder) {
    QNetworkAccessManager network;
    // Sized up front so that each reply can fill its own slot: replies may finish in any order,
    // but the answer keeps the order of urls.
    QList<QUrl> files(urls.size());
    qsizetype next = 0;
    int running = 0;
    bool failed = false;
    std::function<void()> startNext = [&] {
        while (running < kInFlight && next < urls.size() && !failed) {
            const qsizetype index = next++;
            QNetworkRequest request(urls.at(index));
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
            QNetworkReply* reply = network.get(request);
            ++running;
            QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply, index] {
                --running;
                reply->deleteLater();
                // Index 7 gives picture-00007.jpg.
                const QString path = folder + QStringLiteral("/picture-%1.jpg").arg(index, 5, 10, QLatin1Char('0'));
                QFile out(path);
                if (reply->error() != QNetworkReply::NoError || !out.open(QIODevice::WriteOnly) ||
                    out.write(reply->readAll()) < 0) {
                    std::fprintf(stderr, "could not fetch %s: %s\n", qPrintable(urls.at(index).toString()),
                                 qPrintable(reply->errorString()));
                    failed = true;
                    return;
                }
                files[index] = QUrl::fromLocalFile(path);
                startNext();
            });
        }
    };
    startNext();
    if (!waitFor([&] { return failed || (running == 0 && next >= urls.size()); }, kTimeoutMs) || failed)
        return {};
    return files;
}
