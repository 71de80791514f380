/*
 * Provides two body sources behind one interface, a file and a generator callback, along with the
 * pattern bytes for generated bodies and the parser for Range headers. Reads name their own
 * offset, so a caller can start anywhere, and the inclusive range from the parser gives it the
 * first offset and the length to read.
 */
#include "standin_body.h"

#include <QFile>

namespace {

class FileSource : public StandinBodySource {
public:
    explicit FileSource(const QString& path)
        : m_file(path) {
        // If opening fails, the source acts as an empty body: size 0 and empty reads.
        m_file.open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return m_file.isOpen() ? m_file.size() : 0; }
    QByteArray read(qint64 offset, qint64 max) override {
        if (!m_file.isOpen() || !m_file.seek(offset))
            return {};
        return m_file.read(max);
    }

private:
    QFile m_file;
};

class GeneratedSource : public StandinBodySource {
public:
    GeneratedSource(qint64 size, std::function<QByteArray(qint64, qint64)> generate)
        : m_size(size)
        , m_generate(std::move(generate)) {}
    qint64 size() const override { return m_size; }
    QByteArray read(qint64 offset, qint64 max) override {
        // Cuts the request at the end: with size 10, offset 8 and max 5, the callback is asked for
        // 2 bytes. At or past the end it is not called.
        const qint64 length = std::min(max, m_size - offset);
        return length > 0 ? m_generate(offset, length) : QByteArray();
    }

private:
    qint64 m_size;
    std::function<QByteArray(qint64, qint64)> m_generate;
};

} // namespace

std::shared_ptr<StandinBodySource> StandinBodySource::file(const QString& path) {
    return std::make_shared<FileSource>(path);
}

std::shared_ptr<StandinBodySource>
StandinBodySource::generated(qint64 size, std::function<QByteArray(qint64, qint64)> generate) {
    return std::make_shared<GeneratedSource>(size, std::move(generate));
}

QByteArray StandinBodySource::patternBytes(quint32 seed, qint64 offset, qint64 length) {
    QByteArray out(length, Qt::Uninitialized);
    char* data = out.data();
    // Eight bytes per step from a hash of the step's index, so any offset can be made alone.
    for (qint64 i = 0; i < length;) {
        // Offset 5 with length 6 takes bytes 5 to 7 of block 0, then bytes 0 to 2 of block 1, just
        // as a read from 0 would give them. The inner loop advances `i`.
        const qint64 at = offset + i;
        quint64 x = quint64(at / 8) * 0x9e3779b97f4a7c15ULL ^ seed;
        x ^= x >> 29;
        x *= 0xbf58476d1ce4e5b9ULL;
        x ^= x >> 32;
        for (qint64 b = at % 8; b < 8 && i < length; ++b, ++i)
            data[i] = char((x >> (b * 8)) & 0xff);
    }
    return out;
}

std::optional<StandinByteRange> standinParseRange(const QByteArray& header, qint64 size,
                                                  bool* unsatisfiable) {
    *unsatisfiable = false;
    const QByteArray value = header.trimmed();
    if (!value.startsWith("bytes=") || value.contains(','))
        return std::nullopt; // absent, another unit, or several ranges: the whole body
    const QByteArray spec = value.mid(6).trimmed();
    const qsizetype dash = spec.indexOf('-');
    if (dash < 0)
        return std::nullopt;
    const QByteArray from = spec.left(dash).trimmed();
    const QByteArray to = spec.mid(dash + 1).trimmed();
    bool ok = true;
    StandinByteRange range;
    if (from.isEmpty()) { // the last N bytes
        const qint64 suffix = to.toLongLong(&ok);
        // "bytes=-0" is a number but selects nothing, hence unsatisfiable; "bytes=-x" is malformed
        // and ignored.
        if (!ok || suffix <= 0) {
            *unsatisfiable = ok;
            return std::nullopt;
        }
        // Of 100 bytes, "-30" gives 70 to 99, and "-500" gives the whole body.
        range.first = std::max<qint64>(0, size - suffix);
        range.last = size - 1;
    } else {
        range.first = from.toLongLong(&ok);
        if (!ok || range.first < 0)
            return std::nullopt;
        range.last = size - 1;
        if (!to.isEmpty()) {
            range.last = to.toLongLong(&ok);
            if (!ok || range.last < range.first)
                return std::nullopt;
            // An end past the body is shortened: "90-200" of 100 bytes gives 90 to 99.
            range.last = std::min(range.last, size - 1);
        }
    }
    // For an empty body, this also catches each well-formed range.
    if (range.first >= size) {
        *unsatisfiable = true;
        return std::nullopt;
    }
    return range;
}
