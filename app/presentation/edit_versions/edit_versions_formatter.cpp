/*
 * Turns a timestamp and a byte count into localized text. The static functions take the language
 * or catalogue as an argument, while the instance methods look up the current one on each call and
 * pass it on. ICU picks the date layout, and Qt's long date format steps in when ICU reports an
 * error.
 */
#include "presentation/edit_versions/edit_versions_formatter.h"

#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"

#include <QLocale>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <cmath>
#include <memory>

namespace {
QString fromIcu(const icu::UnicodeString& text) {
    // Both types hold UTF-16 code units, so the buffer is read without conversion; QString copies
    // it, and the result outlives the ICU string.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}
} // namespace

QString EditVersionsFormatter::date(const QString& languageCode, const QDateTime& dateTime) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(languageCode.toLatin1().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator)
        return QLocale(languageCode).toString(dateTime.date(), QLocale::LongFormat);
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("yMMMMd"), status);
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status))
        return QLocale(languageCode).toString(dateTime.date(), QLocale::LongFormat);
    icu::UnicodeString text;
    // UDate counts milliseconds since the epoch as a double, the same unit and origin as
    // toMSecsSinceEpoch.
    format.format(UDate(double(dateTime.toMSecsSinceEpoch())), text);
    return fromIcu(text);
}

QString EditVersionsFormatter::size(const AppLocalizations& l10n, qint64 bytes) {
    constexpr qint64 kMiB = 1024 * 1024;
    if (bytes >= kMiB)
        return l10n.editVersionsSizeMb(QString::number(double(bytes) / double(kMiB), 'f', 1));
    // 1,536 bytes give 1.5 and so "2"; 1,048,575 bytes still land here and give "1024".
    return l10n.editVersionsSizeKb(QString::number(qint64(std::round(double(bytes) / 1024.0))));
}

QString EditVersionsFormatter::dateText(const QDateTime& dateTime) const {
    return date(currentLocalizationsOrEnglish()->localeName(), dateTime);
}

QString EditVersionsFormatter::sizeText(double bytes) const {
    return size(*currentLocalizationsOrEnglish(), qint64(bytes));
}
