/*
 * Passes a non-empty message to the snackbar service, looked up at each call.
 */
#include "presentation/family_shared/family_notices.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"

void FamilyNotices::show(const QString& message) const {
    if (message.isEmpty())
        return;
    sl().get<ISnackbarService>()->showSnackbar(message);
}
