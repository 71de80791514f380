#pragma once

#include <QByteArray>
#include <QImage>

// HEIC and HEIF pictures through libheif (Qt has no reader for them). The primary image, with the
// file's own rotation and mirroring applied; a null image when the bytes cannot be decoded.
namespace HeifDecoder {
QImage decode(const QByteArray& bytes);
} // namespace HeifDecoder
