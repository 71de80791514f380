#include "domain/global_gallery/media_url.h"

#include <QAtomicInt>
#include <QHash>
#include <QMutex>

#include <array>
#include <atomic>

// A text held by URLs that are not derived from their record's id, shared between copies.
struct MediaUrl::HeldText {
    QAtomicInt refs{1};
    QString text;
};

namespace {
// The patterns seen so far, at most 256 (the index is a byte of the word). A server whose URLs differ
// by more than the id (signed links, per-file tokens) would make a pattern per record: past the cap
// such URLs are held as texts. Patterns live as long as the process and are read without a lock.
constexpr qsizetype kMaxPatterns = 256;
// Numbers above this do not fit the word beside the index; their URLs are held as texts.
constexpr qint64 kMaxNumber = (qint64(1) << (64 - 10)) - 1;

struct Pattern {
    QString prefix;
    QString suffix;
};

struct PatternPool {
    QMutex mutex;
    QHash<QString, int> indices; // prefix + '\0' + suffix
    std::array<std::atomic<const Pattern*>, kMaxPatterns> patterns{};
};

PatternPool& pool() {
    static PatternPool instance;
    return instance;
}
} // namespace

MediaUrl::MediaUrl(const QString& text) {
    if (text.isEmpty())
        return;
    auto* held = new HeldText;
    held->text = text;
    m_word = reinterpret_cast<quintptr>(held);
}

MediaUrl::MediaUrl(const MediaUrl& other) : m_word(other.m_word) {
    retain();
}

MediaUrl& MediaUrl::operator=(const MediaUrl& other) {
    if (this != &other) {
        other.retain();
        release();
        m_word = other.m_word;
    }
    return *this;
}

MediaUrl& MediaUrl::operator=(MediaUrl&& other) noexcept {
    if (this != &other) {
        release();
        m_word = other.m_word;
        other.m_word = 0;
    }
    return *this;
}

void MediaUrl::retain() const {
    if (m_word != 0 && (m_word & kTagMask) == 0)
        reinterpret_cast<HeldText*>(m_word)->refs.ref();
}

void MediaUrl::release() {
    if (m_word != 0 && (m_word & kTagMask) == 0) {
        auto* held = reinterpret_cast<HeldText*>(m_word);
        if (!held->refs.deref())
            delete held;
    }
    m_word = 0;
}

MediaUrl MediaUrl::forRecord(const QString& text, qint64 id) {
    if (text.isEmpty())
        return MediaUrl();
    const QString number = QString::number(id);
    const qsizetype at = text.lastIndexOf(number);
    // The id must stand as a number of its own ("/12" in "/123" is not the id 12).
    const qsizetype end = at + number.size();
    if (id < 0 || id > kMaxNumber || at < 0 || (at > 0 && text.at(at - 1).isDigit()) ||
        (end < text.size() && text.at(end).isDigit()))
        return MediaUrl(text);
    const QString prefix = text.left(at);
    const QString suffix = text.mid(end);
    const QString key = prefix + QChar(0) + suffix;
    PatternPool& shared = pool();
    QMutexLocker lock(&shared.mutex);
    auto it = shared.indices.constFind(key);
    if (it == shared.indices.cend()) {
        const qsizetype index = shared.indices.size();
        if (index >= kMaxPatterns) {
            lock.unlock();
            return MediaUrl(text);
        }
        shared.patterns[size_t(index)].store(new Pattern{prefix, suffix}, std::memory_order_release);
        it = shared.indices.insert(key, int(index));
    }
    MediaUrl url;
    url.m_word = (quintptr(id) << kNumberShift) | (quintptr(it.value()) << 2) | kDerivedTag;
    return url;
}

QString MediaUrl::text() const {
    if (m_word == 0 || m_word == kAbsentWord)
        return QString();
    if ((m_word & kTagMask) == 0)
        return reinterpret_cast<const HeldText*>(m_word)->text;
    const size_t index = (m_word >> 2) & ((quintptr(1) << kIndexBits) - 1);
    const Pattern* pattern = pool().patterns[index].load(std::memory_order_acquire);
    return pattern->prefix + QString::number(qint64(m_word >> kNumberShift)) + pattern->suffix;
}

char* toString(const MediaUrl& url) {
    return qstrdup(url.text().toUtf8().constData());
}

char* toString(const OptionalMediaUrl& url) {
    return url ? qstrdup((*url).toUtf8().constData()) : qstrdup("(absent)");
}
