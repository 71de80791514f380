#pragma once

#include <QString>

// The file type of a media record ("image", "video", or whatever the server names), read like the
// QString it stands for and held in one word: each text is kept once for the whole process, so a
// million records share two texts. Past 64 different texts (a server that makes them up) a record
// holds its own copy.
class MediaFileType {
public:
    MediaFileType() = default;
    MediaFileType(const QString& text); // NOLINT: assigned from texts like the QString it stands for
    MediaFileType(const char* text) : MediaFileType(QString::fromUtf8(text)) {} // NOLINT
    MediaFileType(const MediaFileType& other);
    MediaFileType& operator=(const MediaFileType& other);
    MediaFileType(MediaFileType&& other) noexcept : m_word(other.m_word) { other.m_word = 0; }
    MediaFileType& operator=(MediaFileType&& other) noexcept;
    ~MediaFileType();

    const QString& text() const;
    operator const QString&() const { return text(); } // NOLINT
    const QChar* constData() const { return text().constData(); }
    bool isEmpty() const { return text().isEmpty(); }
    QString toUpper() const { return text().toUpper(); }

    friend bool operator==(const MediaFileType& a, const MediaFileType& b) { return a.text() == b.text(); }
    friend bool operator==(const MediaFileType& a, const QString& b) { return a.text() == b; }
    friend bool operator==(const MediaFileType& a, QLatin1StringView b) { return a.text() == b; }
    friend bool operator==(const MediaFileType& a, const char* b) { return a.text() == QString::fromUtf8(b); }

private:
    // 0: the empty text; otherwise the address of a kept text, with the low bit set for a copy of its own.
    static constexpr quintptr kOwnBit = 1;
    void release();
    quintptr m_word = 0;
};
static_assert(sizeof(MediaFileType) == sizeof(void*));

// For QCOMPARE.
char* toString(const MediaFileType& type);
