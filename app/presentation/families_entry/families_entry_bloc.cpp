/*
 * Fetches the user's families and reduces the answer to a status: empty, hasFamilies or failure.
 * load starts the coroutine, which publishes loading before it waits and the outcome afterwards,
 * both through emitState.
 */
#include "presentation/families_entry/families_entry_bloc.h"

#include "core/di/service_locator.h"

#include <QPointer>

QString FamiliesEntryState::statusName() const {
    switch (status) {
    case FamiliesEntryStatus::initial:
        return QStringLiteral("initial");
    case FamiliesEntryStatus::loading:
        return QStringLiteral("loading");
    case FamiliesEntryStatus::empty:
        return QStringLiteral("empty");
    case FamiliesEntryStatus::hasFamilies:
        return QStringLiteral("hasFamilies");
    case FamiliesEntryStatus::failure:
        return QStringLiteral("failure");
    }
    return {};
}

FamiliesEntryBloc::FamiliesEntryBloc(std::shared_ptr<FetchFamiliesUsecase> fetchFamilies, QObject* parent)
    : QObject(parent)
    , m_fetchFamilies(std::move(fetchFamilies)) {}

FamiliesEntryBloc::FamiliesEntryBloc(QObject* parent)
    : FamiliesEntryBloc(sl().get<FetchFamiliesUsecase>(), parent) {}

void FamiliesEntryBloc::load() {
    QCoro::connect(handleLoad(), this, [] {});
}

void FamiliesEntryBloc::emitState(FamiliesEntryState next) {
    // An equal state is swallowed, so a second load started while one is running sends no further
    // loading signal.
    if (next == m_state)
        return;
    m_state = std::move(next);
    emit stateChanged();
}

QCoro::Task<void> FamiliesEntryBloc::handleLoad() {
    QPointer<FamiliesEntryBloc> self(this);
    const quint64 generation = ++m_loadGeneration;
    // The coroutine holds its own reference, so the use case outlives the wait even if this object
    // is deleted meanwhile.
    auto fetchFamilies = m_fetchFamilies;
    emitState({FamiliesEntryStatus::loading, {}});
    const auto result = co_await (*fetchFamilies)();
    // With two loads running, the first holds generation 1 and the counter stands at 2, so the
    // first answer ends here. The null check comes first because the counter lives in the object.
    if (!self || generation != self->m_loadGeneration)
        co_return;
    if (!result.ok())
        self->emitState({FamiliesEntryStatus::failure, result.failure().message});
    else
        self->emitState({result.value().isEmpty() ? FamiliesEntryStatus::empty : FamiliesEntryStatus::hasFamilies, {}});
}
