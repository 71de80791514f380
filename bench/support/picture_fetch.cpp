/*
 * Downloads pictures one after another and keeps one file for each distinct content. Failed or
 * empty replies, repeated bytes and files that cannot be written are skipped, so positions in the
 * answer need not match positions in urls.
 */
#include "picture_fetch.h"

#include "event_wait.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>

QStringList fetchPictures(const QList<QUrl>& urls, const QString& token, const QString& folder) {
    QDir().mkpath(folder);
    QNetworkAccessManager network;
    QStringList files;
    QSet<QByteArray> seen;
    for (const QUrl& url : urls) {
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        QNetworkReply* reply = network.get(request);
        waitFor([reply] { return reply->isFinished(); }, 30000);
        const QByteArray bytes = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        reply->deleteLater();
        if (bytes.isEmpty())
            continue;
        // Compared by content, since two addresses may deliver the same bytes.
        const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
        if (seen.contains(digest))
            continue;
        seen.insert(digest);
        // Numbered by the files kept so far: when the second of three downloads repeats the first,
        // the third becomes picture_001.jpg.
        QFile file(QDir(folder).filePath(QStringLiteral("picture_%1.jpg").arg(files.size(), 3, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            continue;
        files.append(file.fileName());
    }
    return files;
}
