#pragma once

// Geo use cases and a save operation whose answers the test gives when it wants: each call waits
// until the test answers it, so answers can arrive late, early or out of order.
#include "domain/geo/geo_usecases.h"
#include "presentation/location_editor/location_editor_bloc.h"

#include <coroutine>
#include <deque>
#include <memory>
#include <optional>

// One call waiting for its answer.
template <typename T> struct PendingAnswer {
    std::optional<Result<T>> answer;
    std::coroutine_handle<> waiting;

    void give(Result<T> value) {
        answer = std::move(value);
        if (waiting)
            std::exchange(waiting, nullptr).resume();
    }
};

template <typename T> QCoro::Task<Result<T>> awaitAnswer(std::shared_ptr<PendingAnswer<T>> pending) {
    struct Awaiter {
        std::shared_ptr<PendingAnswer<T>> pending;
        bool await_ready() const noexcept { return pending->answer.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { pending->waiting = handle; }
        void await_resume() const noexcept {}
    };
    // Named: GCC 12 destroys a temporary inside a co_await expression twice (and with it the
    // shared answer).
    Awaiter awaiter{pending};
    co_await awaiter;
    co_return Result<T>(*pending->answer);
}

// The calls of one operation in the order they came, each with what it was asked.
template <typename Params, typename T> struct ScriptedCalls {
    struct Call {
        Params params;
        std::shared_ptr<PendingAnswer<T>> pending = std::make_shared<PendingAnswer<T>>();
    };
    std::deque<Call> calls;
    // Answers given before the call comes are handed out in order.
    std::deque<Result<T>> ready;

    QCoro::Task<Result<T>> take(Params params) {
        Call call{std::move(params)};
        if (!ready.empty()) {
            call.pending->answer = std::move(ready.front());
            ready.pop_front();
        }
        calls.push_back(call);
        return awaitAnswer<T>(call.pending);
    }
    int count() const { return int(calls.size()); }
    Call& at(int i) { return calls.at(size_t(i)); }
};

struct ScriptedCountries : GetGeoCountriesUsecase {
    ScriptedCountries() : GetGeoCountriesUsecase(nullptr) {}
    ScriptedCalls<GetGeoCountriesParams, QList<GeoCountryEntity>> script;
    QCoro::Task<Result<QList<GeoCountryEntity>>> operator()(GetGeoCountriesParams params) override {
        return script.take(params);
    }
};

struct ScriptedPlaces : GetGeoPlacesUsecase {
    ScriptedPlaces() : GetGeoPlacesUsecase(nullptr) {}
    ScriptedCalls<GetGeoPlacesParams, GeoPlacesResultEntity> script;
    QCoro::Task<Result<GeoPlacesResultEntity>> operator()(GetGeoPlacesParams params) override {
        return script.take(std::move(params));
    }
};

using ScriptedSave = ScriptedCalls<LocationSaveRequest, std::optional<MediaLocationEntity>>;
