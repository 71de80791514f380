#pragma once

#include "core/platform/url_opener.h"

// Hands web addresses to QDesktopServices (xdg-open on this desktop).
class DesktopUrlOpener : public IUrlOpener {
public:
    bool open(const QUrl& url) override;
};
