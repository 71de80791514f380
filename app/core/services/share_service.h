#pragma once

#include <QString>

#include <memory>

class IClipboard;
class IShareSheet;
class ISnackbarService;

// Copying and sharing a link, as every screen does it: copy puts the link on the clipboard and
// shows the caller's copied notice; share hands the message to the system share sheet and, where
// there is none (this desktop) or it fails, copies the link and shows the notice instead.
class ShareService {
public:
    ShareService(std::shared_ptr<IShareSheet> sheet, std::shared_ptr<IClipboard> clipboard,
                 std::shared_ptr<ISnackbarService> notices);

    void copyLink(const QString& link, const QString& copiedNotice);
    void share(const QString& message, const QString& link, const QString& copiedNotice,
               const QString& subject = {});
    // For screens that show their own feedback: true when the share sheet took the message, false
    // when the link went to the clipboard instead. Shows no notice.
    bool shareOrCopy(const QString& message, const QString& link, const QString& subject = {});

private:
    std::shared_ptr<IShareSheet> m_sheet;
    std::shared_ptr<IClipboard> m_clipboard;
    std::shared_ptr<ISnackbarService> m_notices;
};
