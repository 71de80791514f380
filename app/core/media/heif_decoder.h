#pragma once

#include <QByteArray>
#include <QImage>

// HEIC and HEIF pictures through libheif (Qt has no reader for them, and exiv2 as built here reads no
// metadata from them).
namespace HeifDecoder {

// The primary image, with the file's own rotation and mirroring applied; a null image when the
// bytes cannot be decoded.
QImage decode(const QByteArray& bytes);

// The primary image's metadata; each part empty when absent.
struct Metadata {
    QByteArray exif; // from the TIFF header on (the block's leading offset taken off)
    QByteArray xmp;  // the XMP packet
    QByteArray icc;  // a raw ICC colour profile
};
Metadata metadata(const QByteArray& bytes);

} // namespace HeifDecoder
