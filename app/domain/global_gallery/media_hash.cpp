/*
 * Packs a text of 64 lower-case hex digits into 32 bytes, and stores any other text as a pointer
 * followed by a fixed mark. The constructor tries packing first and falls back to setText; from
 * then on the mark alone tells the two forms apart, so copying, comparing, reading and deleting
 * depend on it. A held text belongs to one object, so copies clone it.
 */
#include "domain/global_gallery/media_hash.h"

#include <cstring>

namespace {
constexpr size_t kMarkAt = sizeof(void*);
constexpr std::array<unsigned char, 32 - kMarkAt> kTextMark = {
    0x51, 0x75, 0x69, 0x6c, 0x6c, 0x61, 0x6e, 0x65, 0x2d, 0x74, 0x65, 0x78,
    0x74, 0x2d, 0x68, 0x61, 0x73, 0x68, 0x2d, 0x6d, 0x61, 0x72, 0x6b, 0x00};

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1; // upper case too: packing it would not give the same text back
}

bool endsInMark(const std::array<unsigned char, 32>& bytes) {
    return std::memcmp(bytes.data() + kMarkAt, kTextMark.data(), kTextMark.size()) == 0;
}
} // namespace

MediaHash::MediaHash() {
    setText(QString());
}

MediaHash::MediaHash(const QString& text) {
    if (text.size() == 64) {
        bool ok = true;
        for (size_t i = 0; i < 32 && ok; ++i) {
            const int high = hexValue(text.at(qsizetype(2 * i)));
            const int low = hexValue(text.at(qsizetype(2 * i + 1)));
            ok = high >= 0 && low >= 0;
            // The digits "af" give (10 << 4) | 15 = 175. After a bad digit the byte is
            // meaningless, but ok is then false and setText overwrites it.
            m_bytes[i] = static_cast<unsigned char>((high << 4) | low);
        }
        if (ok && !endsInMark(m_bytes))
            return;
    }
    setText(text);
}

MediaHash::MediaHash(const MediaHash& other) {
    if (const QString* text = other.heldText())
        setText(*text);
    else
        m_bytes = other.m_bytes;
}

MediaHash& MediaHash::operator=(const MediaHash& other) {
    if (this == &other)
        return *this;
    const QString* text = other.heldText();
    const QString copy = text ? *text : QString();
    delete heldText();
    if (other.isPacked())
        m_bytes = other.m_bytes;
    else
        setText(copy);
    return *this;
}

MediaHash::~MediaHash() {
    delete heldText();
}

// Overwrites the pointer without freeing an earlier text, so assignment deletes that one first.
void MediaHash::setText(const QString& text) {
    const QString* held = text.isEmpty() ? nullptr : new QString(text);
    std::memcpy(m_bytes.data(), &held, sizeof held);
    std::memcpy(m_bytes.data() + kMarkAt, kTextMark.data(), kTextMark.size());
}

const QString* MediaHash::heldText() const {
    if (!endsInMark(m_bytes))
        return nullptr;
    const QString* held = nullptr;
    std::memcpy(&held, m_bytes.data(), sizeof held);
    return held;
}

bool MediaHash::isPacked() const {
    return !endsInMark(m_bytes);
}

bool MediaHash::isEmpty() const {
    return !isPacked() && !heldText();
}

bool operator==(const MediaHash& a, const MediaHash& b) {
    // A text that can be packed is always packed, so different forms mean different texts.
    if (a.isPacked() != b.isPacked())
        return false;
    if (a.isPacked())
        return a.m_bytes == b.m_bytes;
    // Equal texts sit at different addresses in different objects, so the contents are compared,
    // with null read as empty.
    const QString* x = a.heldText();
    const QString* y = b.heldText();
    return (x ? *x : QString()) == (y ? *y : QString());
}

QString MediaHash::text() const {
    if (!isPacked()) {
        const QString* held = heldText();
        return held ? *held : QString();
    }
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    QString out(64, Qt::Uninitialized);
    QChar* data = out.data();
    for (size_t i = 0; i < m_bytes.size(); ++i) {
        // The high half of the byte comes first, undoing the constructor: 175 is written as 'a',
        // then 'f'.
        data[2 * i] = QChar(kDigits[m_bytes[i] >> 4]);
        data[2 * i + 1] = QChar(kDigits[m_bytes[i] & 0xf]);
    }
    return out;
}
