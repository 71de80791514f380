#include "domain/global_gallery/media_url.h"

#include <QHash>
#include <QMutex>

namespace {
// The patterns seen so far, one node each. A server whose URLs differ by more than the id (signed
// links, per-file tokens) would make a pattern per record: past the cap such URLs are held as texts.
constexpr qsizetype kMaxPatterns = 256;

struct PatternPool {
    QMutex mutex;
    QHash<QString, QExplicitlySharedDataPointer<MediaUrl::Node>> patterns; // prefix + '\\0' + suffix
};

PatternPool& pool() {
    static PatternPool instance;
    return instance;
}

QExplicitlySharedDataPointer<MediaUrl::Node> textNode(const QString& text) {
    QExplicitlySharedDataPointer<MediaUrl::Node> node(new MediaUrl::Node);
    node->prefix = text;
    node->empty = text.isEmpty();
    return node;
}
} // namespace

MediaUrl::MediaUrl(const QString& text) {
    if (!text.isEmpty())
        m_node = textNode(text);
}

MediaUrl MediaUrl::forRecord(const QString& text, qint64 id) {
    MediaUrl url;
    if (text.isEmpty())
        return url;
    const QString number = QString::number(id);
    const qsizetype at = text.lastIndexOf(number);
    // The id must stand as a number of its own ("/12" in "/123" is not the id 12).
    const qsizetype end = at + number.size();
    if (id < 0 || at < 0 || (at > 0 && text.at(at - 1).isDigit()) || (end < text.size() && text.at(end).isDigit())) {
        url.m_node = textNode(text);
        return url;
    }
    const QString prefix = text.left(at);
    const QString suffix = text.mid(end);
    const QString key = prefix + QChar(0) + suffix;
    PatternPool& shared = pool();
    QMutexLocker lock(&shared.mutex);
    auto it = shared.patterns.find(key);
    if (it == shared.patterns.end()) {
        if (shared.patterns.size() >= kMaxPatterns) {
            lock.unlock();
            url.m_node = textNode(text);
            return url;
        }
        QExplicitlySharedDataPointer<Node> node(new Node);
        node->prefix = prefix;
        node->suffix = suffix;
        node->derived = true;
        it = shared.patterns.insert(key, node);
    }
    url.m_node = it.value();
    url.m_number = id;
    return url;
}

QString MediaUrl::text() const {
    if (!m_node)
        return QString();
    if (!m_node->derived)
        return m_node->prefix;
    return m_node->prefix + QString::number(m_number) + m_node->suffix;
}

char* toString(const MediaUrl& url) {
    return qstrdup(url.text().toUtf8().constData());
}

char* toString(const OptionalMediaUrl& url) {
    return url ? qstrdup((*url).toUtf8().constData()) : qstrdup("(absent)");
}
