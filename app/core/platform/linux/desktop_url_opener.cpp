/*
 * Passes an address to the desktop only once isOpenable accepts it; false covers both a refused
 * address and one the desktop could not open.
 */
#include "core/platform/linux/desktop_url_opener.h"

#include <QDesktopServices>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUrlOpener, "quillane.platform.url")

bool DesktopUrlOpener::open(const QUrl& url) {
    if (!isOpenable(url)) {
        // Only the scheme: the rest of a refused address may carry anything.
        qCWarning(lcUrlOpener).noquote() << "refused to open an address with scheme" << url.scheme()
                                         << (url.host().isEmpty() ? "and no host" : "");
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        // The address is left out of this message as well.
        qCWarning(lcUrlOpener) << "the desktop could not open an address";
        return false;
    }
    return true;
}
