#pragma once

#include <QString>

#include <array>

// The content fingerprint of a server media record. Servers send SHA-256 as 64 lower-case hex digits;
// such a text is held as its 32 bytes inside the record (a text of its own would take some 150 bytes
// of heap per medium). Any other text is kept as given, so the text read back is always the text given.
class MediaHash {
public:
    MediaHash();
    MediaHash(const QString& text); // NOLINT: assigned from texts like the QString it stands for
    MediaHash(const char* text) : MediaHash(QString::fromUtf8(text)) {}
    MediaHash(const MediaHash& other);
    MediaHash& operator=(const MediaHash& other);
    ~MediaHash();

    QString text() const;
    operator QString() const { return text(); } // NOLINT
    bool isEmpty() const;
    bool isPacked() const;

    friend bool operator==(const MediaHash& a, const MediaHash& b);
    friend bool operator==(const MediaHash& a, const QString& b) { return a.text() == b; }
    friend bool operator==(const MediaHash& a, const char* b) { return a.text() == QString::fromUtf8(b); }

private:
    // 32 bytes: a packed fingerprint's bytes; or, for any other text, the address of that text (null:
    // empty) followed by a fixed mark in the other 24 bytes. A fingerprint whose bytes end in the mark
    // is held as a text too, so the two forms never meet.
    const QString* heldText() const;
    void setText(const QString& text);
    alignas(8) std::array<unsigned char, 32> m_bytes;
};
static_assert(sizeof(MediaHash) == 32);
