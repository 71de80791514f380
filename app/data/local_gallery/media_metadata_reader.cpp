/*
 * Bridges Qt callers and the Qt-free header parser. Each static method wraps the path in a
 * FileSource, passes it to the matching media_header function and converts the plain result to a
 * Qt type. The FileSource lives for one call, so the block cache is never shared between calls and
 * the file closes when the method returns. A file that cannot be opened gives nullopt, or 0 for
 * the duration.
 */
#include "data/local_gallery/media_metadata_reader.h"

#include "core/services/local_wall_time.h"
#include "data/local_gallery/media_header_parser.h"

#include <QFile>

#include <cstring>
#include <vector>

namespace {

// Reads a file through a small block cache, so that the byte-at-a-time JPEG walk costs one system
// call per block rather than one per byte.
class FileSource : public media_header::ByteSource {
public:
    explicit FileSource(const QString& path)
        : m_file(path) {
        // Unbuffered because m_block already does the buffering; a second buffer inside QFile
        // would only copy the bytes twice.
        m_open = m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        if (m_open)
            m_size = static_cast<std::uint64_t>(qMax<qint64>(0, m_file.size()));
    }

    bool isOpen() const { return m_open; }
    std::uint64_t size() const override { return m_size; }

    // Has three paths: a range wholly inside the cached block is copied, a request of up to 4096
    // bytes reloads the block from its own offset, and a larger one goes straight to the file.
    // With bytes 0 to 4095 cached, 4 bytes at 4094 cross the end, so the block is reloaded
    // starting at 4094.
    std::size_t readAt(std::uint64_t offset, std::uint8_t* dest, std::size_t count) override {
        if (!m_open || count == 0 || offset >= m_size)
            return 0;
        // Compares by subtraction, after checking offset >= m_blockStart, so that no 64-bit sum
        // can wrap.
        if (offset >= m_blockStart && offset - m_blockStart < m_block.size() &&
            count <= m_block.size() - (offset - m_blockStart)) {
            std::memcpy(dest, m_block.data() + (offset - m_blockStart), count);
            return count;
        }
        if (count <= kBlock) {
            if (!load(offset))
                return 0;
            const std::size_t n = qMin<std::size_t>(count, m_block.size());
            std::memcpy(dest, m_block.data(), n);
            return n;
        }
        if (!m_file.seek(static_cast<qint64>(offset)))
            return 0;
        const qint64 got = m_file.read(reinterpret_cast<char*>(dest), static_cast<qint64>(count));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }

private:
    static constexpr std::size_t kBlock = 4096;

    bool load(std::uint64_t offset) {
        // Emptied before the seek: if that fails, the block holds nothing and cannot answer a
        // later read with stale bytes.
        m_block.clear();
        m_blockStart = offset;
        if (!m_file.seek(static_cast<qint64>(offset)))
            return false;
        m_block.resize(kBlock);
        const qint64 got = m_file.read(reinterpret_cast<char*>(m_block.data()), kBlock);
        m_block.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return !m_block.empty();
    }

    QFile m_file;
    bool m_open = false;
    std::uint64_t m_size = 0;
    std::uint64_t m_blockStart = 0;
    std::vector<std::uint8_t> m_block;
};

// Beyond this no local year can fall within the accepted range (2101-01-02 UTC).
constexpr std::uint64_t kLatestAcceptedSeconds = 4'133'980'800ULL + 2 * 86'400ULL;

} // namespace

std::optional<QDateTime> MediaMetadataReader::imageCaptureDate(const QString& path) {
    FileSource source(path);
    if (!source.isOpen())
        return std::nullopt;
    const auto c = media_header::imageCaptureTime(source);
    if (!c)
        return std::nullopt;
    // A day past the month's end carries into the next month (31 April is 1 May).
    const QDate date = QDate(c->year, c->month, 1).addDays(c->day - 1);
    return localWallTime(date, QTime(c->hour, c->minute, c->second));
}

std::optional<MediaDimensions> MediaMetadataReader::imageDimensions(const QString& path) {
    FileSource source(path);
    if (!source.isOpen())
        return std::nullopt;
    const auto d = media_header::imageDimensions(source);
    if (!d)
        return std::nullopt;
    return MediaDimensions{d->width, d->height};
}

std::optional<QDateTime> MediaMetadataReader::videoCreationDate(const QString& path) {
    FileSource source(path);
    if (!source.isOpen())
        return std::nullopt;
    const auto seconds = media_header::videoCreationSeconds(source);
    // The upper bound is tested on the unsigned value, before the cast to qint64 could make a huge
    // number negative.
    if (!seconds || *seconds > kLatestAcceptedSeconds)
        return std::nullopt;
    const QDateTime time = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(*seconds), Qt::LocalTime);
    if (!time.isValid() || time.date().year() < 1990 || time.date().year() > 2100)
        return std::nullopt;
    return time;
}

qint64 MediaMetadataReader::videoDurationSeconds(const QString& path) {
    FileSource source(path);
    if (!source.isOpen())
        return 0;
    return media_header::videoDurationSeconds(source);
}
