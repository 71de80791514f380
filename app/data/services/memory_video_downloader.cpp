/*
 * Streams a clip into a file through the HTTP client and turns a result without bytes into a
 * failure.
 */
#include "data/services/memory_video_downloader.h"

#include "core/error/make_request.h"
#include "core/network/http_client.h"

#include <QFile>
#include <QFileInfo>

QCoro::Task<Result<void>> MemoryVideoDownloader::download(QString url, QString target) {
    auto client = m_client;
    std::function<QCoro::Task<void>()> call = [client, url, target]() -> QCoro::Task<void> {
        HttpRequest request;
        request.path = url;
        request.responseType = HttpResponseType::Stream;
        request.downloadTo = target;
        request.refuseEmpty = true;
        auto sending = client->send(std::move(request));
        co_await sending;
        // QFileInfo gives 0 for a missing file too, so both cases fail alike. The file is removed
        // before the throw, leaving no empty clip behind.
        if (QFileInfo(target).size() <= 0) {
            QFile::remove(target);
            throw EmptyMemoryVideoException();
        }
    };
    auto requesting = makeRequest<void>(std::move(call));
    co_return co_await requesting;
}
