/*
 * Reads and stores the theme id through the appearance service and keeps the marked id as its
 * state. Loading and selecting both end in emitState, which signals only when the id differs.
 */
#include "presentation/theme_settings/theme_settings_bloc.h"

#include "core/di/service_locator.h"
#include "core/services/appearance_config_service.h"

ThemeSettingsBloc::Dependencies ThemeSettingsBloc::Dependencies::fromLocator() {
    return {sl().get<IAppearanceConfigService>()};
}

ThemeSettingsBloc::ThemeSettingsBloc(QObject* parent)
    : ThemeSettingsBloc(Dependencies::fromLocator(), parent) {}

ThemeSettingsBloc::ThemeSettingsBloc(Dependencies deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {}

// The state starts as "system", so loading that same id emits nothing.
void ThemeSettingsBloc::load() {
    emitState(m_deps.appearance->themeId());
}

void ThemeSettingsBloc::select(const QString& id) {
    (void)m_deps.appearance->setThemeId(id);
    emitState(id);
}

void ThemeSettingsBloc::emitState(const QString& id) {
    ThemeSettingsState next{id};
    if (next == m_state)
        return;
    m_state = std::move(next);
    emit stateChanged();
}
