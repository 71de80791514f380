/*
 * Presents part of a file as a random-access device whose position 0 is the region's start. open()
 * fits the region to the file's real size, and seek() and readData() translate between device and
 * file positions.
 */
#include "core/network/file_region_device.h"

FileRegionDevice::FileRegionDevice(const QString& path, qint64 offset, qint64 length, QObject* parent)
    : QIODevice(parent)
    , m_file(path)
    , m_offset(qMax<qint64>(0, offset))
    , m_length(length) {}

bool FileRegionDevice::open(OpenMode mode) {
    if ((mode & QIODevice::WriteOnly) || !m_file.open(QIODevice::ReadOnly)) {
        m_error = m_file.errorString();
        return false;
    }
    const qint64 available = qMax<qint64>(0, m_file.size() - m_offset);
    // For a 100-byte file and offset 80, a length of 50 or -1 becomes 20; an offset past the end
    // gives 0.
    m_length = m_length < 0 ? available : qMin(m_length, available);
    if (!m_file.seek(m_offset)) {
        m_error = m_file.errorString();
        m_file.close();
        return false;
    }
    // Unbuffered keeps QIODevice from reading ahead, so the file's position, from which readData()
    // works out what is left, matches the device's.
    return QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void FileRegionDevice::close() {
    m_file.close();
    QIODevice::close();
}

bool FileRegionDevice::seek(qint64 pos) {
    if (pos < 0 || pos > m_length || !m_file.seek(m_offset + pos))
        return false;
    return QIODevice::seek(pos);
}

bool FileRegionDevice::atEnd() const {
    return pos() >= m_length;
}

qint64 FileRegionDevice::readData(char* data, qint64 maxSize) {
    const qint64 left = m_length - (m_file.pos() - m_offset);
    if (left <= 0)
        return 0;
    return m_file.read(data, qMin(maxSize, left));
}
