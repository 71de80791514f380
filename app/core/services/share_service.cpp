/*
 * Offers a message to the system share sheet and falls back to the clipboard when the sheet does
 * not take it. share() builds on shareOrCopy() and adds only the notice, which an empty text
 * switches off.
 */
#include "core/services/share_service.h"

#include "core/platform/clipboard.h"
#include "core/platform/share_sheet.h"
#include "core/services/snackbar_service.h"

ShareService::ShareService(std::shared_ptr<IShareSheet> sheet, std::shared_ptr<IClipboard> clipboard,
                           std::shared_ptr<ISnackbarService> notices)
    : m_sheet(std::move(sheet))
    , m_clipboard(std::move(clipboard))
    , m_notices(std::move(notices)) {}

void ShareService::copyLink(const QString& link, const QString& copiedNotice) {
    m_clipboard->setText(link);
    if (!copiedNotice.isEmpty())
        m_notices->showSnackbar(copiedNotice);
}

void ShareService::share(const QString& message, const QString& link, const QString& copiedNotice,
                         const QString& subject) {
    if (shareOrCopy(message, link, subject))
        return;
    if (!copiedNotice.isEmpty())
        m_notices->showSnackbar(copiedNotice);
}

bool ShareService::shareOrCopy(const QString& message, const QString& link, const QString& subject) {
    // An empty message shares the bare link; the fallback below copies only the link, so any text
    // around it in the message is not copied.
    if (m_sheet->share(message.isEmpty() ? link : message, subject))
        return true;
    m_clipboard->setText(link);
    return false;
}
