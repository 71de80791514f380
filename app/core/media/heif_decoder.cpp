/*
 * Opens a HEIF file held in memory and returns either its pixels or its raw metadata blocks. Both
 * entry points first build a PrimaryImage, which owns the libheif context and handle for the
 * length of the call; a null handle stands for every failure to open and gives an empty result.
 * Pixels and blocks are copied out before the release, so nothing returned points into libheif's
 * memory.
 */
#include "core/media/heif_decoder.h"

#include <QtEndian>

#include <libheif/heif.h>

#include <cstring>
#include <vector>

namespace HeifDecoder {

namespace {
// The file read from memory and its primary image, released together.
class PrimaryImage {
public:
    // The context reads straight from `bytes` without copying, so the array must outlive this
    // object and stay unchanged.
    explicit PrimaryImage(const QByteArray& bytes)
        : m_context(heif_context_alloc()) {
        if (m_context &&
            heif_context_read_from_memory_without_copy(m_context, bytes.constData(),
                                                       static_cast<size_t>(bytes.size()), nullptr)
                    .code == heif_error_Ok)
            heif_context_get_primary_image_handle(m_context, &m_handle);
    }
    ~PrimaryImage() {
        if (m_handle)
            heif_image_handle_release(m_handle);
        if (m_context)
            heif_context_free(m_context);
    }
    // A copy would release the same handle and context twice.
    PrimaryImage(const PrimaryImage&) = delete;
    PrimaryImage& operator=(const PrimaryImage&) = delete;
    heif_image_handle* handle() const { return m_handle; }

private:
    heif_context* m_context = nullptr;
    heif_image_handle* m_handle = nullptr;
};

QByteArray block(heif_image_handle* handle, heif_item_id id) {
    // libheif writes into a buffer of the caller's, so the size is asked first; a size of zero or
    // a failed read both give an empty array.
    QByteArray data(static_cast<qsizetype>(heif_image_handle_get_metadata_size(handle, id)), Qt::Uninitialized);
    if (data.isEmpty() || heif_image_handle_get_metadata(handle, id, data.data()).code != heif_error_Ok)
        return {};
    return data;
}

// An EXIF block starts with the big-endian offset of its TIFF header from the end of that number.
QByteArray tiffOf(const QByteArray& exifBlock) {
    if (exifBlock.size() < 4)
        return {};
    const quint32 offset = qFromBigEndian<quint32>(exifBlock.constData());
    // Comparing with the size less 4 keeps the start inside the block. With an offset of 6 the
    // TIFF header begins at byte 10.
    if (offset > quint32(exifBlock.size() - 4))
        return {};
    const QByteArray tiff = exifBlock.mid(4 + qsizetype(offset));
    // The two byte orders of TIFF. The second needs its explicit length of 4, since its zero byte
    // sits in the middle and would end a plain C string after "MM".
    return tiff.startsWith("II*\0") || tiff.startsWith(QByteArray("MM\0*", 4)) ? tiff : QByteArray();
}
} // namespace

QImage decode(const QByteArray& bytes) {
    const PrimaryImage primary(bytes);
    if (!primary.handle())
        return {};
    QImage result;
    heif_image* image = nullptr;
    if (heif_decode_image(primary.handle(), &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr)
            .code == heif_error_Ok) {
        int stride = 0;
        const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
        const int w = heif_image_get_width(image, heif_channel_interleaved);
        const int h = heif_image_get_height(image, heif_channel_interleaved);
        // The QImage built on the plane only borrows it, so copy() must run before the image is
        // released below. The stride is passed because rows may be padded.
        if (plane && w > 0 && h > 0)
            result = QImage(plane, w, h, stride, QImage::Format_RGBA8888).copy();
    }
    if (image)
        heif_image_release(image);
    return result;
}

Metadata metadata(const QByteArray& bytes) {
    Metadata found;
    const PrimaryImage primary(bytes);
    heif_image_handle* handle = primary.handle();
    if (!handle)
        return found;
    const int count = heif_image_handle_get_number_of_metadata_blocks(handle, nullptr);
    // The count is held at zero or above, as a negative one would become a huge size.
    std::vector<heif_item_id> ids(static_cast<size_t>(std::max(0, count)));
    const int listed = heif_image_handle_get_list_of_metadata_block_IDs(handle, nullptr, ids.data(), count);
    for (int i = 0; i < listed; ++i) {
        const char* type = heif_image_handle_get_metadata_type(handle, ids[size_t(i)]);
        const char* content = heif_image_handle_get_metadata_content_type(handle, ids[size_t(i)]);
        // The first usable block wins: an Exif block that tiffOf rejects leaves the field empty,
        // so a later one is still tried.
        if (found.exif.isEmpty() && type && std::strcmp(type, "Exif") == 0)
            found.exif = tiffOf(block(handle, ids[size_t(i)]));
        else if (found.xmp.isEmpty() && type && std::strcmp(type, "mime") == 0 && content &&
                 std::strcmp(content, "application/rdf+xml") == 0)
            found.xmp = block(handle, ids[size_t(i)]);
    }
    const heif_color_profile_type profile = heif_image_handle_get_color_profile_type(handle);
    // These two types hold raw ICC bytes; a profile of another type leaves icc empty.
    if (profile == heif_color_profile_type_prof || profile == heif_color_profile_type_rICC) {
        QByteArray icc(static_cast<qsizetype>(heif_image_handle_get_raw_color_profile_size(handle)),
                       Qt::Uninitialized);
        if (!icc.isEmpty() && heif_image_handle_get_raw_color_profile(handle, icc.data()).code == heif_error_Ok)
            found.icc = icc;
    }
    return found;
}

} // namespace HeifDecoder
