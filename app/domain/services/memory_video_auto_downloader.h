#pragma once

#include <QCoroTask>

// Fetches a finished memory video into the photo library, with its own notices.
class IMemoryVideoAutoDownloader {
public:
    virtual ~IMemoryVideoAutoDownloader() = default;
    virtual QCoro::Task<void> downloadReady(int memoryId) = 0;
};
