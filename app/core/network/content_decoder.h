#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct z_stream_s;

// Decodes the body of a download that the server sent compressed although it was asked for the body
// as stored (Content-Encoding gzip or deflate), a bounded piece at a time: input is queued, output is
// taken in pieces no larger than the caller has room for, so a small body that inflates to a huge one
// never sits in memory whole.
class ContentDecoder {
public:
    // Whether a Content-Encoding leaves the body as it is stored (none, or "identity").
    static bool isIdentity(const QByteArray& contentEncoding);
    // A decoder for the encoding; nothing (with `error` set) for one it cannot decode.
    static std::unique_ptr<ContentDecoder> forEncoding(const QByteArray& contentEncoding, QString* error);
    ~ContentDecoder();

    void feed(QByteArray encoded);
    // Encoded bytes not decoded yet (none once the end was reached or decoding failed).
    bool hasInput() const;
    // Up to `max` decoded bytes; empty when it needs more input, has reached the end, or failed.
    QByteArray take(qint64 max);
    // The encoded stream's own end was reached.
    bool finished() const { return m_ended; }
    QString error() const { return m_error; }

private:
    enum class Kind { gzip, deflate };
    explicit ContentDecoder(Kind kind);
    bool start(bool rawDeflate);

    Kind m_kind;
    std::unique_ptr<z_stream_s> m_stream;
    bool m_started = false;
    bool m_ended = false;
    QByteArray m_input;
    qsizetype m_offset = 0;
    QString m_error;
};
