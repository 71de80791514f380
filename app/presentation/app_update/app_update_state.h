#pragma once

#include <QObject>
#include <QString>

#include <optional>

enum class AppUpdatePhase { idle, available, downloading, error };

// What the update button shows: the phase, the offered version and the download's progress (0..1
// while the size is known, -1 while downloading without a total, 0 otherwise).
struct AppUpdateState {
    AppUpdatePhase phase = AppUpdatePhase::idle;
    std::optional<QString> version;
    double progress = 0;

    bool isIndeterminate() const { return phase == AppUpdatePhase::downloading && progress < 0; }
    bool operator==(const AppUpdateState&) const = default;
};
