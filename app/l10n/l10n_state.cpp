#include "l10n/l10n_state.h"

#include "core/di/service_locator.h"
#include "core/services/appearance_config_service.h"
#include "l10n/localizations_registry.h"

#include <QQmlEngine>

L10nState::L10nState(std::shared_ptr<IAppearanceConfigService> appearance, ServiceLocator& locator,
                     QObject* parent)
    : QObject(parent)
    , m_appearance(std::move(appearance))
    , m_locator(locator) {
    if (m_appearance)
        connect(m_appearance.get(), &IAppearanceConfigService::changed, this, &L10nState::update);
    update();
}

L10nState::~L10nState() = default;

L10nState* L10nState::create(QQmlEngine*, QJSEngine*) {
    std::shared_ptr<IAppearanceConfigService> appearance;
    // QML harnesses that fill no locator read the English catalogue.
    if (sl().isRegistered<IAppearanceConfigService>())
        appearance = sl().get<IAppearanceConfigService>();
    return new L10nState(std::move(appearance), sl());
}

void L10nState::update() {
    const QString code = m_appearance ? m_appearance->languageCode() : QStringLiteral("en");
    const QString resolved = AppLocalizations::isSupported(code)
                                 ? AppLocalizations::languageOf(code)
                                 : AppLocalizations::supportedLanguages().constFirst();
    // A theme change fires the same notice; a catalogue is made only when the language changes.
    if (m_current && m_current->localeName() == resolved) {
        if (code != m_code) {
            m_code = code;
            emit currentChanged();
        }
        return;
    }
    auto next = AppLocalizations::lookup(resolved);
    QQmlEngine::setObjectOwnership(next.get(), QQmlEngine::CppOwnership);
    registerCurrentLocalizations(m_locator, next);
    // The previous catalogue stays alive until bindings have moved to the new one.
    auto previous = std::exchange(m_current, std::move(next));
    m_code = code;
    emit currentChanged();
}
