#pragma once

#include "core/error/result.h"

#include <QCoroTask>
#include <optional>

namespace await_detail {
template <typename T> QCoro::Task<std::optional<Result<T>>> wrap(QCoro::Task<Result<T>> task) {
    co_return std::optional<Result<T>>(co_await std::move(task));
}
} // namespace await_detail

// Runs a task whose value has no default constructor (Result<T>) to completion inside a test.
template <typename T> Result<T> awaitResult(QCoro::Task<Result<T>>&& task) {
    return *QCoro::waitFor(await_detail::wrap<T>(std::move(task)));
}
