#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// What a camera writes into a photo: capture time, maker and model, and where it was taken.
struct StandinExif {
    QDateTime capturedAt; // written as local wall-clock time, as cameras do; invalid: none
    QString make;
    QString model;
    std::optional<double> latitude;
    std::optional<double> longitude;
    int width = 0;
    int height = 0;
};

// The JPEG with an EXIF segment (APP1) right after its start marker; any EXIF it had stays behind it
// and is shadowed. Answers the bytes unchanged when they are not a JPEG.
QByteArray standinJpegWithExif(const QByteArray& jpeg, const StandinExif& exif);
