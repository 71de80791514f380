#pragma once

#include <QCoroTask>

// Runs a task to completion inside a test (a nested event loop is fine in tests, never in the App).
template <typename T> T await(QCoro::Task<T>&& task) { return QCoro::waitFor(std::move(task)); }
inline void await(QCoro::Task<void>&& task) { QCoro::waitFor(std::move(task)); }
