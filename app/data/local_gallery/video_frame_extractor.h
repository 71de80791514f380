#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Renders one frame of a video file as JPEG bytes. Synchronous and slow: call it from a worker.
class IVideoFrameExtractor {
public:
    virtual ~IVideoFrameExtractor() = default;
    virtual std::optional<QByteArray> jpegFrame(const QString& path, int width, int height) = 0;
};

// libffmpegthumbnailer: a frame a tenth into the video, aspect ratio kept inside width × height.
class FfmpegVideoFrameExtractor : public IVideoFrameExtractor {
public:
    std::optional<QByteArray> jpegFrame(const QString& path, int width, int height) override;
};
