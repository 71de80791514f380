/*
 * Normalises a language code with one table lookup. The whole trimmed, lower-cased string is the
 * key, so " IW " becomes "he" and an unlisted code comes back lower-cased.
 */
#include "l10n/language_code.h"

#include <QHash>

namespace LanguageCode {

QString canonical(const QString& code) {
    static const QHash<QString, QString> replaced{
        {QStringLiteral("iw"), QStringLiteral("he")}, {QStringLiteral("in"), QStringLiteral("id")},
        {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
        {QStringLiteral("mo"), QStringLiteral("ro")},
    };
    const QString lower = code.trimmed().toLower();
    return replaced.value(lower, lower);
}

} // namespace LanguageCode
