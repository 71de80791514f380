// Folder scan speed: 1,000 small JPEG photos with EXIF dates, scanned by the desktop gallery service,
// against `exiftool -fast` reading the same tags from the same folder.

#include "core/services/app_logger.h"
#include "data/local_gallery/desktop_file_gallery_service.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Writes a folder of tiny dated JPEGs, times five scans of it by the gallery service and, where
// exiftool is installed, three runs of that tool. Each file is the same picture with its own
// hand-built EXIF segment spliced in. The medians become files per second, and the exit code also
// checks that the last scan found every file and date.
constexpr int kFiles = 1000;

QByteArray be16(quint16 v) {
    return QByteArray(1, char(v >> 8)) + QByteArray(1, char(v & 0xFF));
}
QByteArray be32(quint32 v) {
    return be16(quint16(v >> 16)) + be16(quint16(v));
}

// An APP1 segment with IFD0 -> Exif IFD -> DateTimeOriginal, big-endian.
QByteArray exifSegment(const QByteArray& date) {
    // Offsets count from the "MM" mark: the header takes 8 bytes and each directory 18 (a count of
    // 2, one entry of 12, a next pointer of 4), hence 26 and 44. The date must be exactly 19
    // characters, as its entry declares 20 with the closing zero.
    QByteArray tiff = QByteArray("MM") + be16(42) + be32(8);
    tiff += be16(1) + be16(0x8769) + be16(4) + be32(1) + be32(26) + be32(0);  // IFD0 at 8, 18 bytes
    tiff += be16(1) + be16(0x9003) + be16(2) + be32(20) + be32(44) + be32(0); // Exif IFD at 26
    tiff += date + QByteArray(1, '\0');                                       // value at 44
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // The segment length includes its own two bytes but not the marker: 6 + 44 + 20 = 70 bytes of
    // payload are written as 72.
    return QByteArray("\xFF\xE1", 2) + be16(quint16(payload.size() + 2)) + payload;
}

QByteArray smallJpeg() {
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}

// Sorts its own copy and needs at least one value; five runs give the third smallest, three the
// second.
double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QByteArray jpeg = smallJpeg();
    for (int i = 0; i < kFiles; ++i) {
        // File 13 gets 2023:02:14 13:13:05. Days stop at 28, so the date exists in every month,
        // and the padding keeps the length fixed.
        const QByteArray date = QStringLiteral("2023:%1:%2 %3:%4:05")
                                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                    .arg(i % 24, 2, 10, QLatin1Char('0'))
                                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                                    .toLatin1();
        QFile f(dir.filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'))));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        // The EXIF segment goes right behind the two-byte start marker, ahead of the picture's
        // other segments.
        f.write(jpeg.left(2) + exifSegment(date) + jpeg.mid(2));
    }

    auto logger = std::make_shared<AppLoggerImpl>();
    DesktopFileGalleryServiceImpl service(logger, nullptr);
    QList<double> scanSeconds;
    qsizetype listed = 0, dated = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        const LocalMediaListing listing = QCoro::waitFor(service.fetchMediaFiles(dir.path()));
        scanSeconds.append(timer.nsecsElapsed() / 1e9);
        listed = listing.files.size();
        dated = std::count_if(listing.files.begin(), listing.files.end(),
                              [](const auto& f) { return f.captureTime.has_value(); });
    }
    const double scanRate = kFiles / median(scanSeconds);
    std::printf("scan: %lld files listed, %lld dated, median %.4f s over 5 runs\n", qlonglong(listed),
                qlonglong(dated), median(scanSeconds));

    // Stays 0 without exiftool, and the result is then printed without a reference or ratio.
    double reference = 0;
    if (!QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty()) {
        QList<double> toolSeconds;
        for (int run = 0; run < 3; ++run) {
            QProcess exiftool;
            QElapsedTimer timer;
            // The tool's own start-up is part of its time.
            timer.start();
            exiftool.start(QStringLiteral("exiftool"), {"-fast", "-q", "-j", "-DateTimeOriginal",
                                                        "-ImageWidth", "-ImageHeight", dir.path()});
            exiftool.waitForFinished(300000);
            toolSeconds.append(timer.nsecsElapsed() / 1e9);
        }
        reference = kFiles / median(toolSeconds);
        std::printf("exiftool -fast: median %.4f s over 3 runs\n", median(toolSeconds));
    }
    if (reference > 0)
        std::printf("RESULT name=scan_speed value=%.0f unit=files/s reference=%.0f ratio=%.2f\n", scanRate,
                    reference, scanRate / reference);
    else
        std::printf("RESULT name=scan_speed value=%.0f unit=files/s\n", scanRate);
    // A fast scan that missed files or dates does not count as a success: it answers 2.
    return listed == kFiles && dated == kFiles ? 0 : 2;
}
