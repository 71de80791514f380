#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

struct HttpFilePart;

// A request body laid out as pieces of memory and regions of files. Files are read block by block
// as the body is sent, so an upload never holds a whole file in memory.
class UploadBody {
public:
    void appendBytes(QByteArray bytes);
    // A window [offset, offset + length) of a file; length -1 runs to the end. False, with the
    // reason in errorString(), when the file cannot be read.
    bool appendFile(const QString& path, qint64 offset, qint64 length);

    qint64 size() const { return m_size; }
    bool atEnd() const { return m_sent >= m_size; }
    // Up to maxSize bytes of what follows. Empty before the end means the file could not be read
    // (or shrank since it was measured); errorString() says which.
    QByteArray read(qint64 maxSize);
    // The same into the caller's buffer; the number of bytes, 0 at the end, -1 on a failure.
    qint64 readInto(char* data, qint64 maxSize);
    // Back to the first byte, for sending the body again on a new connection.
    void rewind();
    QString errorString() const { return m_error; }

private:
    struct Piece {
        QByteArray bytes;
        QString filePath; // empty: the piece is `bytes`
        qint64 offset = 0;
        qint64 length = 0;
    };
    qint64 pieceLength(const Piece& piece) const;

    QList<Piece> m_pieces;
    qint64 m_size = 0;
    qint64 m_sent = 0;
    int m_index = 0;
    qint64 m_inPiece = 0;
    std::unique_ptr<QFile> m_open;
    QString m_error;
};

// A multipart/form-data body: the text fields, then the files, each file streamed from disk when it
// has a path. The boundary must not occur in any part; a long random one is used by callers.
// False, with the reason, when a file cannot be read.
bool appendMultipartForm(UploadBody& body, const QByteArray& boundary,
                         const QList<QPair<QByteArray, QByteArray>>& fields, const QList<HttpFilePart>& files,
                         QString* error);
