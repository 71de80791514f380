#include "core/media/heif_decoder.h"

#include <libheif/heif.h>

namespace HeifDecoder {

QImage decode(const QByteArray& bytes) {
    heif_context* context = heif_context_alloc();
    if (!context)
        return {};
    QImage result;
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    if (heif_context_read_from_memory_without_copy(context, bytes.constData(),
                                                   static_cast<size_t>(bytes.size()), nullptr)
                .code == heif_error_Ok &&
        heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok &&
        heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code ==
            heif_error_Ok) {
        int stride = 0;
        const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
        const int w = heif_image_get_width(image, heif_channel_interleaved);
        const int h = heif_image_get_height(image, heif_channel_interleaved);
        if (plane && w > 0 && h > 0)
            result = QImage(plane, w, h, stride, QImage::Format_RGBA8888).copy();
    }
    if (image)
        heif_image_release(image);
    if (handle)
        heif_image_handle_release(handle);
    heif_context_free(context);
    return result;
}

} // namespace HeifDecoder
