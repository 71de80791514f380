/*
 * Encodes a picture as HEVC with libheif, attaches an EXIF block built with Exiv2 and collects the
 * finished HEIC file in memory. The pixels go from a QImage into a libheif plane, encoding that
 * plane gives an image handle, and the EXIF is tied to that handle before the file is written. A
 * failed step skips those after it, but the releases at the end run either way, and the caller
 * then gets an empty array.
 */
#include "heic_fixture.h"

#include <exiv2/exiv2.hpp>
#include <libheif/heif.h>

#include <cmath>
#include <cstring>

namespace {
// Degrees, minutes and hundredths of seconds, as cameras write them.
std::string dms(double value) {
    // The sign is dropped because EXIF keeps the hemisphere in separate Ref tags.
    const double a = std::abs(value);
    const int degrees = int(a);
    const int minutes = int((a - degrees) * 60);
    // A sixtieth of a degree is 60 seconds, or 6000 hundredths. For 48.8584 that is 48 degrees,
    // 51.504 minutes and 0.504 * 6000 = 3024, written as "48/1 51/1 3024/100".
    const long hundredths = std::lround(((a - degrees) * 60 - minutes) * 6000);
    return std::to_string(degrees) + "/1 " + std::to_string(minutes) + "/1 " + std::to_string(hundredths) + "/100";
}

QByteArray exifOf(const HeicFacts& facts) {
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = facts.make.toStdString();
    exif["Exif.Image.Model"] = facts.model.toStdString();
    exif["Exif.Image.Orientation"] = uint16_t(1);
    exif["Exif.Photo.DateTimeOriginal"] = facts.dateTimeOriginal.toStdString();
    exif["Exif.GPSInfo.GPSVersionID"] = "2 2 0 0";
    // Zero counts as north, and as east for the longitude.
    exif["Exif.GPSInfo.GPSLatitudeRef"] = facts.latitude >= 0 ? "N" : "S";
    Exiv2::URationalValue latitude;
    latitude.read(dms(facts.latitude));
    exif.add(Exiv2::ExifKey("Exif.GPSInfo.GPSLatitude"), &latitude);
    exif["Exif.GPSInfo.GPSLongitudeRef"] = facts.longitude >= 0 ? "E" : "W";
    Exiv2::URationalValue longitude;
    longitude.read(dms(facts.longitude));
    exif.add(Exiv2::ExifKey("Exif.GPSInfo.GPSLongitude"), &longitude);
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
    return QByteArray(reinterpret_cast<const char*>(blob.data()), qsizetype(blob.size()));
}

// Receives the file from heif_context_write; userdata is the QByteArray passed there. It appends,
// so the data may come in several pieces.
heif_error appendTo(heif_context*, const void* data, size_t size, void* userdata) {
    static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}
} // namespace

QByteArray heicWithExif(const QImage& picture, const HeicFacts& facts) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* image = nullptr;
    heif_image_handle* handle = nullptr;
    QByteArray out;
    // The chain stops at the first failure, a missing HEVC encoder included, and pointers not yet
    // filled stay null for the checks before the releases.
    bool ok = heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
              heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image)
                      .code == heif_error_Ok &&
              heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code ==
                  heif_error_Ok;
    if (ok) {
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        // Rows are copied one by one because the two sides may pad them differently: QImage aligns
        // rows to 4 bytes, so 5 pixels take 15 bytes in a 16-byte row, while libheif reports its
        // own stride.
        for (int y = 0; y < rgb.height(); ++y)
            std::memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
        heif_encoder_set_lossy_quality(encoder, 90);
        const QByteArray exif = exifOf(facts);
        heif_writer writer{1, &appendTo};
        ok = heif_context_encode_image(context, image, encoder, nullptr, &handle).code == heif_error_Ok &&
             heif_context_add_exif_metadata(context, handle, exif.constData(), int(exif.size())).code ==
                 heif_error_Ok &&
             heif_context_write(context, &writer, &out).code == heif_error_Ok;
    }
    if (handle)
        heif_image_handle_release(handle);
    if (image)
        heif_image_release(image);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    // A write that failed midway may have left bytes in out, so they are not returned.
    return ok ? out : QByteArray();
}
