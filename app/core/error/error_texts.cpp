#include "core/error/error_texts.h"

#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"

QString errorText(const QString& key) {
    // The catalogue the root view registered for the current language, English while none is.
    const auto catalogue = currentLocalizationsOrEnglish();
    const QString text = catalogue ? catalogue->text(key) : QString();
    return text.isEmpty() ? key : text;
}
