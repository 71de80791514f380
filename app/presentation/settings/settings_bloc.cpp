/*
 * Drives the settings page as a small state machine whose coroutines call use cases and publish
 * each result through setState. Loading gathers defaults, profile, version and cache size into one
 * entity; the AI switch and cache clearing then change single fields of it. Several coroutines may
 * be suspended at once, so each checks after a wait that the holder still exists, and the two
 * field changes also check that the state is still loaded before they write.
 */
#include "presentation/settings/settings_bloc.h"

#include "core/design/form_validators.h"
#include "core/di/service_locator.h"
#include "core/services/app_info_service.h"
#include "core/services/snackbar_service.h"
#include "data/profile/ai_access_cache.h"
#include "domain/auth/auth_usecases.h"
#include "domain/cache/cache_usecases.h"
#include "domain/profile/profile_usecases.h"
#include "presentation/language_settings/app_language.h"
#include "presentation/navigation/navigation_service.h"

#include <QPointer>

// The values are matched to the fields of Deps by position, so this list has to keep the order of
// the struct.
SettingsBloc::Deps SettingsBloc::Deps::fromLocator() {
    ServiceLocator& s = sl();
    return {s.get<GetSettingsUsecase>(), s.get<GetProfileUsecase>(), s.get<SetUserAiUsecase>(),
            s.get<AiAccessCache>(),      s.get<LogoutUsecase>(),     s.get<IAppInfoService>(),
            s.get<GetCacheSizeUsecase>(), s.get<ClearCacheUsecase>(), s.get<ISnackbarService>()};
}

SettingsBloc::SettingsBloc(QObject* parent)
    : SettingsBloc(Deps::fromLocator(), parent) {}

SettingsBloc::SettingsBloc(Deps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {}

SettingsBloc::~SettingsBloc() = default;

QString SettingsBloc::statusName() const {
    switch (m_status) {
    case SettingsStatus::initial:
        return QStringLiteral("initial");
    case SettingsStatus::loading:
        return QStringLiteral("loading");
    case SettingsStatus::loaded:
        return QStringLiteral("loaded");
    case SettingsStatus::failure:
        return QStringLiteral("failure");
    case SettingsStatus::signedOut:
        return QStringLiteral("signedOut");
    }
    // Reached only by a value outside the enum, which reads as an empty status.
    return {};
}

void SettingsBloc::showNotice(const QString& message) const {
    if (m_deps.notices && !message.isEmpty())
        m_deps.notices->showSnackbar(message);
}

QString SettingsBloc::languageName(const QString& code) {
    return AppLanguage::byCode(code).nativeName;
}

// Does nothing without a navigator. Signing out only sets the signedOut status, so the move to the
// sign-in screen is a separate call.
void SettingsBloc::goToSignin() {
    auto navigation = sl().get<INavigationService>();
    if (navigation && navigation->hasNavigator())
        QCoro::connect(navigation->navigateToSigninView(), this, [] {});
}

// Replaces all four fields before the one signal that every property shares, so a binding never
// reads a new status beside old settings. A call that leaves out the failure text clears the
// previous one.
void SettingsBloc::setState(SettingsStatus status, SettingsEntity settings, QString version, QString failure) {
    m_status = status;
    m_settings = std::move(settings);
    m_version = std::move(version);
    m_failure = std::move(failure);
    emit stateChanged();
}

// A size that cannot be read is shown as zero bytes, not as a failure. The use case is held in a
// local, and no member is touched after the wait.
QCoro::Task<QString> SettingsBloc::cacheSizeLabel() {
    auto usecase = m_deps.cacheSize;
    auto task = (*usecase)();
    const Result<qint64> size = co_await task;
    co_return ByteFormat::autoFormat(size.ok() ? size.value() : 0);
}

QCoro::Task<void> SettingsBloc::handleLoad() {
    QPointer<SettingsBloc> self(this);
    // The copy shares ownership of the use cases, so they outlive the holder if it is deleted
    // during a wait.
    const Deps deps = m_deps;
    // The old settings and version stay in place, so a reload does not blank the page.
    setState(SettingsStatus::loading, m_settings, m_version);

    auto defaultsTask = (*deps.getSettings)();
    const Result<SettingsEntity> defaults = co_await defaultsTask;
    if (!self)
        co_return;
    auto profileTask = (*deps.getProfile)();
    const Result<ProfileEntity> profile = co_await profileTask;
    if (!self)
        co_return;
    const QString version = deps.appInfo->getVersion();
    auto sizeTask = cacheSizeLabel();
    const QString size = co_await sizeTask;
    if (!self)
        co_return;
    // Checked only after all the requests have ended, so the status stays loading until then.
    // Failed defaults are the one outcome here that fails the whole load.
    if (!defaults.ok()) {
        setState(SettingsStatus::failure, m_settings, m_version, defaults.failure().message);
        co_return;
    }
    SettingsEntity settings = defaults.value();
    // A failed profile request still ends in loaded: the account fields keep their defaults and
    // the AI cache is left alone.
    if (profile.ok()) {
        const ProfileEntity& p = profile.value();
        deps.aiCache->setPersonal(p.aiEnabled);
        settings.accountName = p.username;
        settings.accountEmail = p.email;
        settings.isAdmin = p.role == ProfileRole::admin || p.role == ProfileRole::owner;
        settings.aiEnabled = p.aiEnabled;
    }
    settings.cacheSize = size;
    setState(SettingsStatus::loaded, std::move(settings), version);
}

QCoro::Task<void> SettingsBloc::handleAiChanged(bool enabled) {
    if (m_status != SettingsStatus::loaded)
        co_return;
    QPointer<SettingsBloc> self(this);
    const Deps deps = m_deps;
    const bool previous = m_settings.aiEnabled;
    // The new value is shown and cached before the server answers. Switching from off to on keeps
    // previous as false and shows true; if the request fails, value becomes false and both the
    // cache and the switch go back.
    deps.aiCache->setPersonal(enabled);
    SettingsEntity shown = m_settings;
    shown.aiEnabled = enabled;
    setState(SettingsStatus::loaded, shown, m_version);

    auto task = (*deps.setUserAi)(enabled);
    const Result<bool> result = co_await task;
    if (!self)
        co_return;
    const bool value = result.ok() ? result.value() : previous;
    deps.aiCache->setPersonal(value);
    if (!result.ok() && deps.notices)
        deps.notices->showSnackbar(result.failure().message);
    // A reload or sign-out may have begun during the request, and writing loaded now would
    // override it. The cache was set above regardless of the status.
    if (m_status != SettingsStatus::loaded)
        co_return;
    // Starts from the current settings, not from the copy shown earlier, so a cache size updated
    // in the meantime is kept.
    SettingsEntity next = m_settings;
    next.aiEnabled = value;
    setState(SettingsStatus::loaded, next, m_version);
}

QCoro::Task<void> SettingsBloc::handleClearCache() {
    if (m_status != SettingsStatus::loaded)
        co_return;
    QPointer<SettingsBloc> self(this);
    auto clear = m_deps.clearCache;
    auto task = (*clear)();
    const Result<void> cleared = co_await task;
    (void)cleared; // the size found afterwards tells the outcome
    if (!self)
        co_return;
    auto sizeTask = cacheSizeLabel();
    const QString size = co_await sizeTask;
    // Two waits have passed since the first status check, so it is repeated before loaded is
    // written.
    if (!self || m_status != SettingsStatus::loaded)
        co_return;
    SettingsEntity next = m_settings;
    next.cacheSize = size;
    setState(SettingsStatus::loaded, next, m_version);
}

// Has no status check, so it works from any state, including after a failed load.
QCoro::Task<void> SettingsBloc::handleSignOut() {
    QPointer<SettingsBloc> self(this);
    auto logout = m_deps.logout;
    auto task = (*logout)();
    const Result<void> done = co_await task;
    (void)done; // signing out never fails
    if (!self)
        co_return;
    setState(SettingsStatus::signedOut, m_settings, m_version);
}
