#pragma once

#include "core/error/result.h"
#include "domain/global_gallery/media_file_entity.h"

#include <QCoroTask>

#include <memory>
#include <stdexcept>

class IHttpClient;

// The original on disk and the extension its content type gives (lower case, without the dot).
struct DownloadedOriginal {
    QString path;
    QString extension;
};

// The server answered no bytes for an original.
class EmptyMediaOriginalException : public std::runtime_error {
public:
    EmptyMediaOriginalException()
        : std::runtime_error("the original has no bytes") {}
};

// Fetches the full-resolution source of a server file through the HTTP client's download to a file:
// the body streams to disk, never whole into memory.
class MediaOriginalDownloader {
public:
    explicit MediaOriginalDownloader(std::shared_ptr<IHttpClient> client)
        : m_client(std::move(client)) {}
    virtual ~MediaOriginalDownloader() = default;

    // Writes the original to `target` (a name that must not exist yet). An empty body fails with
    // EmptyMediaOriginalException's text and leaves no file; so does every other failure.
    virtual QCoro::Task<Result<DownloadedOriginal>> download(MediaFilePtr file, QString target);

    // The file URL with "raw=1" added ("?raw=1", or "&raw=1" when it already has a query).
    static QString rawOriginalUrl(const QString& fileUrl);
    // The extension for a "Content-Type" value: its type before ";", trimmed and lower-cased, by the
    // known image and video types; any other gives "mp4" for a video and "jpg" otherwise.
    static QString resolveExtension(const QByteArray& contentType, bool video);

private:
    std::shared_ptr<IHttpClient> m_client;
};
