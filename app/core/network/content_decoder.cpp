/*
 * Decompresses HTTP bodies piece by piece with zlib. forEncoding chooses the format, feed stores
 * encoded bytes, and take inflates them into at most the number of bytes asked for, so the caller
 * bounds each output buffer. They share an offset into the stored input, and the end of the stream
 * or an error stops all further work.
 */
#include "core/network/content_decoder.h"

#include <QList>

#include <zlib.h>

namespace {
// Names are compared in lower case and "identity" is dropped, so "GZIP, identity" counts as gzip
// alone.
QList<QByteArray> codings(const QByteArray& contentEncoding) {
    QList<QByteArray> list;
    for (const QByteArray& part : contentEncoding.split(',')) {
        const QByteArray name = part.trimmed().toLower();
        if (!name.isEmpty() && name != "identity")
            list.append(name);
    }
    return list;
}
} // namespace

bool ContentDecoder::isIdentity(const QByteArray& contentEncoding) {
    return codings(contentEncoding).isEmpty();
}

std::unique_ptr<ContentDecoder> ContentDecoder::forEncoding(const QByteArray& contentEncoding, QString* error) {
    const QList<QByteArray> list = codings(contentEncoding);
    // Stacked codings such as "gzip, deflate" are refused. An empty list gives null too, so
    // isIdentity has to be asked first.
    if (list.size() == 1 && (list.first() == "gzip" || list.first() == "x-gzip"))
        return std::unique_ptr<ContentDecoder>(new ContentDecoder(Kind::gzip));
    if (list.size() == 1 && list.first() == "deflate")
        return std::unique_ptr<ContentDecoder>(new ContentDecoder(Kind::deflate));
    if (error)
        *error = QStringLiteral("The answer's Content-Encoding \"%1\" cannot be decoded")
                     .arg(QString::fromLatin1(contentEncoding));
    return nullptr;
}

ContentDecoder::ContentDecoder(Kind kind)
    : m_kind(kind)
    , m_stream(std::make_unique<z_stream_s>()) {}

ContentDecoder::~ContentDecoder() {
    // inflateEnd is due only after a successful inflateInit2.
    if (m_started)
        inflateEnd(m_stream.get());
}

bool ContentDecoder::start(bool rawDeflate) {
    *m_stream = z_stream_s{};
    // gzip: its header and trailer; deflate: the zlib wrapper HTTP names, or the bare stream some send.
    const int windowBits = m_kind == Kind::gzip ? 15 + 16 : rawDeflate ? -15 : 15;
    if (inflateInit2(m_stream.get(), windowBits) != Z_OK) {
        m_error = QStringLiteral("The decoder could not start");
        return false;
    }
    m_started = true;
    return true;
}

void ContentDecoder::feed(QByteArray encoded) {
    if (m_ended || !m_error.isEmpty() || encoded.isEmpty())
        return;
    if (m_offset >= m_input.size()) {
        m_input = std::move(encoded);
    } else {
        // The unread tail goes in front of the new bytes, keeping the stream in order.
        m_input = m_input.mid(m_offset) + encoded;
    }
    m_offset = 0;
}

bool ContentDecoder::hasInput() const {
    return !m_ended && m_error.isEmpty() && m_offset < m_input.size();
}

QByteArray ContentDecoder::take(qint64 max) {
    if (max <= 0 || !hasInput())
        return {};
    if (!m_started) {
        bool raw = false;
        if (m_kind == Kind::deflate) {
            // With a single byte the format is still open; it stays stored until feed brings the
            // next.
            if (m_input.size() - m_offset < 2)
                return {}; // the wrapper's header decides
            const auto b0 = quint8(m_input.at(m_offset));
            const auto b1 = quint8(m_input.at(m_offset + 1));
            // A zlib header has 8 in its first byte's low four bits and is a multiple of 31 as a
            // 16-bit number: 0x789C = 30876 = 31 × 996. Anything else is read as a bare stream.
            raw = (b0 & 0x0F) != 8 || ((b0 << 8) | b1) % 31 != 0;
        }
        if (!start(raw))
            return {};
    }
    QByteArray out(max, Qt::Uninitialized);
    z_stream_s& s = *m_stream;
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(max);
    while (s.avail_out > 0 && m_offset < m_input.size()) {
        // Set anew each round, because feed may have replaced the buffer since the last call.
        s.next_in = reinterpret_cast<Bytef*>(m_input.data() + m_offset);
        s.avail_in = uInt(m_input.size() - m_offset);
        const int rc = inflate(&s, Z_NO_FLUSH);
        m_offset = m_input.size() - s.avail_in;
        if (rc == Z_STREAM_END) {
            // gzip bodies may hold several members one after the other.
            if (m_kind == Kind::gzip && m_offset < m_input.size()) {
                inflateReset(&s);
                continue;
            }
            m_ended = true;
            break;
        }
        // No progress was possible with the present input, which is not a fault of the stream; the
        // decoder can go on after the next feed.
        if (rc == Z_BUF_ERROR)
            break;
        if (rc != Z_OK) {
            m_error = QStringLiteral("The compressed body is corrupt: %1")
                          .arg(QString::fromLatin1(s.msg ? s.msg : "inflate failed"));
            // Output made during this call is dropped, and the stored error makes later calls
            // return nothing.
            return {};
        }
    }
    // Cuts off the unfilled end: a max of 1000 with 400 left over gives 600 bytes.
    out.resize(max - qint64(s.avail_out));
    return out;
}
