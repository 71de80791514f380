#pragma once

#include <QString>
#include <optional>

// A new version of the application announced by the server.
struct AppUpdateEvent {
    QString platform;
    std::optional<QString> version;
    std::optional<QString> url;
    std::optional<QString> storeUrl;

    std::optional<QString> installerUrl() const { return url && !url->isEmpty() ? url : std::nullopt; }
    std::optional<QString> storePageUrl() const { return storeUrl && !storeUrl->isEmpty() ? storeUrl : std::nullopt; }
    // The announcements for this build's operating system; the desktop build answers to "linux".
    bool matchesPlatform() const { return platform.toLower() == QLatin1String(kPlatformName); }
    static constexpr const char* kPlatformName = "linux";
};
