/*
 * Gives QML a few stateless actions on share links, each passed to a service looked up in the
 * locator at the moment of the call. The opening rule sits in a static method that takes its
 * opener as an argument, so it works without the locator.
 */
#include "presentation/shares/share_links.h"

#include "core/di/service_locator.h"
#include "core/platform/url_opener.h"
#include "core/services/share_service.h"
#include "core/services/snackbar_service.h"
#include "domain/shares/share_entities.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"

#include <QUrl>

bool ShareLinks::open(IUrlOpener& opener, const QString& url) {
    const QString text = url.trimmed();
    if (text.isEmpty())
        return false;
    // Strict mode refuses text that tolerant parsing would repair, such as a stray percent sign. A
    // bare word still parses as a relative address and reaches the opener.
    const QUrl address(text, QUrl::StrictMode);
    if (!address.isValid())
        return false;
    return opener.open(address);
}

void ShareLinks::copy(const QString& url) const {
    sl().get<ShareService>()->copyLink(url, currentLocalizationsOrEnglish()->shareLinkCopied());
}

bool ShareLinks::openInBrowser(const QString& url) const {
    if (open(*sl().get<IUrlOpener>(), url))
        return true;
    showNotice(currentLocalizationsOrEnglish()->errorGeneric());
    return false;
}

void ShareLinks::showNotice(const QString& text) const {
    sl().get<ISnackbarService>()->showSnackbar(text);
}

QString ShareLinks::kindLabel(const QString& kind, AppLocalizations* l10n) const {
    if (!l10n)
        return {};
    switch (shareTargetTypeFromText(kind)) {
    case ShareTargetType::file:
        return l10n->shareTypeFile();
    case ShareTargetType::memory:
        return l10n->shareTypeMemory();
    // An album shares the final return with any value outside the enum.
    case ShareTargetType::album:
        break;
    }
    return l10n->shareTypeAlbum();
}
