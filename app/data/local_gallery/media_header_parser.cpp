/*
 * Reads capture time, pixel size and duration from the headers of image and video files without
 * decoding them. Everything goes through ByteSource::readAt, which may return fewer bytes than
 * asked, so each read is checked before its bytes are used. JPEG files are walked segment by
 * segment and MP4-style files box by box, both with a step limit so that damaged files cannot keep
 * the loop going. Missing or malformed data gives nullopt, or 0 for the duration, rather than an
 * exception.
 */
#include "data/local_gallery/media_header_parser.h"

#include <array>
#include <cstring>
#include <limits>
#include <vector>

namespace media_header {

std::size_t MemorySource::readAt(std::uint64_t offset, std::uint8_t* dest, std::size_t count) {
    // Checking the offset first keeps the subtraction below from wrapping and makes the narrowing
    // cast lossless. Near the end the read is cut short: size 10, offset 8 and count 4 give 2
    // bytes.
    if (count == 0 || offset >= m_size)
        return 0;
    const std::size_t available = m_size - static_cast<std::size_t>(offset);
    const std::size_t n = count < available ? count : available;
    std::memcpy(dest, m_data + offset, n);
    return n;
}

namespace {

// Bytes 12 34 give 0x1234 here and 0x3412 in le16. None of these helpers checks bounds; the caller
// must hold enough bytes.
std::uint16_t be16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[1] << 8) | p[0]);
}
std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint32_t le32(const std::uint8_t* p) {
    return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
}
std::uint32_t le24(const std::uint8_t* p) {
    return (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
}
std::uint64_t be64(const std::uint8_t* p) {
    return (std::uint64_t(be32(p)) << 32) | be32(p + 4);
}

// Sequential reads over a source; the position only grows and saturates instead of wrapping.
class Cursor {
public:
    Cursor(ByteSource& source, std::uint64_t position)
        : m_source(source)
        , m_pos(position) {}

    std::optional<std::uint8_t> byte() {
        std::uint8_t b = 0;
        if (m_source.readAt(m_pos, &b, 1) != 1)
            return std::nullopt;
        ++m_pos;
        return b;
    }
    // True only when all count bytes were obtained.
    bool read(std::uint8_t* dest, std::size_t count) {
        // An empty read succeeds even at the end of the data, as a segment without payload needs.
        if (count == 0)
            return true;
        const std::size_t got = m_source.readAt(m_pos, dest, count);
        // A short read still moves past the bytes it obtained.
        advance(got);
        return got == count;
    }
    void advance(std::uint64_t n) {
        const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
        // Compares against the room left, since m_pos + n itself could wrap and send the walk back
        // to the start.
        m_pos = n > max - m_pos ? max : m_pos + n;
    }

private:
    ByteSource& m_source;
    std::uint64_t m_pos;
};

// C4, C8 and CC lie within the range but are not frame headers, so they hold no picture size.
bool isStartOfFrame(std::uint8_t m) {
    return (m >= 0xC0 && m <= 0xC3) || (m >= 0xC5 && m <= 0xC7) || (m >= 0xC9 && m <= 0xCB) ||
           (m >= 0xCD && m <= 0xCF);
}

// The next marker after an FF, skipping fill bytes. Nothing at the end of the file.
std::optional<std::uint8_t> readMarker(Cursor& cursor) {
    auto marker = cursor.byte();
    while (marker && *marker == 0xFF)
        marker = cursor.byte();
    return marker;
}

bool startsJpeg(ByteSource& source) {
    std::uint8_t head[2];
    return source.readAt(0, head, 2) == 2 && head[0] == 0xFF && head[1] == 0xD8;
}

// Reads directory entries from an Exif payload. Indexes count from the start of the payload, while
// offsets stored in the data count from the TIFF header 6 bytes later, hence the 6 added to them.
// u16 and u32 do not check bounds, so fits must come first. The payload is borrowed and must
// outlive the reader.
class ExifReader {
public:
    ExifReader(const std::uint8_t* p, std::size_t n, bool little)
        : m_p(p)
        , m_n(n)
        , m_little(little) {}

    // Written as a subtraction so that a huge count cannot overflow the sum.
    bool fits(std::uint64_t index, std::uint64_t count) const { return index <= m_n && count <= m_n - index; }
    std::uint16_t u16(std::uint64_t i) const { return m_little ? le16(m_p + i) : be16(m_p + i); }
    std::uint32_t u32(std::uint64_t i) const { return m_little ? le32(m_p + i) : be32(m_p + i); }

    // Payload index of the entry with this tag in the IFD at stored offset o.
    std::optional<std::uint64_t> findTag(std::uint32_t o, std::uint16_t tag) const {
        const std::uint64_t base = 6ULL + o;
        if (!fits(base, 2))
            return std::nullopt;
        const std::uint16_t count = u16(base);
        for (std::uint32_t i = 0; i < count; ++i) {
            // A 2-byte entry count is followed by entries of 12 bytes: tag, type, count, then
            // value or offset. With base 14, entry 1 starts at 28.
            const std::uint64_t entry = base + 2 + 12ULL * i;
            // In a truncated directory, the entries that fit are still searched.
            if (!fits(entry, 12))
                break;
            if (u16(entry) == tag)
                return entry;
        }
        return std::nullopt;
    }

    std::optional<CivilTime> dateOf(std::uint64_t entry) const {
        // Type 2 is text, and "YYYY:MM:DD HH:MM:SS" needs 19 characters. That is more than the 4
        // bytes an entry can hold, so the value field is an offset to the text.
        if (u16(entry + 2) != 2 || u32(entry + 4) < 19)
            return std::nullopt;
        const std::uint64_t at = 6ULL + u32(entry + 8);
        if (!fits(at, 19))
            return std::nullopt;
        const std::uint8_t* t = m_p + at;
        // Positions of the digits; the separators between them are not checked.
        static constexpr int kDigits[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
        for (int i : kDigits)
            if (t[i] < '0' || t[i] > '9')
                return std::nullopt;
        auto num = [t](int from, int len) {
            int v = 0;
            for (int i = from; i < from + len; ++i)
                v = v * 10 + (t[i] - '0');
            return v;
        };
        CivilTime c{num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2)};
        // Rejects blank dates such as all zeros. The day is only compared with 31, whatever the
        // month.
        if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > 31 || c.hour > 23 || c.minute > 59 ||
            c.second > 59 || c.year < 1990 || c.year > 2100)
            return std::nullopt;
        return c;
    }

    std::optional<CivilTime> dateOfTag(std::uint32_t ifd, std::uint16_t tag) const {
        if (auto entry = findTag(ifd, tag))
            return dateOf(*entry);
        return std::nullopt;
    }

private:
    const std::uint8_t* m_p;
    std::size_t m_n;
    bool m_little;
};

} // namespace

std::optional<CivilTime> exifDateTime(const std::uint8_t* p, std::size_t n) {
    // 14 bytes cover the 6-byte prefix and the 8-byte TIFF header, so the fixed reads below stay
    // in bounds.
    if (n < 14 || std::memcmp(p, "Exif\0\0", 6) != 0)
        return std::nullopt;
    bool little;
    if (p[6] == 'I' && p[7] == 'I')
        little = true;
    else if (p[6] == 'M' && p[7] == 'M')
        little = false;
    else
        return std::nullopt;
    const ExifReader exif(p, n, little);
    const std::uint32_t ifd0 = exif.u32(10);
    if (ifd0 == 0)
        return std::nullopt;
    // The Exif directory is preferred: 0x9003 is the original time, 0x9004 the digitized time.
    // Once this pointer exists, 0x0132, the time of last change, is not consulted, even if neither
    // date is found.
    if (auto pointer = exif.findTag(ifd0, 0x8769)) {
        const std::uint32_t exifIfd = exif.u32(*pointer + 8);
        if (auto original = exif.dateOfTag(exifIfd, 0x9003))
            return original;
        return exif.dateOfTag(exifIfd, 0x9004);
    }
    return exif.dateOfTag(ifd0, 0x0132);
}

std::optional<CivilTime> imageCaptureTime(ByteSource& source) {
    if (!startsJpeg(source))
        return std::nullopt;
    Cursor cursor(source, 2);
    std::vector<std::uint8_t> payload;
    // Stray bytes between segments use up steps as well.
    for (int i = 0; i < kJpegWalkLimit; ++i) {
        const auto lead = cursor.byte();
        if (!lead)
            return std::nullopt;
        if (*lead != 0xFF)
            continue;
        const auto marker = readMarker(cursor);
        // Metadata comes before the compressed data, so the walk stops at the end of the image
        // (D9) or the start of a scan (DA).
        if (!marker || *marker == 0xD9 || *marker == 0xDA)
            return std::nullopt;
        std::uint8_t len[2];
        if (!cursor.read(len, 2))
            return std::nullopt;
        const std::uint16_t length = be16(len);
        // The length includes its own 2 bytes, so a smaller value would wrap in the subtractions
        // below. A length of 16 leaves 14 payload bytes.
        if (length < 2)
            return std::nullopt;
        if (*marker == 0xE1) {
            payload.resize(length - 2u);
            if (!cursor.read(payload.data(), payload.size()))
                return std::nullopt;
            // Other data such as XMP also uses E1 segments, so one without an Exif date does not
            // end the search.
            if (auto time = exifDateTime(payload.data(), payload.size()))
                return time;
        } else {
            cursor.advance(length - 2u);
        }
    }
    return std::nullopt;
}

std::optional<Dimensions> imageDimensions(ByteSource& source) {
    std::array<std::uint8_t, 32> h{};
    const std::size_t n = source.readAt(0, h.data(), h.size());
    // 12 bytes are enough for the GIF size and the RIFF/WEBP signature; the other formats check
    // for more below.
    if (n < 12)
        return std::nullopt;
    const std::uint8_t* p = h.data();
    if (p[0] == 0x89 && p[1] == 0x50 && p[2] == 0x4E && p[3] == 0x47) {
        if (n < 24)
            return std::nullopt;
        return Dimensions{be32(p + 16), be32(p + 20)};
    }
    if (p[0] == 'G' && p[1] == 'I' && p[2] == 'F')
        return Dimensions{le16(p + 6), le16(p + 8)};
    if (p[0] == 'B' && p[1] == 'M') {
        if (n < 26)
            return std::nullopt;
        const auto height = static_cast<std::int32_t>(le32(p + 22));
        // A negative height marks a BMP stored top-down. Widening first lets even the lowest
        // 32-bit value be negated without overflow.
        const std::int64_t h64 = height;
        return Dimensions{le32(p + 18), h64 < 0 ? -h64 : h64};
    }
    if (std::memcmp(p, "RIFF", 4) == 0 && std::memcmp(p + 8, "WEBP", 4) == 0) {
        if (n < 30)
            return std::nullopt;
        if (std::memcmp(p + 12, "VP8X", 4) == 0)
            return Dimensions{std::int64_t(le24(p + 24)) + 1, std::int64_t(le24(p + 27)) + 1};
        if (std::memcmp(p + 12, "VP8 ", 4) == 0)
            return Dimensions{le16(p + 26) & 0x3FFF, le16(p + 28) & 0x3FFF};
        return std::nullopt;
    }
    if (p[0] != 0xFF || p[1] != 0xD8)
        return std::nullopt;
    Cursor cursor(source, 2);
    for (int i = 0; i < kJpegWalkLimit; ++i) {
        const auto lead = cursor.byte();
        if (!lead)
            return std::nullopt;
        if (*lead != 0xFF)
            continue;
        const auto marker = readMarker(cursor);
        if (!marker || *marker == 0xD9 || *marker == 0xDA)
            return std::nullopt;
        if (isStartOfFrame(*marker)) {
            std::uint8_t sof[7];
            if (!cursor.read(sof, 7))
                return std::nullopt;
            // The 7 bytes are length (2), precision (1), height (2) and width (2), so height comes
            // before width.
            return Dimensions{be16(sof + 5), be16(sof + 3)};
        }
        std::uint8_t len[2];
        if (!cursor.read(len, 2))
            return std::nullopt;
        const std::uint16_t length = be16(len);
        if (length < 2)
            return std::nullopt;
        cursor.advance(length - 2u);
    }
    return std::nullopt;
}

namespace {

// Absolute file offsets; end is the first byte after the box.
struct Box {
    std::uint64_t payload = 0;
    std::uint64_t end = 0;
};

// Looks only at sibling boxes from start on; to search inside a box, pass its payload and end.
std::optional<Box> findBox(ByteSource& source, const char type[4], std::uint64_t start, std::uint64_t end) {
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    for (int i = 0; i < kBoxWalkLimit; ++i) {
        if (start > max - 8 || start + 8 > end)
            return std::nullopt;
        std::uint8_t header[8];
        if (source.readAt(start, header, 8) != 8)
            return std::nullopt;
        std::uint64_t size = be32(header);
        std::uint64_t payload = start + 8;
        // Size 1 means that the real size follows as 64 bits, which moves the payload to 16 bytes
        // after the start.
        if (size == 1) {
            std::uint8_t large[8];
            if (source.readAt(start + 8, large, 8) != 8)
                return std::nullopt;
            size = be64(large);
            payload = start + 16; // start + 8 <= end <= max, so no wrap here
        }
        // The size includes the header, so at least 8 guarantees that the walk moves forward. Size
        // 0, meaning up to the end of the file, also ends the search here.
        if (size < 8 || size > max - start)
            return std::nullopt;
        if (std::memcmp(header + 4, type, 4) == 0)
            return Box{payload, start + size};
        start += size;
    }
    return std::nullopt;
}

std::optional<Box> findMovieHeader(ByteSource& source) {
    // Media data in front of moov is skipped by its size, without being read.
    const auto moov = findBox(source, "moov", 0, source.size());
    if (!moov)
        return std::nullopt;
    return findBox(source, "mvhd", moov->payload, moov->end);
}

} // namespace

std::optional<std::uint64_t> videoCreationSeconds(ByteSource& source) {
    const auto mvhd = findMovieHeader(source);
    if (!mvhd)
        return std::nullopt;
    Cursor cursor(source, mvhd->payload);
    const auto version = cursor.byte();
    if (!version)
        return std::nullopt;
    std::uint64_t created = 0;
    // After the version byte come 3 flag bytes and the creation time, which takes 8 bytes in
    // version 1 and 4 otherwise.
    if (*version == 1) {
        std::uint8_t b[11];
        if (!cursor.read(b, sizeof b))
            return std::nullopt;
        created = be64(b + 3);
    } else {
        std::uint8_t b[7];
        if (!cursor.read(b, sizeof b))
            return std::nullopt;
        created = be32(b + 3);
    }
    // ISO media times count from 1904. An unset time of 0, like anything up to the offset, gives
    // nothing instead of wrapping in the subtraction.
    if (created <= kIsoEpochOffset)
        return std::nullopt;
    return created - kIsoEpochOffset;
}

// Returns 0 both for an unknown duration and for one below a second.
std::int64_t videoDurationSeconds(ByteSource& source) {
    const auto mvhd = findMovieHeader(source);
    if (!mvhd)
        return 0;
    Cursor cursor(source, mvhd->payload);
    const auto version = cursor.byte();
    if (!version)
        return 0;
    std::uint32_t scale = 0;
    std::uint64_t duration = 0;
    if (*version == 1) {
        std::uint8_t b[31];
        if (!cursor.read(b, sizeof b))
            return 0;
        // Past the 3 flag bytes and two 8-byte times, the time scale sits at 19 and the duration
        // at 23. With 4-byte times they sit at 11 and 15.
        scale = be32(b + 19);
        duration = be64(b + 23);
    } else {
        std::uint8_t b[19];
        if (!cursor.read(b, sizeof b))
            return 0;
        scale = be32(b + 11);
        duration = be32(b + 15);
    }
    if (scale == 0)
        return 0;
    // The scale is in units per second and the division drops the remainder: 15400 at scale 1000
    // gives 15.
    const std::uint64_t seconds = duration / scale;
    const auto cap = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Capped because a 64-bit duration at scale 1 can exceed the signed range.
    return static_cast<std::int64_t>(seconds > cap ? cap : seconds);
}

} // namespace media_header
