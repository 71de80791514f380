#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A HEIC photo made in the test with libheif's own encoder, carrying an EXIF block with a date, a
// camera and a place, as a phone writes it.
struct HeicFacts {
    QString dateTimeOriginal = QStringLiteral("2021:07:14 10:20:30");
    QString make = QStringLiteral("Quillcam");
    QString model = QStringLiteral("QC-1");
    double latitude = 48.8584;  // north
    double longitude = 2.2945;  // east
};

// Empty when this machine's libheif has no HEVC encoder.
QByteArray heicWithExif(const QImage& image, const HeicFacts& facts = {});
