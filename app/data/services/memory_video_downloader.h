#pragma once

#include "core/error/result.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <stdexcept>

class IHttpClient;

// The server answered no bytes for a memory video.
class EmptyMemoryVideoException : public std::runtime_error {
public:
    EmptyMemoryVideoException()
        : std::runtime_error("the memory video has no bytes") {}
};

// Fetches a rendered memory video through the HTTP client's download to a file: the clip streams to
// disk, its length checked, never whole in memory. The client adds the sign-in token only towards
// the server's own origin. One instance per process.
class MemoryVideoDownloader {
public:
    explicit MemoryVideoDownloader(std::shared_ptr<IHttpClient> client)
        : m_client(std::move(client)) {}
    virtual ~MemoryVideoDownloader() = default;

    // Writes the clip at `url` to `target` (a name that must not exist yet). An empty body fails with
    // EmptyMemoryVideoException's text; every failure leaves no file.
    virtual QCoro::Task<Result<void>> download(QString url, QString target);

private:
    std::shared_ptr<IHttpClient> m_client;
};
