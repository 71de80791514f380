/*
 * Hands a non-empty text to the snackbar service, which is looked up at each call.
 */
#include "presentation/people/people_notices.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"

void PeopleNotices::show(const QString& text) const {
    if (!text.isEmpty())
        sl().get<ISnackbarService>()->showSnackbar(text);
}
