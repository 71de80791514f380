/*
 * Loads the memories feed and publishes it as one state and one list model. loadFeed and refresh
 * both run fetch, which numbers its request, awaits the answer and passes it to emitState if it
 * still counts. A visible load shows loading and failure, while a silent one changes the state
 * only when it succeeds. After close, neither starts a request.
 */
#include "presentation/memories/memories_cubit.h"

#include "core/di/service_locator.h"
#include "core/services/app_lifecycle_source.h"
#include "core/services/app_logger.h"
#include "domain/timeline/memory_feed_refresh_bus.h"
#include "domain/timeline/memory_generation_tracker.h"
#include "domain/timeline/timeline_usecases.h"
#include "presentation/workspace/family_id_value.h"

#include <QPointer>

MemoriesCubitDeps MemoriesCubitDeps::fromLocator() {
    auto& s = sl();
    MemoriesCubitDeps d;
    d.getMemories = s.get<GetMemoriesUsecase>();
    d.tracker = s.get<MemoryGenerationTracker>();
    d.bus = s.get<MemoryFeedRefreshBus>();
    d.logger = s.get<IAppLogger>();
    d.lifecycle = s.get<AppLifecycleSource>();
    return d;
}

MemoriesCubit::MemoriesCubit(MemoriesCubitDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {
    if (m_deps.bus)
        connect(m_deps.bus.get(), &MemoryFeedRefreshBus::refreshRequested, this, &MemoriesCubit::refresh);
    if (m_deps.lifecycle)
        connect(m_deps.lifecycle.get(), &AppLifecycleSource::resumed, this, &MemoriesCubit::refresh);
}

MemoriesCubit::~MemoriesCubit() = default;

std::optional<qint64> MemoriesCubit::familyIdOf(const QVariant& value) {
    return familyIdFromValue(value);
}

void MemoriesCubit::loadFeed(std::optional<qint64> familyId) {
    if (m_closed)
        return;
    m_familyId = familyId;
    QCoro::connect(fetch(false), this, [] {});
}

void MemoriesCubit::refresh() {
    // Without a first load m_familyId is still absent, so an early bus event would fetch the
    // personal space unasked.
    if (m_closed || !m_anyLoad)
        return;
    QCoro::connect(fetch(true), this, [] {});
}

void MemoriesCubit::close() {
    if (m_closed)
        return;
    // An answer still on its way is dropped by this flag; disconnecting stops only the events.
    m_closed = true;
    if (m_deps.bus)
        disconnect(m_deps.bus.get(), nullptr, this, nullptr);
    if (m_deps.lifecycle)
        disconnect(m_deps.lifecycle.get(), nullptr, this, nullptr);
}

QCoro::Task<void> MemoriesCubit::fetch(bool silent) {
    // The cubit may be destroyed during the wait, so self must be tested before any member is
    // read.
    QPointer<MemoriesCubit> self(this);
    m_anyLoad = true;
    // If a load takes 1 and a refresh then takes 2, answer 1 is dropped even when it arrives last.
    const quint64 token = ++m_requests;
    const std::optional<qint64> familyId = m_familyId;
    // A visible load also empties the list at once, so memories of the previous space do not
    // linger.
    if (!silent)
        emitState({MemoriesStatus::loading, {}});

    // The local pointer keeps the use case alive through the wait.
    auto getMemories = m_deps.getMemories;
    const GetMemoriesParams params{0, familyId};
    auto answer = (*getMemories)(params);
    const Result<MemoriesFeedEntity> result = co_await std::move(answer);
    // Closed meanwhile, or a later load or refresh started: its answer is the one that counts.
    if (!self || m_closed || token != m_requests)
        co_return;

    if (!result.ok()) {
        // A failed silent read is only logged, so memories on screen are not replaced by an error.
        if (silent) {
            if (m_deps.logger)
                m_deps.logger->info(QStringLiteral("memories refresh failed: ") + result.failure().message);
            co_return;
        }
        emitState({MemoriesStatus::failure, {}});
        co_return;
    }
    const MemoriesFeedEntity& feed = result.value();
    const QString scopeKey = MemoryGenerationTracker::scopeKey(familyId);
    if (m_deps.tracker && m_deps.tracker->onFeedLoaded(scopeKey, feed.generationVersion) && m_deps.logger)
        m_deps.logger->info(QStringLiteral("memories feed rebuilt for ") + scopeKey + QStringLiteral(" — ids refreshed"));
    emitState({MemoriesStatus::loaded, feed.memories});
}

void MemoriesCubit::emitState(MemoriesState next) {
    m_state = std::move(next);
    // The model is filled before the signal, so slots find its rows matching status and count.
    m_model.setMemories(m_state.memories);
    emit stateChanged();
}

QString MemoriesCubit::statusName() const {
    switch (m_state.status) {
    case MemoriesStatus::initial:
        return QStringLiteral("initial");
    case MemoriesStatus::loading:
        return QStringLiteral("loading");
    case MemoriesStatus::loaded:
        return QStringLiteral("loaded");
    case MemoriesStatus::failure:
        return QStringLiteral("failure");
    }
    return {};
}
