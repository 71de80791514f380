#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A reply body that is read piece by piece instead of held whole: a file on disk, or bytes made on
// demand. Large bodies are streamed from it with bounded memory, and Range requests cut it.
class StandinBodySource {
public:
    virtual ~StandinBodySource() = default;
    virtual qint64 size() const = 0;
    // Up to `max` bytes from `offset`; fewer only at the end.
    virtual QByteArray read(qint64 offset, qint64 max) = 0;

    static std::shared_ptr<StandinBodySource> file(const QString& path);
    // `size` bytes whose content at an offset is `generate(offset, length)`.
    static std::shared_ptr<StandinBodySource> generated(qint64 size,
                                                        std::function<QByteArray(qint64, qint64)> generate);
    // The deterministic bytes of the generated large originals: byte i is a hash of i and the seed.
    static QByteArray patternBytes(quint32 seed, qint64 offset, qint64 length);
};

// One byte range of "Range: bytes=…" against a body of `size` bytes: first and last byte (inclusive).
struct StandinByteRange {
    qint64 first = 0;
    qint64 last = 0;
    qint64 length() const { return last - first + 1; }
};
// nullopt: no usable range (answer the whole body); `unsatisfiable` set: answer 416.
std::optional<StandinByteRange> standinParseRange(const QByteArray& header, qint64 size, bool* unsatisfiable);
