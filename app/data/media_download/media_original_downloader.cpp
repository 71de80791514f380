/*
 * Fetches a media file's original straight to a path on disk and works out the extension it should
 * carry. The file's URL is first marked for raw content, then the HTTP client writes the body to
 * the target, and the response's content type picks the extension. The work sits in an inner
 * coroutine that makeRequest runs, so callers get a Result.
 */
#include "data/media_download/media_original_downloader.h"

#include "core/error/make_request.h"
#include "core/network/http_client.h"

#include <QFile>
#include <QFileInfo>

QString MediaOriginalDownloader::rawOriginalUrl(const QString& fileUrl) {
    return fileUrl +
           (fileUrl.contains(QLatin1Char('?')) ? QStringLiteral("&raw=1") : QStringLiteral("?raw=1"));
}

QString MediaOriginalDownloader::resolveExtension(const QByteArray& contentType, bool video) {
    static const QHash<QByteArray, QString> known{
        {"image/jpeg", QStringLiteral("jpg")},  {"image/png", QStringLiteral("png")},
        {"image/webp", QStringLiteral("webp")}, {"image/heic", QStringLiteral("heic")},
        {"image/heif", QStringLiteral("heic")}, {"image/gif", QStringLiteral("gif")},
        {"video/mp4", QStringLiteral("mp4")},   {"video/quicktime", QStringLiteral("mov")}};
    const qsizetype semicolon = contentType.indexOf(';');
    // "Image/JPEG; q=1" is cut to "Image/JPEG", then lowered to "image/jpeg", which the table
    // knows as "jpg".
    const QByteArray type = (semicolon >= 0 ? contentType.left(semicolon) : contentType).trimmed().toLower();
    const auto it = known.constFind(type);
    if (it != known.cend())
        return *it;
    return video ? QStringLiteral("mp4") : QStringLiteral("jpg");
}

QCoro::Task<Result<DownloadedOriginal>> MediaOriginalDownloader::download(MediaFilePtr file, QString target) {
    // The lambda captures this copy instead of `this`, so the client stays alive for as long as
    // the call does.
    auto client = m_client;
    std::function<QCoro::Task<DownloadedOriginal>()> call = [client, file,
                                                             target]() -> QCoro::Task<DownloadedOriginal> {
        HttpRequest request;
        request.path = rawOriginalUrl(file->fileUrl.text());
        request.responseType = HttpResponseType::Stream;
        request.downloadTo = target;
        auto sending = client->send(std::move(request));
        const HttpResponse response = co_await sending;
        // QFileInfo gives size 0 for a file that does not exist, so an absent target counts as
        // empty too. The check has to follow the await, because the body is on disk only then.
        if (QFileInfo(target).size() <= 0) {
            QFile::remove(target);
            throw EmptyMediaOriginalException();
        }
        co_return DownloadedOriginal{target,
                                     resolveExtension(response.header("Content-Type"), file->isVideo())};
    };
    co_return co_await makeRequest<DownloadedOriginal>(std::move(call));
}
