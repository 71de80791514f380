/*
 * Keeps the list of the user's families across reloads. handleLoad carries the held families
 * through the loading and failure states and replaces them only with a successful answer, while
 * emitState signals real changes alone.
 */
#include "presentation/families_entry/families_list_bloc.h"

#include "core/di/service_locator.h"

#include <QPointer>

QString FamiliesListState::statusName() const {
    switch (status) {
    case FamiliesListStatus::initial:
        return QStringLiteral("initial");
    case FamiliesListStatus::loading:
        return QStringLiteral("loading");
    case FamiliesListStatus::loaded:
        return QStringLiteral("loaded");
    case FamiliesListStatus::failure:
        return QStringLiteral("failure");
    }
    return {};
}

QVariantList FamiliesListState::familiesList() const {
    QVariantList list;
    // Each entity is wrapped in a QVariant because QML reads the property as a QVariantList; the
    // order is kept.
    for (const auto& family : families)
        list.append(QVariant::fromValue(family));
    return list;
}

FamiliesListBloc::FamiliesListBloc(std::shared_ptr<FetchFamiliesUsecase> fetchFamilies, QObject* parent)
    : QObject(parent)
    , m_fetchFamilies(std::move(fetchFamilies)) {}

FamiliesListBloc::FamiliesListBloc(QObject* parent)
    : FamiliesListBloc(sl().get<FetchFamiliesUsecase>(), parent) {}

void FamiliesListBloc::load() {
    QCoro::connect(handleLoad(), this, [] {});
}

void FamiliesListBloc::emitState(FamiliesListState next) {
    if (next == m_state)
        return;
    m_state = std::move(next);
    emit stateChanged();
}

QCoro::Task<void> FamiliesListBloc::handleLoad() {
    QPointer<FamiliesListBloc> self(this);
    const quint64 generation = ++m_loadGeneration;
    auto fetchFamilies = m_fetchFamilies;
    // The held families stay in the loading state, so a refresh does not blank the list; an
    // earlier error message is cleared.
    emitState({FamiliesListStatus::loading, m_state.families, {}});
    const auto result = co_await (*fetchFamilies)();
    if (!self || generation != self->m_loadGeneration)
        co_return;
    // A successful empty answer also replaces the list, and countKnown then allows a count of 0.
    // After a failure with nothing held, showsLoadError becomes true instead.
    if (result.ok())
        self->emitState({FamiliesListStatus::loaded, result.value(), {}});
    else
        self->emitState({FamiliesListStatus::failure, self->m_state.families, result.failure().message});
}
