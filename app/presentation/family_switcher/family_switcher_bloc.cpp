/*
 * Loads the families and then the profile in one coroutine, and publishes the outcome as a state
 * that carries over the fields without new data. Each load takes a number from m_loadGeneration
 * and compares it after the waits, so an answer is used only while the bloc lives and no later
 * load has begun. The families alone decide between loaded and failure; a failed profile just sets
 * the personal figure to 0.
 */
#include "presentation/family_switcher/family_switcher_bloc.h"

#include "core/di/service_locator.h"
#include "data/profile/ai_access_cache.h"

#include <QPointer>

#include <cmath>

namespace {
qint64 gbRounded(qint64 bytes) {
    // Rounds to the nearest 1024-based gigabyte: 1.5 gives 2, and less than half of one gives 0.
    return std::llround(static_cast<double>(bytes) / (1024.0 * 1024.0 * 1024.0));
}
} // namespace

// An absent optional keeps the current value. To clear a field the caller passes an empty value,
// as handleLoad does with QString() for the error.
FamilySwitcherState FamilySwitcherState::copyWith(FamilySwitcherStatus newStatus,
                                                  std::optional<QList<FamilyEntity>> newFamilies,
                                                  std::optional<qint64> newPersonalUsedGb,
                                                  std::optional<QString> newErrorMessage) const {
    FamilySwitcherState next = *this;
    next.status = newStatus;
    if (newFamilies)
        next.families = std::move(*newFamilies);
    if (newPersonalUsedGb)
        next.personalUsedGb = *newPersonalUsedGb;
    if (newErrorMessage)
        next.errorMessage = std::move(*newErrorMessage);
    return next;
}

QString FamilySwitcherState::statusName() const {
    switch (status) {
    case FamilySwitcherStatus::initial:
        return QStringLiteral("initial");
    case FamilySwitcherStatus::loading:
        return QStringLiteral("loading");
    case FamilySwitcherStatus::loaded:
        return QStringLiteral("loaded");
    case FamilySwitcherStatus::failure:
        return QStringLiteral("failure");
    }
    return {};
}

QVariantList FamilySwitcherState::familiesList() const {
    QVariantList list;
    for (const auto& family : families)
        list.append(QVariant::fromValue(family));
    return list;
}

FamilySwitcherBloc::FamilySwitcherBloc(std::shared_ptr<FetchFamiliesUsecase> fetchFamilies,
                                       std::shared_ptr<IProfileSnapshotSource> profile,
                                       std::shared_ptr<AiAccessCache> ai, QObject* parent)
    : QObject(parent)
    , m_fetchFamilies(std::move(fetchFamilies))
    , m_profile(std::move(profile))
    , m_ai(std::move(ai)) {}

FamilySwitcherBloc::FamilySwitcherBloc(QObject* parent)
    : FamilySwitcherBloc(sl().get<FetchFamiliesUsecase>(), sl().get<IProfileSnapshotSource>(),
                         sl().get<AiAccessCache>(), parent) {}

void FamilySwitcherBloc::load() {
    QCoro::connect(handleLoad(), this, [] {});
}

void FamilySwitcherBloc::emitState(FamilySwitcherState next) {
    // Equal states raise no signal, so a load started while another is still loading does not
    // notify QML again.
    if (next == m_state)
        return;
    m_state = std::move(next);
    emit stateChanged();
}

QCoro::Task<void> FamilySwitcherBloc::handleLoad() {
    // The bloc can be destroyed during a wait, so self is tested before any member is touched
    // again. The local copies keep the collaborators alive meanwhile.
    QPointer<FamilySwitcherBloc> self(this);
    const quint64 generation = ++m_loadGeneration;
    auto fetchFamilies = m_fetchFamilies;
    auto profile = m_profile;
    auto ai = m_ai;

    emitState(m_state.copyWith(FamilySwitcherStatus::loading, {}, {}, QString()));

    const auto families = co_await (*fetchFamilies)();
    // Leaving here spares an overtaken load the profile request.
    if (!self || generation != m_loadGeneration)
        co_return;

    std::optional<Result<ProfileSnapshot>> snapshot;
    if (profile)
        snapshot = co_await profile->fetchProfileSnapshot();
    // Closed, or overtaken by a newer load: this answer is stale.
    if (!self || generation != m_loadGeneration)
        co_return;

    const bool profileOk = snapshot && snapshot->ok();
    const qint64 usedGb = profileOk ? gbRounded(snapshot->value().usedBytes) : 0;
    // The two answers are cached independently: a failed family request does not hold back the
    // personal flag, nor the reverse.
    if (ai) {
        if (profileOk)
            ai->setPersonal(snapshot->value().aiEnabled);
        if (families.ok())
            for (const auto& family : families.value())
                ai->setFamily(family);
    }

    if (families.ok())
        emitState(m_state.copyWith(FamilySwitcherStatus::loaded, families.value(), usedGb));
    else
        emitState(m_state.copyWith(FamilySwitcherStatus::failure, {}, usedGb, families.failure().message));
}
