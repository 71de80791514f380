#pragma once

#include <QString>

// The system share sheet. This desktop has none: share() answers false, and callers fall back to
// the clipboard with their copied notice (see ShareService).
class IShareSheet {
public:
    virtual ~IShareSheet() = default;
    // Hands a text (a message with a link) to the sheet; false when there is no sheet or it failed.
    virtual bool share(const QString& text, const QString& subject) = 0;
};
