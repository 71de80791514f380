#pragma once

#include "core/error/failure.h"

#include <utility>
#include <variant>

// Either a Failure or a value. std::expected cannot be the value of a QCoro::Task with GCC 12,
// so the client uses this small type everywhere instead.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_data(std::in_place_index<1>, std::move(value)) {}
    Result(Failure failure) : m_data(std::in_place_index<0>, std::move(failure)) {}

    bool ok() const { return m_data.index() == 1; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<1>(m_data); }
    T& value() & { return std::get<1>(m_data); }
    T&& value() && { return std::get<1>(std::move(m_data)); }
    const Failure& failure() const { return std::get<0>(m_data); }

    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

private:
    std::variant<Failure, T> m_data;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : m_failure(std::move(failure)) {}

    bool ok() const { return !m_failure.has_value(); }
    explicit operator bool() const { return ok(); }
    const Failure& failure() const { return *m_failure; }

private:
    std::optional<Failure> m_failure;
};

using VoidResult = Result<void>;
