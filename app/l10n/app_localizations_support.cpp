/*
 * Reduces a locale code to its language and decides which catalogue serves it. Codes are split
 * into parts, the language part is normalised, and the result is checked against the supported
 * list before lookup() is asked for a catalogue. An unsupported language falls back to the first
 * one in that list.
 */
#include "l10n/app_localizations.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Deprecated ISO 639 codes and the codes that replaced them.
QString replaceDeprecated(const QString& language) {
    static const QHash<QString, QString> replaced = {
        {QStringLiteral("iw"), QStringLiteral("he")}, {QStringLiteral("in"), QStringLiteral("id")},
        {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
        {QStringLiteral("mo"), QStringLiteral("ro")}, {QStringLiteral("tl"), QStringLiteral("fil")},
        {QStringLiteral("no"), QStringLiteral("nb")}, {QStringLiteral("sh"), QStringLiteral("sr")},
    };
    return replaced.value(language, language);
}

// Only the first part is lower-cased and replaced: " IW-IL " gives "he" and "IL", which
// canonicalLocaleName joins to "he_IL".
QStringList localeParts(const QString& code) {
    static const QRegularExpression separators(QStringLiteral("[-_]"));
    QStringList parts = code.trimmed().split(separators, Qt::SkipEmptyParts);
    // An empty code yields one empty part, so that parts[0] and constFirst() have an element to
    // read.
    if (parts.isEmpty())
        parts.append(QString());
    parts[0] = replaceDeprecated(parts[0].toLower());
    return parts;
}

} // namespace

const QStringList& AppLocalizations::supportedLanguages() {
    // The order matters: the first entry is the fallback language, so "ja" leads to "de".
    static const QStringList languages = {
        QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("es"),
        QStringLiteral("fr"), QStringLiteral("it"), QStringLiteral("nl"),
        QStringLiteral("pl"), QStringLiteral("pt"), QStringLiteral("ru"),
    };
    return languages;
}

QString AppLocalizations::languageOf(const QString& code) {
    return localeParts(code).constFirst();
}

QString AppLocalizations::canonicalLocaleName(const QString& code) {
    return localeParts(code).join(u'_');
}

bool AppLocalizations::isSupported(const QString& code) {
    return supportedLanguages().contains(languageOf(code));
}

std::shared_ptr<AppLocalizations> AppLocalizations::forLanguageCode(const QString& code) {
    return lookup(isSupported(code) ? languageOf(code) : supportedLanguages().constFirst());
}
