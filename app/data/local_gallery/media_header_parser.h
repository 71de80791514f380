#pragma once

// Header parsing of photos and videos, free of Qt so that it can be fuzzed on its own.
// Every number read from a file is treated as hostile: offsets and sizes are 64-bit and checked
// against the bytes actually obtained, and every walk is bounded.

#include <cstdint>
#include <optional>

namespace media_header {

// Random-access bytes of one file. readAt answers how many bytes it copied (0 at or past the end,
// fewer than asked near the end); it never fails loudly.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    virtual std::size_t readAt(std::uint64_t offset, std::uint8_t* dest, std::size_t count) = 0;
};

// A wall-clock time as stored in EXIF; day may exceed the month's length (the caller carries it over).
struct CivilTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct Dimensions {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

inline constexpr int kJpegWalkLimit = 2048;
inline constexpr int kBoxWalkLimit = 1024;
// Seconds from 1904-01-01 to 1970-01-01, the epoch of ISO base media times.
inline constexpr std::uint64_t kIsoEpochOffset = 2082844800ULL;

std::optional<CivilTime> imageCaptureTime(ByteSource& source);
std::optional<CivilTime> exifDateTime(const std::uint8_t* payload, std::size_t size);
std::optional<Dimensions> imageDimensions(ByteSource& source);
// Seconds since 1970-01-01 UTC, always above 0.
std::optional<std::uint64_t> videoCreationSeconds(ByteSource& source);
std::int64_t videoDurationSeconds(ByteSource& source);

// A ByteSource over bytes in memory (tests and the fuzz target).
class MemorySource : public ByteSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size) {}
    std::uint64_t size() const override { return m_size; }
    std::size_t readAt(std::uint64_t offset, std::uint8_t* dest, std::size_t count) override;

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

} // namespace media_header
