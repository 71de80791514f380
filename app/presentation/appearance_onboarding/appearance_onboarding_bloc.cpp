/*
 * Applies a theme or language to the appearance service as soon as it is chosen and mirrors the
 * choice in its own state. The language rows depend on both the interface language and the marked
 * code, so they are rebuilt on the service's change signal as well as on each state change.
 */
#include "presentation/appearance_onboarding/appearance_onboarding_bloc.h"

#include "core/di/service_locator.h"
#include "core/services/app_logger.h"
#include "core/services/appearance_config_service.h"
#include "core/widgets/variant_rows_model.h"
#include "l10n/app_localizations.h"
#include "l10n/language_code.h"
#include "presentation/language_settings/app_language.h"
#include "presentation/language_settings/language_rows.h"
#include "presentation/navigation/navigation_service.h"

AppearanceOnboardingBloc::Dependencies AppearanceOnboardingBloc::Dependencies::fromLocator() {
    return {sl().get<IAppearanceConfigService>(), sl().get<INavigationService>(), sl().get<IAppLogger>()};
}

AppearanceOnboardingBloc::AppearanceOnboardingBloc(QObject* parent)
    : AppearanceOnboardingBloc(Dependencies::fromLocator(), parent) {}

AppearanceOnboardingBloc::AppearanceOnboardingBloc(Dependencies deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_languages(makeLanguageRowsModel(this)) {
    // The secondary names follow the interface language.
    connect(m_deps.appearance.get(), &IAppearanceConfigService::changed, this,
            &AppearanceOnboardingBloc::rebuildLanguages);
    // The marked code is still empty here; load() fills it and builds the rows again.
    rebuildLanguages();
}

AppearanceOnboardingBloc::~AppearanceOnboardingBloc() = default;

QObject* AppearanceOnboardingBloc::languages() const {
    return m_languages;
}

void AppearanceOnboardingBloc::load() {
    AppearanceOnboardingState next = m_state;
    next.selectedThemeId = m_deps.appearance->themeId();
    // The stored code is brought to its canonical form before the rows are matched against it.
    next.selectedLanguageCode = LanguageCode::canonical(m_deps.appearance->languageCode());
    emitState(next);
}

void AppearanceOnboardingBloc::selectTheme(const QString& id) {
    (void)m_deps.appearance->setThemeId(id);
    AppearanceOnboardingState next = m_state;
    // The mark moves whatever setThemeId() returned, since that result is ignored.
    next.selectedThemeId = id;
    emitState(next);
}

void AppearanceOnboardingBloc::selectLanguage(const QString& code) {
    // Not signed in yet: the language sync after sign-in takes it to the server profile.
    (void)m_deps.appearance->setLocale(QLocale(code));
    // The service's change signal may already have rebuilt the rows with the old mark; emitState()
    // builds them with the new one.
    AppearanceOnboardingState next = m_state;
    next.selectedLanguageCode = code;
    emitState(next);
}

void AppearanceOnboardingBloc::continueOn() {
    const Result<void> stored = m_deps.appearance->setOnboardingComplete();
    // The user goes on either way; without the flag the next start shows this screen again.
    if (!stored.ok() && m_deps.logger)
        m_deps.logger->warning(QStringLiteral("Onboarding flag not stored: ") + stored.failure().message);
    // Read before emitState() sets it: a second press finds true and doesn't navigate again,
    // though the flag is stored again.
    const bool wasCompleted = m_state.completed;
    AppearanceOnboardingState next = m_state;
    next.completed = true;
    emitState(next);
    if (!wasCompleted && m_deps.navigation)
        m_deps.navigation->navigateToStartupView();
}

void AppearanceOnboardingBloc::emitState(AppearanceOnboardingState next) {
    if (next == m_state)
        return;
    m_state = std::move(next);
    // The rows read m_state, so they are rebuilt after the assignment and before listeners hear of
    // it.
    rebuildLanguages();
    emit stateChanged();
}

void AppearanceOnboardingBloc::rebuildLanguages() {
    // The names come from the service's current language, not from the marked code; the two can
    // differ before load().
    const auto catalogue = AppLocalizations::forLanguageCode(m_deps.appearance->languageCode());
    QList<LanguageRow> rows;
    for (const AppLanguage& language : AppLanguage::all())
        rows.append(languageRow(language, m_state.selectedLanguageCode, *catalogue));
    m_languages->setRows(languageRowMaps(rows));
}
