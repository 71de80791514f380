/*
 * Copies an invite link or hands it with a message to the share service; a blank link returns
 * false before either service is fetched.
 */
#include "presentation/family_invite/invite_links.h"

#include "core/di/service_locator.h"
#include "core/platform/clipboard.h"
#include "core/services/share_service.h"

bool InviteLinks::copy(const QString& link) const {
    if (link.trimmed().isEmpty())
        return false;
    sl().get<IClipboard>()->setText(link);
    return true;
}

bool InviteLinks::share(const QString& message, const QString& link) const {
    if (link.trimmed().isEmpty())
        return false;
    return sl().get<ShareService>()->shareOrCopy(message, link);
}
