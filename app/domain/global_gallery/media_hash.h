#pragma once

#include <QString>

#include <array>

// The content fingerprint of a server media record. Servers send SHA-256 as 64 lower-case hex digits;
// such a text is held as its 32 bytes inside the record (a text of its own would take some 150 bytes
// of heap per medium). Any other text is kept as given, so the text read back is always the text given.
class MediaHash {
public:
    MediaHash() = default;
    MediaHash(const QString& text); // NOLINT: assigned from texts like the QString it stands for
    MediaHash(const char* text) : MediaHash(QString::fromUtf8(text)) {}

    QString text() const;
    operator QString() const { return text(); } // NOLINT
    bool isEmpty() const { return !m_packed && m_text.isEmpty(); }
    bool isPacked() const { return m_packed; }

    friend bool operator==(const MediaHash& a, const MediaHash& b) {
        return a.m_packed == b.m_packed && (a.m_packed ? a.m_bytes == b.m_bytes : a.m_text == b.m_text);
    }
    friend bool operator==(const MediaHash& a, const QString& b) { return a.text() == b; }
    friend bool operator==(const MediaHash& a, const char* b) { return a.text() == QString::fromUtf8(b); }

private:
    std::array<unsigned char, 32> m_bytes{};
    QString m_text; // only when the text is not a packed fingerprint
    bool m_packed = false;
};
