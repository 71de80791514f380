/*
 * Composes small JPEG, PNG, GIF, BMP, WebP and MP4 byte strings in which the caller picks the
 * size, dates or duration. The builders nest: tiff() is wrapped by exifJpeg() through segment()
 * and jpeg(), and the result of mvhd0() or mvhd1() is handed to mp4(), which uses box(). Pixel
 * data is missing or filler, so the results suit a header reader and not an image decoder.
 * SparseSource serves such pieces at far offsets without holding a large file, and writeFile()
 * puts them on disk.
 */
#pragma once

// Photo and video headers built in code, byte by byte, for the metadata reader's tests.

#include "data/local_gallery/media_header_parser.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>
#include <optional>

namespace fixtures {

inline QByteArray bytes(std::initializer_list<char> list) {
    return QByteArray(list.begin(), qsizetype(list.size()));
}

inline QByteArray be16(quint16 v) {
    return bytes({char(v >> 8), char(v & 0xFF)});
}
inline QByteArray le16(quint16 v) {
    return bytes({char(v & 0xFF), char(v >> 8)});
}
inline QByteArray be32(quint32 v) {
    return be16(quint16(v >> 16)) + be16(quint16(v));
}
inline QByteArray le32(quint32 v) {
    return le16(quint16(v)) + le16(quint16(v >> 16));
}
inline QByteArray be64(quint64 v) {
    return be32(quint32(v >> 32)) + be32(quint32(v));
}
inline QByteArray le24(quint32 v) {
    return bytes({char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF)});
}

// An unset date gets no entry at all, whereas an empty one would be written as a lone NUL.
struct ExifDates {
    std::optional<QByteArray> original;  // 0x9003, in the Exif IFD
    std::optional<QByteArray> digitized; // 0x9004, in the Exif IFD
    std::optional<QByteArray> dateTime;  // 0x0132, in IFD0
    bool exifPointer = true;             // IFD0 points to an Exif IFD
};

// A TIFF block ("II" or "MM") with IFD0 and, when asked, an Exif IFD; dates are 20-byte ASCII values.
inline QByteArray tiff(bool little, const ExifDates& d) {
    auto u16 = [little](quint16 v) { return little ? le16(v) : be16(v); };
    auto u32 = [little](quint32 v) { return little ? le32(v) : be32(v); };
    struct Entry {
        quint16 tag;
        quint16 type;
        quint32 count;
        quint32 value; // offset or value
    };
    QList<std::pair<quint16, QByteArray>> ifd0Dates, exifDates;
    if (d.dateTime)
        ifd0Dates.append({0x0132, *d.dateTime});
    if (d.original)
        exifDates.append({0x9003, *d.original});
    if (d.digitized)
        exifDates.append({0x9004, *d.digitized});
    // n0 and n1 must equal the number of entries later put into e0 and e1, because the offsets
    // below are computed from them before anything is written.
    const int n0 = int(ifd0Dates.size()) + (d.exifPointer ? 1 : 0) + 1; // plus an orientation entry
    const int n1 = int(exifDates.size());
    const quint32 ifd0At = 8;
    // An IFD is a 2-byte count, 12 bytes per entry and a 4-byte link. With just `original` set, n0
    // is 2 and n1 is 1, so exifAt = 8 + 2 + 24 + 4 = 38 and dataAt = 38 + 2 + 12 + 4 = 56.
    const quint32 exifAt = ifd0At + 2 + 12 * n0 + 4;
    quint32 dataAt = exifAt + (d.exifPointer ? 2 + 12 * n1 + 4 : 0);
    QByteArray data;
    // The offset is taken before the text is appended, so strings lie one after another: a
    // 19-character date plus its NUL takes 20 bytes, and a second one would start at 76 in the
    // example above. Offsets count from the start of the TIFF block.
    auto dateEntry = [&](quint16 tag, const QByteArray& text) {
        QByteArray value = text;
        value.append('\0');
        const quint32 at = dataAt + quint32(data.size());
        data.append(value);
        return Entry{tag, 2, quint32(value.size()), at};
    };
    QList<Entry> e0{{0x0112, 3, 1, 1}};
    for (const auto& [tag, text] : ifd0Dates)
        e0.append(dateEntry(tag, text));
    if (d.exifPointer)
        e0.append({0x8769, 4, 1, exifAt});
    QList<Entry> e1;
    for (const auto& [tag, text] : exifDates)
        e1.append(dateEntry(tag, text));
    auto ifd = [&](const QList<Entry>& entries) {
        QByteArray out = u16(quint16(entries.size()));
        for (const auto& e : entries) {
            out += u16(e.tag) + u16(e.type) + u32(e.count);
            // A 16-bit value sits in the first two bytes of the 4-byte field in both byte orders.
            // Writing it with u32 would put it in the last two for "MM".
            if (e.type == 3)
                out += u16(quint16(e.value)) + u16(0);
            else
                out += u32(e.value);
        }
        // A zero link says that no further IFD follows in this chain.
        return out + u32(0);
    };
    QByteArray out = QByteArray(little ? "II" : "MM") + u16(42) + u32(ifd0At);
    out += ifd(e0);
    if (d.exifPointer)
        out += ifd(e1);
    return out + data;
}

// The length covers its own two bytes but not the marker. Payloads over 65533 bytes would wrap the
// 16-bit field.
inline QByteArray segment(quint8 marker, const QByteArray& payload) {
    return bytes({char(0xFF), char(marker)}) + be16(quint16(payload.size() + 2)) + payload;
}

// The frame header stores height before width, the reverse of the parameter order.
inline QByteArray sof(int width, int height) {
    QByteArray p =
        QByteArray(1, char(8)) + be16(quint16(height)) + be16(quint16(width)) + QByteArray(1, char(3));
    for (int c = 1; c <= 3; ++c)
        p += bytes({char(c), char(0x11), char(0)});
    return segment(0xC0, p);
}

// The scan filler 0x55 contains no 0xFF, so nothing in it looks like a marker before the closing
// FF D9.
inline QByteArray jpeg(const QByteArray& segments) {
    return bytes({char(0xFF), char(0xD8)}) + segments + segment(0xDA, QByteArray(10, '\0')) +
           QByteArray(16, char(0x55)) + bytes({char(0xFF), char(0xD9)});
}

// The explicit length 6 keeps the two NULs after "Exif". The 0xDB segment stands between the dates
// and the size, so a reader has to step over it to reach the frame header.
inline QByteArray exifJpeg(bool little, const ExifDates& dates, int width = 640, int height = 480) {
    return jpeg(segment(0xE1, QByteArray("Exif\0\0", 6) + tiff(little, dates)) +
                segment(0xDB, QByteArray(65, '\1')) + sof(width, height));
}

// The CRC is left at zero and no image data follows; the result is 33 bytes long.
inline QByteArray png(quint32 w, quint32 h) {
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
           QByteArray("\x08\x02\0\0\0", 5) + be32(0);
}
inline QByteArray gif(quint16 w, quint16 h) {
    return QByteArray("GIF89a") + le16(w) + le16(h) + QByteArray(5, '\0');
}
// The 24 trailing zeros complete the 40-byte info header, 16 bytes of which are written before
// them. A negative height keeps its two's complement bits through the cast.
inline QByteArray bmp(qint32 w, qint32 h) {
    return QByteArray("BM") + le32(70) + le32(0) + le32(54) + le32(40) + le32(quint32(w)) + le32(quint32(h)) +
           le16(1) + le16(24) + QByteArray(24, '\0');
}
// Each dimension takes the low 14 bits and the scale the top two: 640 with scaleBits 1 is stored
// as 640 + 16384 = 17024. A reader must mask the scale off to get 640 back.
inline QByteArray webpVp8(quint16 w, quint16 h, quint8 scaleBits = 0) {
    const QByteArray frame = QByteArray("\x10\x02\x00\x9d\x01\x2a", 6) +
                             le16(quint16(w | (scaleBits << 14))) + le16(quint16(h | (scaleBits << 14))) +
                             QByteArray(8, '\0');
    return QByteArray("RIFF") + le32(quint32(4 + 8 + frame.size())) + "WEBP" + "VP8 " +
           le32(quint32(frame.size())) + frame;
}
// Sizes are stored minus one in 24 bits, so w and h must be at least 1.
inline QByteArray webpVp8x(quint32 w, quint32 h) {
    const QByteArray chunk = QByteArray(4, '\0') + le24(w - 1) + le24(h - 1);
    return QByteArray("RIFF") + le32(quint32(4 + 8 + chunk.size())) + "WEBP" + "VP8X" + le32(10) + chunk;
}
// Width minus one fills the low 14 bits and height minus one the next 14: 640 x 480 gives 639 +
// 479 * 16384 = 7848575.
inline QByteArray webpVp8l(quint32 w, quint32 h) {
    const quint32 bits = (w - 1) | ((h - 1) << 14);
    const QByteArray chunk = QByteArray(1, char(0x2F)) + le32(bits) + QByteArray(8, '\0');
    return QByteArray("RIFF") + le32(quint32(4 + 8 + chunk.size())) + "WEBP" + "VP8L" +
           le32(quint32(chunk.size())) + chunk;
}

// The size includes the 8-byte box header, and `type` must have four characters.
inline QByteArray box(const char* type, const QByteArray& payload) {
    return be32(quint32(8 + payload.size())) + QByteArray(type, 4) + payload;
}
inline QByteArray mvhd0(quint32 created, quint32 scale, quint32 duration) {
    return box("mvhd", QByteArray(4, '\0') + be32(created) + be32(created) + be32(scale) + be32(duration) +
                           QByteArray(80, '\0'));
}
// The leading 1 is the version that widens the times and the duration to 64 bits; the scale stays
// at 32.
inline QByteArray mvhd1(quint64 created, quint32 scale, quint64 duration) {
    return box("mvhd", QByteArray(1, '\1') + QByteArray(3, '\0') + be64(created) + be64(created) +
                           be32(scale) + be64(duration) + QByteArray(80, '\0'));
}
inline QByteArray ftyp() {
    return box("ftyp", QByteArray("isom") + be32(512) + "isomiso2mp41");
}
// The free and udta boxes come before what a reader wants, so it must skip siblings both at the
// top level and inside moov.
inline QByteArray mp4(const QByteArray& mvhd) {
    return ftyp() + box("free", QByteArray(8, '\0')) +
           box("moov", box("udta", QByteArray(4, '\0')) + mvhd + box("trak", {}));
}

// Bytes placed at chosen offsets of an otherwise zero-filled, possibly huge, file.
class SparseSource : public media_header::ByteSource {
public:
    std::map<std::uint64_t, QByteArray> pieces;
    std::uint64_t length = 0;

    std::uint64_t size() const override { return length; }
    // Zero-fills the range, then copies in the overlap with each piece. For 8 bytes placed at 100,
    // a read of 16 at 96 gets them at dest + 4. A read across the end returns the shorter count,
    // and one starting at or past it returns 0.
    std::size_t readAt(std::uint64_t offset, std::uint8_t* dest, std::size_t count) override {
        if (offset >= length)
            return 0;
        const std::size_t n = std::size_t(std::min<std::uint64_t>(count, length - offset));
        std::memset(dest, 0, n);
        for (const auto& [at, bytes] : pieces) {
            const std::uint64_t end = at + std::uint64_t(bytes.size());
            const std::uint64_t from = std::max(at, offset), to = std::min(end, offset + n);
            if (from < to)
                std::memcpy(dest + (from - offset), bytes.constData() + (from - at), std::size_t(to - from));
        }
        return n;
    }
};

// An existing file is truncated. A failed open or a short write gives false.
inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace fixtures
