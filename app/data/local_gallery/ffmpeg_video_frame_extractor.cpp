/*
 * Grabs one frame of a video as JPEG bytes through libffmpegthumbnailer, freeing both C handles on
 * each way out.
 */
#include "data/local_gallery/video_frame_extractor.h"

#include <QFile>

#include <libffmpegthumbnailer/videothumbnailerc.h>

std::optional<QByteArray> FfmpegVideoFrameExtractor::jpegFrame(const QString& path, int width, int height) {
    video_thumbnailer* thumbnailer = video_thumbnailer_create();
    if (!thumbnailer)
        return std::nullopt;
    image_data* image = video_thumbnailer_create_image_data();
    if (!image) {
        video_thumbnailer_destroy(thumbnailer);
        return std::nullopt;
    }
    thumbnailer->thumbnail_image_type = Jpeg;
    // Takes the frame a tenth of the way into the video.
    thumbnailer->seek_percentage = 10;
    video_thumbnailer_set_size(thumbnailer, width, height);
    std::optional<QByteArray> bytes;
    // Must outlive the call below, which gets a pointer into this array.
    const QByteArray file = QFile::encodeName(path);
    // Zero means success; an empty image still counts as no frame.
    if (video_thumbnailer_generate_thumbnail_to_buffer(thumbnailer, file.constData(), image) == 0 &&
        image->image_data_ptr && image->image_data_size > 0)
        bytes = QByteArray(reinterpret_cast<const char*>(image->image_data_ptr), image->image_data_size);
    video_thumbnailer_destroy_image_data(image);
    video_thumbnailer_destroy(thumbnailer);
    return bytes;
}
