/*
 * Turns a text into a one-word value and back. The constructor looks the text up in a process-wide
 * table under a mutex and stores the address of the kept text or, once the table is full, of a
 * private copy marked in the low bit. Copying and releasing test that bit to decide whether there
 * is a heap text to clone or delete; reading masks it off.
 */
#include "domain/global_gallery/media_file_type.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>

namespace {
constexpr qsizetype kMaxKeptTypes = 64;

struct KeptTypes {
    QMutex mutex;
    QHash<QString, const QString*> texts; // never freed: they live as long as the process
};

KeptTypes& kept() {
    static KeptTypes instance;
    return instance;
}

const QString& emptyText() {
    static const QString empty;
    return empty;
}

quintptr ownCopy(const QString& text) {
    // A QString's address is aligned, so its low bit is zero and free to carry the mark.
    return reinterpret_cast<quintptr>(new QString(text)) | 1;
}
} // namespace

MediaFileType::MediaFileType(const QString& text) {
    if (text.isEmpty())
        return;
    KeptTypes& shared = kept();
    QMutexLocker lock(&shared.mutex);
    auto it = shared.texts.constFind(text);
    if (it == shared.texts.cend()) {
        if (shared.texts.size() >= kMaxKeptTypes) {
            m_word = ownCopy(text);
            return;
        }
        // The table holds pointers, so when it grows the texts stay put and words already given
        // out remain valid.
        it = shared.texts.insert(text, new QString(text));
    }
    m_word = reinterpret_cast<quintptr>(it.value());
}

MediaFileType::MediaFileType(const MediaFileType& other)
    : m_word((other.m_word & kOwnBit) ? ownCopy(other.text()) : other.m_word) {}

MediaFileType& MediaFileType::operator=(const MediaFileType& other) {
    if (this != &other) {
        MediaFileType copy(other);
        *this = std::move(copy);
    }
    return *this;
}

MediaFileType& MediaFileType::operator=(MediaFileType&& other) noexcept {
    if (this != &other) {
        release();
        m_word = other.m_word;
        other.m_word = 0;
    }
    return *this;
}

MediaFileType::~MediaFileType() {
    release();
}

void MediaFileType::release() {
    if (m_word & kOwnBit)
        delete reinterpret_cast<const QString*>(m_word & ~kOwnBit);
    m_word = 0;
}

const QString& MediaFileType::text() const {
    if (m_word == 0)
        return emptyText();
    return *reinterpret_cast<const QString*>(m_word & ~kOwnBit);
}

char* toString(const MediaFileType& type) {
    return qstrdup(type.text().toUtf8().constData());
}
