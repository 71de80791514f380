#pragma once

#include "core/services/snackbar_service.h"
#include "presentation/media_viewer/media_viewer_bloc.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>

#include <deque>
#include <memory>

// An answer the test hands out when it chooses: the awaiting side resumes on release().

class ReleaseGate : public QObject {
    Q_OBJECT
public:
    void release() {
        released = true;
        emit opened();
    }
    bool released = false;
signals:
    void opened();
};

template <typename T> QCoro::Task<T> heldAnswer(std::shared_ptr<ReleaseGate> gate, std::shared_ptr<std::optional<T>> value) {
    if (!gate->released)
        co_await qCoro(gate.get(), &ReleaseGate::opened);
    co_return T(**value);
}

// One queued call: its argument and the gate that releases its answer.
template <typename Arg, typename T> struct HeldCall {
    Arg arg;
    std::shared_ptr<ReleaseGate> gate = std::make_shared<ReleaseGate>();
    std::shared_ptr<std::optional<T>> answer = std::make_shared<std::optional<T>>();
    void answerWith(T value) {
        *answer = std::move(value);
        gate->release();
    }
};

// Records every call and lets the test answer each one later.
template <typename Arg, typename T> class HeldService {
public:
    QCoro::Task<T> call(Arg arg) {
        auto c = std::make_shared<HeldCall<Arg, T>>();
        c->arg = arg;
        calls.push_back(c);
        return heldAnswer<T>(c->gate, c->answer);
    }
    std::vector<std::shared_ptr<HeldCall<Arg, T>>> calls;
};

class RecordingSnackbar : public ISnackbarService {
public:
    void showSnackbar(const QString& message) override { messages.append(message); }
    QStringList messages;
};
