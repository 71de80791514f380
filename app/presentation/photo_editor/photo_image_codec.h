#pragma once

#include <QByteArray>
#include <QImage>

// Decoding and encoding of the edited photo. Decoding gives upright pixels (the EXIF orientation
// applied) from JPEG, PNG, GIF (first frame), WebP, HEIC and HEIF; encoding gives a JPEG that keeps
// the source's metadata and colour profile, tagged upright.
namespace PhotoImageCodec {

constexpr int kJpegQuality = 92;
// Qt's reader refuses images above its allocation limit; photos of 100 megapixels and more must open.
constexpr int kAllocationLimitMb = 1024;

// A null image when the bytes are none of the supported types or too large.
QImage decode(const QByteArray& bytes);

// The JPEG of `image`, with the EXIF, IPTC and XMP of `source` (when it has them; a HEIC or HEIF
// source gives its EXIF, XMP and colour profile): orientation 1, the pixel dimensions of `image`, no
// embedded thumbnail. Empty when encoding fails.
QByteArray encode(const QImage& image, const QByteArray& source);

} // namespace PhotoImageCodec
