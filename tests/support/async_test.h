#pragma once

#include <QCoroTask>
#include <QEventLoop>

#include <optional>

// Runs a task to completion inside a test (a nested event loop is fine in tests, never in the App).
// Works for values that cannot be default-constructed, such as Result<T>.
template <typename T> T await(QCoro::Task<T>&& task) {
    std::optional<T> value;
    std::exception_ptr error;
    QEventLoop loop;
    bool done = false;
    auto runner = [](QCoro::Task<T> t, std::optional<T>& out, std::exception_ptr& err, bool& finished,
                     QEventLoop& l) -> QCoro::Task<void> {
        try {
            out.emplace(co_await std::move(t));
        } catch (...) {
            err = std::current_exception();
        }
        finished = true;
        l.quit();
    };
    auto wrapper = runner(std::move(task), value, error, done, loop);
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

inline void await(QCoro::Task<void>&& task) {
    auto wrapped = [](QCoro::Task<void> t) -> QCoro::Task<bool> {
        co_await std::move(t);
        co_return true;
    };
    (void)await(wrapped(std::move(task)));
}
