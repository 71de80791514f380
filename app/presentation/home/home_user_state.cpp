/*
 * Loads the user's identity through a coroutine and publishes it with one changed signal.
 */
#include "presentation/home/home_user_state.h"

#include "core/di/service_locator.h"

#include <QPointer>

HomeUserState::HomeUserState(QObject* parent)
    : HomeUserState(sl().isRegistered<IProfileIdentitySource>() ? sl().get<IProfileIdentitySource>()
                                                                : nullptr,
                    parent) {}

HomeUserState::HomeUserState(std::shared_ptr<IProfileIdentitySource> source, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source)) {}

void HomeUserState::load() {
    QCoro::connect(handleLoad(), this, [] {});
}

QCoro::Task<void> HomeUserState::handleLoad() {
    if (!m_source)
        co_return;
    // This object may be destroyed while the fetch is suspended, so self is checked before a
    // member is touched, and the local copy of source keeps the provider alive meanwhile.
    QPointer<HomeUserState> self(this);
    auto source = m_source;
    Result<ProfileIdentity> result = co_await source->fetchProfileIdentity();
    // A failed load keeps the earlier identity and emits nothing.
    if (!self || !result.ok())
        co_return;
    m_identity = result.value();
    m_loaded = true;
    emit changed();
}
