#pragma once

#include <QObject>

#include <coroutine>
#include <memory>

// Awaits the next emission of a signal without arguments; the coroutine resumes from the event loop,
// never inside the emitter (which it may then destroy). Unlike qCoro(object, &signal) it survives the
// signal being emitted again before the first emission is delivered: that later delivery finds
// nothing left to resume. The object must outlive the wait.
template <typename T, typename Signal> auto nextEmission(T* object, Signal signal) {
    struct Awaiter {
        T* object;
        Signal signal;
        struct State {
            std::coroutine_handle<> handle;
            QMetaObject::Connection connection;
            bool resumed = false;
        };
        std::shared_ptr<State> state = std::make_shared<State>();

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) {
            state->handle = handle;
            state->connection = QObject::connect(
                object, signal, object,
                [state = state] {
                    if (state->resumed)
                        return;
                    state->resumed = true;
                    QObject::disconnect(state->connection);
                    state->handle.resume();
                },
                Qt::QueuedConnection);
        }
        void await_resume() const noexcept {}
    };
    return Awaiter{object, signal};
}
