#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>

// Like await(), for tasks that may throw: QCoro::waitFor never returns from a task that ends with an
// exception, so the exception is caught inside a wrapper coroutine and thrown again here.
template <typename T> T awaitOrThrow(QCoro::Task<T>&& task) {
    std::exception_ptr error;
    std::optional<T> value;
    auto wrapper = [](QCoro::Task<T> inner, std::exception_ptr* e, std::optional<T>* v) -> QCoro::Task<void> {
        try {
            v->emplace(co_await std::move(inner));
        } catch (...) {
            *e = std::current_exception();
        }
    };
    QCoro::waitFor(wrapper(std::move(task), &error, &value));
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

inline void awaitOrThrow(QCoro::Task<void>&& task) {
    std::exception_ptr error;
    auto wrapper = [](QCoro::Task<void> inner, std::exception_ptr* e) -> QCoro::Task<void> {
        try {
            co_await std::move(inner);
        } catch (...) {
            *e = std::current_exception();
        }
    };
    QCoro::waitFor(wrapper(std::move(task), &error));
    if (error)
        std::rethrow_exception(error);
}
