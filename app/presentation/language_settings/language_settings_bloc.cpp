/*
 * Keeps the picker's chosen code and search text in one state value and derives the visible rows
 * from it. load(), select() and search() each change a copy and hand it to emitState(), which
 * refills the row model and then announces the change. The appearance service's changed signal
 * also refills the rows, but without stateChanged, since the state itself is the same.
 */
#include "presentation/language_settings/language_settings_bloc.h"

#include "core/di/service_locator.h"
#include "core/services/appearance_config_service.h"
#include "core/widgets/variant_rows_model.h"
#include "domain/auth/auth_usecases.h"
#include "l10n/app_localizations.h"
#include "l10n/language_code.h"
#include "presentation/language_settings/app_language.h"
#include "presentation/language_settings/language_rows.h"

LanguageSettingsBloc::Dependencies LanguageSettingsBloc::Dependencies::fromLocator() {
    return {sl().get<IAppearanceConfigService>(), sl().get<PushServerLanguageUsecase>()};
}

LanguageSettingsBloc::LanguageSettingsBloc(QObject* parent)
    : LanguageSettingsBloc(Dependencies::fromLocator(), parent) {}

LanguageSettingsBloc::LanguageSettingsBloc(Dependencies deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_rows(makeLanguageRowsModel(this)) {
    // A new language relabels the secondary names and changes what the query matches.
    connect(m_deps.appearance.get(), &IAppearanceConfigService::changed, this,
            &LanguageSettingsBloc::rebuildRows);
    // Fills the list before load() has run, so until then the mark sits on the state's initial
    // code, "ru".
    rebuildRows();
}

LanguageSettingsBloc::~LanguageSettingsBloc() = default;

QObject* LanguageSettingsBloc::rows() const {
    return m_rows;
}

void LanguageSettingsBloc::load() {
    LanguageSettingsState next = m_state;
    next.selectedCode = LanguageCode::canonical(m_deps.appearance->languageCode());
    emitState(next);
}

void LanguageSettingsBloc::select(const QString& code) {
    // Chosen again or not, the language is stored, announced and sent again.
    (void)m_deps.appearance->setLocale(QLocale(code));
    if (m_deps.pushLanguage)
        (*m_deps.pushLanguage)(code); // not waited for; it swallows its own failures
    LanguageSettingsState next = m_state;
    next.selectedCode = code;
    emitState(next);
}

void LanguageSettingsBloc::search(const QString& text) {
    LanguageSettingsState next = m_state;
    next.query = text;
    emitState(next);
}

void LanguageSettingsBloc::emitState(LanguageSettingsState next) {
    if (next == m_state)
        return;
    // The state is stored first because rebuildRows() reads it, and announced last so that
    // listeners find rows that already match.
    m_state = std::move(next);
    rebuildRows();
    emit stateChanged();
}

void LanguageSettingsBloc::rebuildRows() {
    // The catalogue follows the application language, not selectedCode, which only decides the
    // marked row.
    const auto catalogue = AppLocalizations::forLanguageCode(m_deps.appearance->languageCode());
    m_rows->setRows(languageRowMaps(filteredLanguageRows(m_state.query, m_state.selectedCode, *catalogue)));
}
