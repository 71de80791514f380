#include "domain/global_gallery/media_hash.h"

namespace {
int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1; // upper case too: packing it would not give the same text back
}
} // namespace

MediaHash::MediaHash(const QString& text) {
    if (text.size() == 64) {
        bool ok = true;
        for (int i = 0; i < 32 && ok; ++i) {
            const int high = hexValue(text.at(2 * i));
            const int low = hexValue(text.at(2 * i + 1));
            ok = high >= 0 && low >= 0;
            m_bytes[size_t(i)] = static_cast<unsigned char>((high << 4) | low);
        }
        if (ok) {
            m_packed = true;
            return;
        }
        m_bytes = {};
    }
    m_text = text;
}

QString MediaHash::text() const {
    if (!m_packed)
        return m_text;
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    QString out(64, Qt::Uninitialized);
    QChar* data = out.data();
    for (size_t i = 0; i < m_bytes.size(); ++i) {
        data[2 * i] = QChar(kDigits[m_bytes[i] >> 4]);
        data[2 * i + 1] = QChar(kDigits[m_bytes[i] & 0xf]);
    }
    return out;
}
