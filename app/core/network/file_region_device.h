#pragma once

#include <QFile>
#include <QIODevice>

// A read-only window [offset, offset + length) of a file, read from disk as it is sent: an upload
// body never holds the whole file in memory.
class FileRegionDevice : public QIODevice {
    Q_OBJECT
public:
    // length -1: to the end of the file.
    FileRegionDevice(const QString& path, qint64 offset, qint64 length, QObject* parent = nullptr);

    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_length; }
    bool seek(qint64 pos) override;
    bool atEnd() const override;
    QString errorText() const { return m_error; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile m_file;
    qint64 m_offset;
    qint64 m_length;
    QString m_error;
};
