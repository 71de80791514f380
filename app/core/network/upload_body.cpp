/*
 * Builds a request body from memory and file regions and hands it out in order, then lays out
 * multipart forms on top of it. Appending only measures and records pieces; file contents are read
 * when readInto reaches them, with at most one file open at a time. The position is the piece
 * index plus the offset inside that piece, while a separate count of sent bytes decides when the
 * body is at its end.
 */
#include "core/network/upload_body.h"

#include "core/network/http_types.h"

#include <QFileInfo>

#include <cstring>

void UploadBody::appendBytes(QByteArray bytes) {
    if (bytes.isEmpty())
        return;
    // Counted before the move on the next line, which leaves bytes without its content.
    m_size += bytes.size();
    m_pieces.append(Piece{std::move(bytes), {}, 0, 0});
}

// Opens the file only to check and measure it; readInto opens it again when its turn comes. The
// window is cut to what exists: for a 100-byte file, offset 90 with length 50 records 10 bytes,
// and offset 120 records nothing but still succeeds.
bool UploadBody::appendFile(const QString& path, qint64 offset, qint64 length) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Cannot read the file to upload");
        return false;
    }
    offset = qMax<qint64>(0, offset);
    const qint64 available = qMax<qint64>(0, file.size() - offset);
    length = length < 0 ? available : qMin(length, available);
    if (length > 0) {
        m_pieces.append(Piece{{}, path, offset, length});
        m_size += length;
    }
    return true;
}

qint64 UploadBody::pieceLength(const Piece& piece) const {
    return piece.filePath.isEmpty() ? piece.bytes.size() : piece.length;
}

QByteArray UploadBody::read(qint64 maxSize) {
    QByteArray out(qMax<qint64>(0, qMin(maxSize, m_size - m_sent)), Qt::Uninitialized);
    const qint64 got = readInto(out.data(), out.size());
    if (got <= 0)
        return {};
    // readInto stops at the end of a piece, so the block can be shorter than the space set aside
    // for it.
    out.truncate(got);
    return out;
}

// One call never crosses from one piece into the next: with 4 bytes left in a piece, a request for
// 10 answers 4. Callers must go on until 0 or -1 and not take a short count for the end.
qint64 UploadBody::readInto(char* data, qint64 maxSize) {
    // Steps past used-up pieces and closes their file, so that the next file piece opens its own.
    while (m_index < m_pieces.size() && m_inPiece >= pieceLength(m_pieces.at(m_index))) {
        ++m_index;
        m_inPiece = 0;
        m_open.reset();
    }
    if (m_index >= m_pieces.size() || maxSize <= 0)
        return 0;
    const Piece& piece = m_pieces.at(m_index);
    const qint64 want = qMin(maxSize, pieceLength(piece) - m_inPiece);
    qint64 got = 0;
    if (piece.filePath.isEmpty()) {
        std::memcpy(data, piece.bytes.constData() + m_inPiece, size_t(want));
        got = want;
    } else {
        if (!m_open) {
            m_open = std::make_unique<QFile>(piece.filePath);
            // The position inside the piece is added because the file may have to be opened again
            // partway through, after an earlier failure.
            if (!m_open->open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !m_open->seek(piece.offset + m_inPiece)) {
                m_error = QStringLiteral("Cannot read the file to upload");
                m_open.reset();
                return -1;
            }
        }
        got = m_open->read(data, want);
        // want is above zero here, so reading nothing means the file is now shorter than when it
        // was appended.
        if (got <= 0) {
            m_error = QStringLiteral("The file to upload changed while it was sent");
            return -1;
        }
    }
    m_inPiece += got;
    m_sent += got;
    return got;
}

void UploadBody::rewind() {
    m_sent = 0;
    m_index = 0;
    m_inPiece = 0;
    m_open.reset();
    m_error.clear();
}

namespace {
QByteArray quoted(const QString& text) {
    QByteArray out = text.toUtf8();
    // Backslashes are doubled first; done later, the ones put before quotes would be doubled too.
    // Line breaks become blanks because they would end the header line: a"b is written a\"b.
    out.replace('\\', "\\\\").replace('"', "\\\"").replace('\r', ' ').replace('\n', ' ');
    return '"' + out + '"';
}
} // namespace

bool appendMultipartForm(UploadBody& body, const QByteArray& boundary,
                         const QList<QPair<QByteArray, QByteArray>>& fields, const QList<HttpFilePart>& files,
                         QString* error) {
    const QByteArray opening = "--" + boundary + "\r\n";
    for (const auto& field : fields) {
        body.appendBytes(opening + "Content-Disposition: form-data; name=" +
                         quoted(QString::fromUtf8(field.first)) + "\r\n\r\n" + field.second + "\r\n");
    }
    for (const HttpFilePart& file : files) {
        QString fileName = file.fileName;
        if (fileName.isEmpty() && !file.filePath.isEmpty())
            fileName = QFileInfo(file.filePath).fileName();
        const QByteArray type =
            file.contentType.isEmpty() ? QByteArrayLiteral("application/octet-stream") : file.contentType;
        body.appendBytes(opening + "Content-Disposition: form-data; name=" +
                         quoted(QString::fromUtf8(file.fieldName)) + "; filename=" + quoted(fileName) +
                         "\r\nContent-Type: " + type + "\r\n\r\n");
        if (file.filePath.isEmpty()) {
            body.appendBytes(file.bytes);
        } else if (!body.appendFile(file.filePath, 0, -1)) {
            if (error)
                *error = body.errorString();
            return false;
        }
        body.appendBytes(QByteArrayLiteral("\r\n"));
    }
    body.appendBytes("--" + boundary + "--\r\n");
    return true;
}
