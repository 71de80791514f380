#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// A URL of a server media record, held in one word. Servers build a record's URLs from its id
// ("https://host/gallery/thumb/123"): such a URL is held as the number and the index of a pattern (the
// text before and after it) that all records with URLs of that shape share, and its text is made when
// read. A URL without the id, or one given as a text, is held as that text. Either way the text read
// back is exactly the text given.
class MediaUrl {
public:
    MediaUrl() = default;
    MediaUrl(const QString& text); // NOLINT: assigned from texts like the QString it stands for
    MediaUrl(const char* text) : MediaUrl(QString::fromUtf8(text)) {}
    MediaUrl(const MediaUrl& other);
    MediaUrl& operator=(const MediaUrl& other);
    MediaUrl(MediaUrl&& other) noexcept : m_word(other.m_word) { other.m_word = 0; }
    MediaUrl& operator=(MediaUrl&& other) noexcept;
    ~MediaUrl() { release(); }
    // The URL of the record with that id: shared with the other records when it contains the id.
    static MediaUrl forRecord(const QString& text, qint64 id);

    QString text() const;
    operator QString() const { return text(); } // NOLINT
    bool isEmpty() const { return m_word == 0 || m_word == kAbsentWord; }
    // True when the text is held as a shared pattern and the number (for the benchmarks' and tests'
    // checks of what a record holds).
    bool isDerived() const { return (m_word & kTagMask) == kDerivedTag; }

    friend bool operator==(const MediaUrl& a, const MediaUrl& b) { return a.text() == b.text(); }
    friend bool operator==(const MediaUrl& a, const QString& b) { return a.text() == b; }
    friend bool operator==(const MediaUrl& a, const char* b) { return a.text() == QString::fromUtf8(b); }

private:
    friend class OptionalMediaUrl;
    // The word: 0 the empty text; low bits 00 a held text (its address); 01 a pattern's index and the
    // number above it; 10 absent (for OptionalMediaUrl).
    static constexpr quintptr kTagMask = 3;
    static constexpr quintptr kDerivedTag = 1;
    static constexpr quintptr kAbsentWord = 2;
    static constexpr int kIndexBits = 8;
    static constexpr int kNumberShift = 2 + kIndexBits;
    struct HeldText;

    void release();
    void retain() const;
    quintptr m_word = 0;
};
static_assert(sizeof(MediaUrl) == sizeof(void*));

// An optional media URL (absent is not the empty text), read like std::optional<QString>; one word as
// well: absent is a mark the URL itself never takes.
class OptionalMediaUrl {
public:
    OptionalMediaUrl() { m_url.m_word = MediaUrl::kAbsentWord; }
    OptionalMediaUrl(std::nullopt_t) : OptionalMediaUrl() {} // NOLINT
    OptionalMediaUrl(const QString& text) : m_url(text) {}   // NOLINT
    OptionalMediaUrl(const char* text) : m_url(text) {}      // NOLINT
    OptionalMediaUrl(const MediaUrl& url) : m_url(url) {}    // NOLINT
    OptionalMediaUrl(const std::optional<QString>& text) // NOLINT
        : OptionalMediaUrl() {
        if (text)
            m_url = MediaUrl(*text);
    }
    static OptionalMediaUrl forRecord(const std::optional<QString>& text, qint64 id) {
        return text ? OptionalMediaUrl(MediaUrl::forRecord(*text, id)) : OptionalMediaUrl();
    }

    bool has_value() const { return m_url.m_word != MediaUrl::kAbsentWord; }
    explicit operator bool() const { return has_value(); }
    void reset() { *this = OptionalMediaUrl(); }
    QString operator*() const { return m_url.text(); }
    QString value_or(const QString& fallback) const { return has_value() ? m_url.text() : fallback; }
    std::optional<QString> toOptional() const {
        return has_value() ? std::optional<QString>(m_url.text()) : std::nullopt;
    }
    operator std::optional<QString>() const { return toOptional(); } // NOLINT
    const MediaUrl& url() const { return m_url; }

    // photoUrl->contains(..): the text, held for the length of the expression.
    struct Text {
        QString text;
        const QString* operator->() const { return &text; }
    };
    Text operator->() const { return Text{m_url.text()}; }

    friend bool operator==(const OptionalMediaUrl& a, const OptionalMediaUrl& b) {
        return a.toOptional() == b.toOptional();
    }
    friend bool operator==(const OptionalMediaUrl& a, const std::optional<QString>& b) {
        return a.toOptional() == b;
    }

private:
    MediaUrl m_url;
};

// For QCOMPARE.
char* toString(const MediaUrl& url);
char* toString(const OptionalMediaUrl& url);
