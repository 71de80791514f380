#pragma once

#include <QObject>

#include <mpv/client.h>

#include <memory>

// One libmpv player, shared by its controller and the view drawing it: the player is destroyed when
// the last of them lets go (the view's render context must be freed before the player).
class MpvCore : public QObject {
    Q_OBJECT
public:
    explicit MpvCore(mpv_handle* handle)
        : m_handle(handle) {}
    ~MpvCore() override {
        if (m_handle)
            mpv_terminate_destroy(m_handle);
    }
    mpv_handle* handle() const { return m_handle; }
    // True when the video is shown by a view (the player starts without a video output).
    bool drawnByView = true;

signals:
    // A new video frame is ready to draw (queued from libmpv's thread).
    void frameReady();

private:
    mpv_handle* m_handle = nullptr;
};
