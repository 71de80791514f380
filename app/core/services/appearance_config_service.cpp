/*
 * Keeps language, theme and two one-time flags in the preferences store and reads them from there
 * on each call, holding no copy. The setters for language and theme write first and then emit
 * changed(), so listeners that read again find the new value. A failed write returns a Failure and
 * emits nothing.
 */
#include "core/services/appearance_config_service.h"

namespace {
Result<void> writeFailed(const QString& key) {
    return Failure::withMessage(QStringLiteral("Could not save preference ") + key);
}
} // namespace

AppearanceConfigServiceImpl::AppearanceConfigServiceImpl(std::shared_ptr<IPreferencesStore> prefs, QObject* parent)
    : IAppearanceConfigService(parent), m_prefs(std::move(prefs)) {}

QString AppearanceConfigServiceImpl::languageCode() const {
    const auto stored = m_prefs->getString(kLocaleKey);
    // An empty stored text counts as no choice, the same as a missing key.
    return stored && !stored->isEmpty() ? *stored : QStringLiteral("en");
}

Result<void> AppearanceConfigServiceImpl::setLocale(const QLocale& locale) {
    // Only the language code is kept, without the region.
    const QString name = locale.name();
    return setLanguageCode(name.section(QLatin1Char('_'), 0, 0));
}

Result<void> AppearanceConfigServiceImpl::setLanguageCode(const QString& code) {
    // Both separators are accepted: "pt_BR" and "pt-BR" each become "pt", and a plain "pt" passes
    // unchanged.
    const QString language = code.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
    if (!m_prefs->setString(kLocaleKey, language))
        return writeFailed(kLocaleKey);
    emit changed();
    return {};
}

QString AppearanceConfigServiceImpl::themeId() const {
    const auto stored = m_prefs->getString(kThemeKey);
    return stored && !stored->isEmpty() ? *stored : QStringLiteral("system");
}

Result<void> AppearanceConfigServiceImpl::setThemeId(const QString& id) {
    if (!m_prefs->setString(kThemeKey, id))
        return writeFailed(kThemeKey);
    emit changed();
    return {};
}

bool AppearanceConfigServiceImpl::onboardingComplete() const { return m_prefs->getBool(kOnboardingKey).value_or(false); }

Result<void> AppearanceConfigServiceImpl::setOnboardingComplete() {
    // This class can set the flag but not clear it, and no changed() follows, since that signal
    // covers language and theme.
    if (!m_prefs->setBool(kOnboardingKey, true))
        return writeFailed(kOnboardingKey);
    return {};
}

bool AppearanceConfigServiceImpl::tutorialSeen() const { return m_prefs->getBool(kTutorialKey).value_or(false); }

Result<void> AppearanceConfigServiceImpl::setTutorialSeen() {
    if (!m_prefs->setBool(kTutorialKey, true))
        return writeFailed(kTutorialKey);
    return {};
}
