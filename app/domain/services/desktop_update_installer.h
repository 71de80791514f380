#pragma once

#include "domain/services/app_update_event.h"

#include <QCoroTask>

#include <functional>
#include <optional>

// How an update ended when the installer could not be handed to the desktop.
enum class DesktopUpdateResult {
    openedDownloadPage, // the browser shows the download page instead
    failed,             // not even the download page could be opened
};

// Fetches the offered package, checks it and hands it to the desktop's software installer, then ends
// the application; whatever goes wrong sends the user to the download page.
class IDesktopUpdateInstaller {
public:
    virtual ~IDesktopUpdateInstaller() = default;
    // `onProgress` gets the downloaded share 0..1, or -1 while the total is unknown. Nothing is
    // answered when the installer was launched: the application is then quitting.
    virtual QCoro::Task<std::optional<DesktopUpdateResult>> install(AppUpdateEvent offer,
                                                                    std::function<void(double)> onProgress) = 0;
};
