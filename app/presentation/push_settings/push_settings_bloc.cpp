/*
 * Loads the push settings and saves changes to them optimistically. The toggle handlers show the
 * new value first, send it, and then either merge the server's answer through
 * reconcilePushSettings() or put the old value back and raise saveErrorTick. After each wait the
 * handlers check that the bloc still exists and start from the current m_state, because other
 * handlers may have changed it meanwhile. All changes reach QML through emitState().
 */
#include "presentation/push_settings/push_settings_bloc.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "domain/notifications/notifications_usecases.h"

#include <QHash>
#include <QPointer>

// Local [a, b] with server [b, c] gives [a, b, c], where b and c carry the server's values.
QList<PushSettingEntity> reconcilePushSettings(const QList<PushSettingEntity>& local,
                                               const QList<PushSettingEntity>& server) {
    if (server.isEmpty())
        return local;
    // By key; a repeated key keeps its first place with the later value.
    QList<QString> order;
    QHash<QString, PushSettingEntity> byKey;
    for (const auto& item : server) {
        if (!byKey.contains(item.key))
            order.append(item.key);
        byKey.insert(item.key, item);
    }
    QList<PushSettingEntity> result;
    for (const auto& item : local) {
        const auto it = byKey.find(item.key);
        if (it == byKey.end()) {
            result.append(item);
        } else {
            result.append(*it);
            // Taking the used entry out leaves only the categories new to the client. A key
            // repeated in the local list therefore gets the server's value at its first place
            // only.
            byKey.erase(it);
        }
    }
    // order still names the keys used above; the lookup skips them.
    for (const QString& key : order)
        if (const auto it = byKey.find(key); it != byKey.end())
            result.append(*it);
    return result;
}

QString pushSettingIcon(const QString& key) {
    static const QHash<QString, QString> icons{
        {QStringLiteral("family_uploads"), QStringLiteral("assets/vectors/icons/ic_family.svg")},
        {QStringLiteral("memories"), QStringLiteral("assets/vectors/icons/sparkle.svg")},
        {QStringLiteral("family_invites"), QStringLiteral("assets/vectors/icons/ic_clan_link.svg")},
        {QStringLiteral("family_lifecycle"), QStringLiteral("assets/vectors/icons/ic_timer.svg")},
    };
    // A category without an icon of its own gets the bell.
    return icons.value(key, QStringLiteral("assets/vectors/icons/bell.svg"));
}

PushSettingsBloc::Deps PushSettingsBloc::Deps::fromLocator() {
    // The values follow the field order of Deps: get, update, mute.
    return {sl().get<GetPushSettingsUsecase>(), sl().get<UpdatePushSettingsUsecase>(),
            sl().get<SetNotificationsMuteUsecase>()};
}

PushSettingsBloc::PushSettingsBloc(QObject* parent)
    : PushSettingsBloc(Deps::fromLocator(), parent) {}

PushSettingsBloc::PushSettingsBloc(Deps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {}

PushSettingsBloc::~PushSettingsBloc() = default;

QString PushSettingsBloc::statusName() const {
    switch (m_state.status) {
    case PushSettingsStatus::loading:
        return QStringLiteral("loading");
    case PushSettingsStatus::ready:
        return QStringLiteral("ready");
    case PushSettingsStatus::failure:
        return QStringLiteral("failure");
    }
    return {};
}

QVariantList PushSettingsBloc::itemList() const {
    QVariantList list;
    for (const auto& item : m_state.items)
        list.append(QVariant::fromValue(item));
    return list;
}

// An equal state emits nothing, so a server answer that confirms the shown value causes no second
// update.
void PushSettingsBloc::emitState(PushSettingsState next) {
    if (next == m_state)
        return;
    m_state = std::move(next);
    emit stateChanged();
}

QCoro::Task<void> PushSettingsBloc::handleLoad() {
    QPointer<PushSettingsBloc> self(this);
    // Only the status changes, so the items of an earlier load stay in the state while a new one
    // runs, and also if it fails.
    PushSettingsState loading = m_state;
    loading.status = PushSettingsStatus::loading;
    emitState(loading);
    auto get = m_deps.get;
    auto task = (*get)();
    const Result<PushSettingsEntity> result = co_await task;
    if (!self)
        co_return;
    PushSettingsState next = m_state;
    if (result.ok()) {
        next.status = PushSettingsStatus::ready;
        next.allMuted = result.value().allMuted;
        next.items = result.value().items;
    } else {
        next.status = PushSettingsStatus::failure;
    }
    emitState(std::move(next));
}

// The key is taken by value because it is needed after the wait, when the caller's string may be
// gone.
QCoro::Task<void> PushSettingsBloc::handleToggle(QString key, bool enabled) {
    QPointer<PushSettingsBloc> self(this);
    // Stays empty if no item has this key; a failed save then has nothing to put back but still
    // counts as an error.
    std::optional<bool> previous;
    QList<PushSettingEntity> optimistic = m_state.items;
    for (auto& item : optimistic)
        if (item.key == key) {
            previous = item.enabled;
            item = item.copyWith(enabled);
        }
    PushSettingsState shown = m_state;
    shown.items = optimistic;
    emitState(shown);

    auto update = m_deps.update;
    QMap<QString, bool> settings{{key, enabled}};
    auto task = (*update)(settings);
    const Result<PushSettingsEntity> result = co_await task;
    if (!self)
        co_return;
    PushSettingsState next = m_state;
    if (result.ok()) {
        next.allMuted = result.value().allMuted;
        next.items = reconcilePushSettings(optimistic, result.value().items);
    } else {
        // Only this category goes back: another change that succeeded meanwhile keeps its value.
        if (previous)
            for (auto& item : next.items)
                if (item.key == key)
                    item = item.copyWith(*previous);
        // A counter, not a flag: a second failure in a row still changes the state, so the page
        // hears of it.
        ++next.saveErrorTick;
    }
    emitState(std::move(next));
}

QCoro::Task<void> PushSettingsBloc::handleMaster(bool enabled) {
    QPointer<PushSettingsBloc> self(this);
    const bool previous = m_state.allMuted;
    PushSettingsState shown = m_state;
    // The switch means "notifications on" while the state and the request hold "muted", hence the
    // negation: enabled true is sent as mute false.
    shown.allMuted = !enabled;
    emitState(shown);

    auto mute = m_deps.mute;
    auto task = (*mute)(!enabled);
    const Result<PushSettingsEntity> result = co_await task;
    if (!self)
        co_return;
    PushSettingsState next = m_state;
    if (result.ok()) {
        next.allMuted = result.value().allMuted;
        // The answer may carry categories as well, so they are merged into the current items.
        next.items = reconcilePushSettings(next.items, result.value().items);
    } else {
        // Only the mute flag goes back; the items keep any change made during the wait.
        next.allMuted = previous;
        ++next.saveErrorTick;
    }
    emitState(std::move(next));
}

void PushSettingsBloc::showNotice(const QString& message) const {
    sl().get<ISnackbarService>()->showSnackbar(message);
}
