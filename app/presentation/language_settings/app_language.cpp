/*
 * Holds the table of supported languages and builds the rows of the language list from it. A
 * search filters and sorts the languages first, then languageRow turns each into display text with
 * the help of the current catalogue.
 */
#include "presentation/language_settings/app_language.h"

#include "l10n/app_localizations.h"

#include <algorithm>

const QList<AppLanguage>& AppLanguage::all() {
    static const QList<AppLanguage> languages{
        {QStringLiteral("ru"), QStringLiteral("Русский"), AppLanguageScript::cyrillic},
        {QStringLiteral("en"), QStringLiteral("English"), AppLanguageScript::latin},
        {QStringLiteral("de"), QStringLiteral("Deutsch"), AppLanguageScript::latin},
        {QStringLiteral("fr"), QStringLiteral("Français"), AppLanguageScript::latin},
        {QStringLiteral("es"), QStringLiteral("Español"), AppLanguageScript::latin},
        {QStringLiteral("it"), QStringLiteral("Italiano"), AppLanguageScript::latin},
        {QStringLiteral("pl"), QStringLiteral("Polski"), AppLanguageScript::latin},
        {QStringLiteral("nl"), QStringLiteral("Nederlands"), AppLanguageScript::latin},
        {QStringLiteral("pt"), QStringLiteral("Português"), AppLanguageScript::latin},
    };
    return languages;
}

// The match is exact and case-sensitive. An unknown code, or "EN" in capitals, gives the first
// row, Russian, so the order of the table decides the fallback.
AppLanguage AppLanguage::byCode(const QString& code) {
    for (const AppLanguage& language : all()) {
        if (language.code == code)
            return language;
    }
    return all().first();
}

LanguageRow languageRow(const AppLanguage& language, const QString& selectedCode,
                        const AppLocalizations& catalogue) {
    const QString localName = catalogue.languageName(language.code);
    LanguageRow row;
    row.code = language.code;
    row.badge = language.code.toUpper();
    row.title = language.nativeName;
    // The second line is left empty when it would only repeat the title: a catalogue that calls de
    // "deutsch" adds nothing to "Deutsch".
    row.secondary = localName.compare(language.nativeName, Qt::CaseInsensitive) == 0 ? QString() : localName;
    row.selected = language.code == selectedCode;
    return row;
}

QList<LanguageRow> filteredLanguageRows(const QString& query, const QString& selectedCode,
                                        const AppLocalizations& catalogue) {
    // QString::toLower is the locale-independent Unicode mapping.
    const QString needle = query.toLower();
    QList<AppLanguage> matches;
    for (const AppLanguage& language : AppLanguage::all()) {
        // An empty query keeps every language. Otherwise a part of either name is enough, so "eut"
        // finds Deutsch; the language code itself is not searched.
        if (needle.isEmpty() || language.nativeName.toLower().contains(needle) ||
            catalogue.languageName(language.code).toLower().contains(needle))
            matches.append(language);
    }
    // Names are compared by character code, not by the rules of a locale, so the Cyrillic name
    // comes after the Latin ones: Русский is first in all() but last here.
    std::stable_sort(matches.begin(), matches.end(), [](const AppLanguage& a, const AppLanguage& b) {
        return a.nativeName.toLower() < b.nativeName.toLower();
    });
    QList<LanguageRow> rows;
    for (const AppLanguage& language : matches)
        rows.append(languageRow(language, selectedCode, catalogue));
    return rows;
}
