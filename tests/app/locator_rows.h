#pragma once

#include "core/di/service_locator.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <any>
#include <functional>

// The rows the repository, use-case and state-holder modules must hold, for the walk over the
// filled locator in tst_root_view.
using Lifetime = ServiceLocator::Lifetime;

// The module a row belongs to and how long its instance lives.
struct RowKind {
    Lifetime lifetime;
    const char* module;
};
inline constexpr RowKind repository{Lifetime::lazySingleton, "RepositoriesModule"};
inline constexpr RowKind useCase{Lifetime::factory, "UseCasesModule"};
inline constexpr RowKind sharedUseCaseHolder{Lifetime::lazySingleton, "UseCasesModule"};
inline constexpr RowKind processHolder{Lifetime::lazySingleton, "BlocModule"};
inline constexpr RowKind holder{Lifetime::factory, "BlocModule"};
inline constexpr RowKind holderWithArguments{Lifetime::factoryWithArguments, "BlocModule"};
inline constexpr RowKind sharedService{Lifetime::lazySingleton, "BlocModule"};

// What a factory with arguments is asked with (of the exact type its recipe reads), and the
// properties the holder made from it shows for that argument.
struct Sample {
    std::any argument;
    QVariantMap reported;
    std::function<bool(const void*)> shows = {}; // for a holder that has no property for its argument
};
template <typename Args> Sample sample(Args argument, QVariantMap reported) {
    return {std::any(std::move(argument)), std::move(reported)};
}
// A sample checked through the holder's own reader: sampleShownBy<FooBloc>(FooArgs{5},
// [](const FooBloc& bloc) { return bloc.fooId() == 5; }).
template <typename T, typename Args> Sample sampleShownBy(Args argument, std::function<bool(const T&)> shows) {
    return {std::any(std::move(argument)), {},
            [shows](const void* made) { return shows(*static_cast<const T*>(made)); }};
}

struct LocatorRow {
    const char* type; // as the locator names it (the class, without template or namespace noise)
    RowKind kind;
    Sample argument = {}; // only for a factory with arguments
    const char* name = ""; // the instance name, for the few rows that have one
};

// The rows the two lists of the locator's design name.
QList<LocatorRow> listedRows();
// The implementation's own rows in those three modules: adapters, shared stores, interface rows.
QList<LocatorRow> ownRows();
