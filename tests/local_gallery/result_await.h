#pragma once

#include "core/error/result.h"

#include <QCoroTask>

#include <optional>

namespace detail {
template <typename T> QCoro::Task<std::optional<Result<T>>> boxed(QCoro::Task<Result<T>> task) {
    co_return std::optional<Result<T>>(co_await std::move(task));
}
} // namespace detail

// QCoro::waitFor needs a default-constructible value, which Result<T> is not.
template <typename T> Result<T> await(QCoro::Task<Result<T>>&& task) {
    return *QCoro::waitFor(detail::boxed<T>(std::move(task)));
}
