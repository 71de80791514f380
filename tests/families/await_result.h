#pragma once

#include "async_test.h"

#include "core/error/result.h"

#include <optional>

// await() for tasks whose value has no default constructor (Result<T>).
template <typename T> Result<T> await(QCoro::Task<Result<T>>&& task) {
    std::optional<Result<T>> out;
    auto run = [](QCoro::Task<Result<T>> inner, std::optional<Result<T>>* target) -> QCoro::Task<void> {
        target->emplace(co_await std::move(inner));
    };
    QCoro::waitFor(run(std::move(task), &out));
    return std::move(*out);
}
