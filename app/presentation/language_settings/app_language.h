#pragma once

#include <QList>
#include <QString>

class AppLocalizations;

// The script a language's own name is written in. Carried by every entry; nothing branches on it.
enum class AppLanguageScript { latin, cyrillic };

// One interface language the user can choose.
struct AppLanguage {
    QString code;       // lower case, as stored and as sent to the server
    QString nativeName; // the language's name in that language
    AppLanguageScript script = AppLanguageScript::latin;

    bool operator==(const AppLanguage&) const = default;

    // The nine languages of the catalogue, in the order the first-run screen shows them.
    static const QList<AppLanguage>& all();
    // The entry whose code is exactly this one (case matters); Russian for any other code.
    static AppLanguage byCode(const QString& code);
};

// What a language row shows.
struct LanguageRow {
    QString code;
    QString badge;     // the code in upper case
    QString title;     // the native name
    QString secondary; // the name in the interface language; empty when it only repeats the title
    bool selected = false;
};

// The row of one language under the given catalogue.
LanguageRow languageRow(const AppLanguage& language, const QString& selectedCode,
                        const AppLocalizations& catalogue);

// The picker's list: the entries whose lower-cased native name or interface-language name contains the
// lower-cased query (all of them for an empty query; the query is used as typed), sorted by the
// lower-cased native name code unit by code unit.
QList<LanguageRow> filteredLanguageRows(const QString& query, const QString& selectedCode,
                                        const AppLocalizations& catalogue);
