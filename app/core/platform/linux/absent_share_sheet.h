#pragma once

#include "core/platform/share_sheet.h"

// This desktop has no share sheet; sharing falls back to the clipboard (ShareService).
class AbsentShareSheet : public IShareSheet {
public:
    bool share(const QString&, const QString&) override { return false; }
};
