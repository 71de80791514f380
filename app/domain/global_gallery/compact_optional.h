/*
 * Packs an optional number and an optional text into one word each by giving up the separate
 * presence flag. The number reserves one value of its range to mean absent, while the text uses a
 * null pointer and allocates only when a text is present. Conversions to and from std::optional
 * carry values across the boundary, and the text type also copies and compares through them. The
 * size assertions stop the build if either type grows beyond its word.
 */
#pragma once

#include <QString>

#include <limits>
#include <memory>
#include <optional>

// Optional values of a media record in one word each, read and assigned like the std::optional they
// stand for (a std::optional<qint64> takes two words, a std::optional<QString> four, and a record holds
// several that are mostly absent).

// An optional number. The least qint64 marks absent: no server id or count takes it.
class OptionalNumber {
public:
    constexpr OptionalNumber() = default;
    constexpr OptionalNumber(std::nullopt_t) {}              // NOLINT
    // Passing the least qint64 here yields an absent value, not a present one; every other number,
    // 0 and -1 included, is present.
    constexpr OptionalNumber(qint64 value) : m_value(value) {} // NOLINT
    constexpr explicit OptionalNumber(const std::optional<qint64>& value)
        : m_value(value.value_or(kAbsent)) {}
    OptionalNumber& operator=(std::nullopt_t) {
        m_value = kAbsent;
        return *this;
    }
    OptionalNumber& operator=(qint64 value) {
        m_value = value;
        return *this;
    }
    OptionalNumber& operator=(const std::optional<qint64>& value) {
        m_value = value.value_or(kAbsent);
        return *this;
    }

    constexpr bool has_value() const { return m_value != kAbsent; }
    constexpr explicit operator bool() const { return has_value(); }
    // Unchecked: on an absent number this returns the marker itself, so test has_value() first or
    // use value(), which throws.
    constexpr qint64 operator*() const { return m_value; }
    qint64 value() const { return has_value() ? m_value : throw std::bad_optional_access(); }
    constexpr qint64 value_or(qint64 fallback) const { return has_value() ? m_value : fallback; }
    void reset() { m_value = kAbsent; }
    std::optional<qint64> toOptional() const { return has_value() ? std::optional<qint64>(m_value) : std::nullopt; }
    operator std::optional<qint64>() const { return toOptional(); } // NOLINT

    // Comparing the raw words is enough, because absent has exactly one representation and two
    // absent numbers are therefore equal.
    friend constexpr bool operator==(const OptionalNumber& a, const OptionalNumber& b) {
        return a.m_value == b.m_value;
    }
    friend bool operator==(const OptionalNumber& a, const std::optional<qint64>& b) { return a.toOptional() == b; }
    friend constexpr bool operator==(const OptionalNumber& a, std::nullopt_t) { return !a.has_value(); }
    // The presence test matters for one input: comparing an absent number with the least qint64
    // gives false, although the stored words match.
    friend constexpr bool operator==(const OptionalNumber& a, qint64 b) { return a.has_value() && a.m_value == b; }

private:
    static constexpr qint64 kAbsent = std::numeric_limits<qint64>::min();
    qint64 m_value = kAbsent;
};
static_assert(sizeof(OptionalNumber) == sizeof(qint64));

// An optional text: absent (no storage at all) or a text of its own, which may be empty.
class OptionalText {
public:
    OptionalText() = default;
    OptionalText(std::nullopt_t) {}                                        // NOLINT
    // An empty or null QString still allocates and counts as present; only nullopt or an empty
    // std::optional gives absent.
    OptionalText(const QString& text) : m_text(std::make_unique<QString>(text)) {} // NOLINT
    explicit OptionalText(const std::optional<QString>& text) {
        if (text)
            m_text = std::make_unique<QString>(*text);
    }
    // Copies are deep: each object owns its own QString holder, since a unique_ptr cannot be
    // shared. Moving instead hands the pointer over and leaves the source absent.
    OptionalText(const OptionalText& other) : OptionalText(other.toOptional()) {}
    OptionalText(OptionalText&&) noexcept = default;
    OptionalText& operator=(const OptionalText& other) {
        if (this != &other)
            *this = other.toOptional();
        return *this;
    }
    OptionalText& operator=(OptionalText&&) noexcept = default;
    OptionalText& operator=(std::nullopt_t) {
        m_text.reset();
        return *this;
    }
    OptionalText& operator=(const QString& text) {
        // The new holder is built before the old one is released, so assigning a text that refers
        // to this object's own value works.
        m_text = std::make_unique<QString>(text);
        return *this;
    }
    OptionalText& operator=(const std::optional<QString>& text) {
        m_text = text ? std::make_unique<QString>(*text) : nullptr;
        return *this;
    }

    bool has_value() const { return m_text != nullptr; }
    explicit operator bool() const { return has_value(); }
    // Precondition: a text is present. Absent means a null pointer here, so dereferencing it is
    // undefined behaviour, whereas value() throws.
    const QString& operator*() const { return *m_text; }
    const QString* operator->() const { return m_text.get(); }
    const QString& value() const { return m_text ? *m_text : throw std::bad_optional_access(); }
    QString value_or(const QString& fallback) const { return m_text ? *m_text : fallback; }
    void reset() { m_text.reset(); }
    std::optional<QString> toOptional() const { return m_text ? std::optional<QString>(*m_text) : std::nullopt; }
    operator std::optional<QString>() const { return toOptional(); } // NOLINT

    friend bool operator==(const OptionalText& a, const OptionalText& b) { return a.toOptional() == b.toOptional(); }
    friend bool operator==(const OptionalText& a, const std::optional<QString>& b) { return a.toOptional() == b; }
    friend bool operator==(const OptionalText& a, std::nullopt_t) { return !a.has_value(); }
    // Absent differs from an empty text: an OptionalText without a value is not equal to
    // QString().
    friend bool operator==(const OptionalText& a, const QString& b) { return a.has_value() && *a.m_text == b; }

private:
    std::unique_ptr<QString> m_text;
};
static_assert(sizeof(OptionalText) == sizeof(void*));

// For QCOMPARE.
char* toString(const OptionalNumber& value);
char* toString(const OptionalText& value);
