/*
 * Builds an EXIF block from scratch and splices it into a JPEG. Small helpers turn each value into
 * an Entry, `directory` lays a list of entries out as one TIFF directory, and the public function
 * chains the main, EXIF and GPS directories behind a TIFF header. All offsets count from that
 * header, and all numbers in the block are little-endian; only the JPEG segment length around it
 * is big-endian.
 */
#include "standin_exif.h"

#include <QList>

#include <cmath>

namespace {

// One TIFF directory entry before layout: tag, type and its value bytes (little-endian).
struct Entry {
    quint16 tag = 0;
    quint16 type = 0; // 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL
    // Counts values of the type, not bytes: three rationals are count 3 with 24 bytes of value.
    quint32 count = 0;
    QByteArray value;
};

void put16(QByteArray& out, quint16 v) {
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}
void put32(QByteArray& out, quint32 v) {
    put16(out, quint16(v & 0xffff));
    put16(out, quint16(v >> 16));
}

// The closing NUL belongs to the value and is counted, so "N" has count 2.
Entry ascii(quint16 tag, const QString& text) {
    QByteArray bytes = text.toLatin1();
    bytes.append('\0');
    return {tag, 2, quint32(bytes.size()), bytes};
}
// Padded to the four bytes of the value field; the number sits in the first two.
Entry shortValue(quint16 tag, quint16 v) {
    QByteArray bytes;
    put16(bytes, v);
    put16(bytes, 0);
    return {tag, 3, 1, bytes};
}
Entry longValue(quint16 tag, quint32 v) {
    QByteArray bytes;
    put32(bytes, v);
    return {tag, 4, 1, bytes};
}
Entry bytesValue(quint16 tag, const QByteArray& four) {
    return {tag, 1, quint32(four.size()), four};
}
// Degrees, minutes and seconds as three rationals.
Entry degrees(quint16 tag, double value) {
    // The sign is dropped here; the caller keeps it as the N/S or E/W entry. Example: 38.72 gives
    // 38 degrees, 43 minutes and 1200/100 = 12 seconds.
    value = std::fabs(value);
    const quint32 d = quint32(value);
    const double minutesFull = (value - d) * 60.0;
    const quint32 m = quint32(minutesFull);
    const quint32 s100 = quint32(std::lround((minutesFull - m) * 60.0 * 100.0));
    QByteArray bytes;
    for (const auto& [num, den] : {std::pair<quint32, quint32>{d, 1}, {m, 1}, {s100, 100}}) {
        put32(bytes, num);
        put32(bytes, den);
    }
    return {tag, 5, 3, bytes};
}

// Lays out one directory at `offset` (from the TIFF header); values over four bytes follow it.
// `next` is patched in by the caller through the returned position of a tag's value.
QByteArray directory(const QList<Entry>& entries, quint32 offset) {
    QByteArray head;
    QByteArray data;
    put16(head, quint16(entries.size()));
    // Two bytes for the entry count, 12 per entry and 4 for the next-directory pointer. Three
    // entries at offset 8 put the first long value at 8 + 2 + 36 + 4 = 50.
    const quint32 dataStart = offset + 2 + quint32(entries.size()) * 12 + 4;
    for (const Entry& e : entries) {
        put16(head, e.tag);
        put16(head, e.type);
        put32(head, e.count);
        if (e.value.size() <= 4) {
            head.append(e.value.leftJustified(4, '\0', true));
        } else {
            put32(head, dataStart + quint32(data.size()));
            data.append(e.value);
            // TIFF wants values at even offsets. The padding also leaves the directory with an
            // even size, so the one appended after it starts evenly too.
            if (data.size() % 2)
                data.append('\0');
        }
    }
    put32(head, 0); // no next directory
    return head + data;
}

} // namespace

QByteArray standinJpegWithExif(const QByteArray& jpeg, const StandinExif& exif) {
    if (jpeg.size() < 4 || quint8(jpeg.at(0)) != 0xff || quint8(jpeg.at(1)) != 0xd8)
        return jpeg;
    const QString stamp = exif.capturedAt.isValid()
                              ? exif.capturedAt.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"))
                              : QString();
    // Tests presence, not value, so 0.0 is a valid coordinate; one coordinate alone writes no GPS
    // directory.
    const bool gps = exif.latitude && exif.longitude;

    // Sizes decide offsets, so lay out in two passes: first with placeholder pointers to learn sizes.
    const auto build = [&](quint32 exifOffset, quint32 gpsOffset) {
        // TIFF requires ascending tags within a directory and `directory` doesn't sort, so a new
        // entry has to be appended at its place in tag order.
        QList<Entry> ifd0;
        if (!exif.make.isEmpty())
            ifd0.append(ascii(0x010f, exif.make));
        if (!exif.model.isEmpty())
            ifd0.append(ascii(0x0110, exif.model));
        ifd0.append(shortValue(0x0112, 1)); // orientation: as stored
        if (!stamp.isEmpty())
            ifd0.append(ascii(0x0132, stamp));
        ifd0.append(longValue(0x8769, exifOffset));
        if (gps)
            ifd0.append(longValue(0x8825, gpsOffset));

        QList<Entry> sub;
        if (!stamp.isEmpty()) {
            sub.append(ascii(0x9003, stamp)); // DateTimeOriginal
            sub.append(ascii(0x9004, stamp)); // DateTimeDigitized
        }
        if (exif.width > 0)
            sub.append(longValue(0xa002, quint32(exif.width)));
        if (exif.height > 0)
            sub.append(longValue(0xa003, quint32(exif.height)));

        QList<Entry> gpsDir;
        if (gps) {
            gpsDir.append(bytesValue(0x0000, QByteArray("\x02\x03\x00\x00", 4)));
            gpsDir.append(ascii(0x0001, *exif.latitude < 0 ? QStringLiteral("S") : QStringLiteral("N")));
            gpsDir.append(degrees(0x0002, *exif.latitude));
            gpsDir.append(ascii(0x0003, *exif.longitude < 0 ? QStringLiteral("W") : QStringLiteral("E")));
            gpsDir.append(degrees(0x0004, *exif.longitude));
        }
        // The explicit size keeps the trailing NUL. With the offset that follows the header is 8
        // bytes, which is why the first directory sits at 8.
        QByteArray tiff("II*\0", 4);
        put32(tiff, 8);
        tiff += directory(ifd0, 8);
        const quint32 subAt = quint32(tiff.size());
        tiff += directory(sub, subAt);
        const quint32 gpsAt = quint32(tiff.size());
        if (gps)
            tiff += directory(gpsDir, gpsAt);
        return std::make_tuple(tiff, subAt, gpsAt);
    };
    // The pointers are stored inside their entries, so real offsets in the second pass leave every
    // size as the first pass measured it. Without GPS, gpsAt is merely the end of the block and no
    // entry uses it.
    const auto [draft, subAt, gpsAt] = build(0, 0);
    const QByteArray tiff = std::get<0>(build(subAt, gpsAt));

    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    // The length counts its own two bytes but not the marker: a payload of 200 bytes writes 202.
    // It has 16 bits, so the payload must stay within 65533 bytes.
    const int length = int(payload.size()) + 2;
    segment.append(char((length >> 8) & 0xff));
    segment.append(char(length & 0xff));
    segment += payload;
    return jpeg.left(2) + segment + jpeg.mid(2);
}
