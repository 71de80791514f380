#pragma once

#include <QString>

// The libmpv playback back end, initialised once at start-up.
class IMediaBackend {
public:
    virtual ~IMediaBackend() = default;
    virtual void initialize() = 0;
    virtual bool isInitialized() const = 0;
    // The video player implementation used on this platform.
    virtual QString videoPlayerName() const = 0;
};
