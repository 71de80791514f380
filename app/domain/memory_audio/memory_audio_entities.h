#pragma once

#include <QString>

#include <chrono>
#include <optional>

// One track of the music library a memory may use: offered by the server or uploaded by a user.
struct MemoryAudioTrackEntity {
    qint64 id = 0;
    QString title;
    QString url; // what the preview streams
    std::optional<qint64> durationSec;
    bool isUserUploaded = false; // only such tracks can be deleted

    // The length as a time span, or nothing when the server did not give one.
    std::optional<std::chrono::seconds> duration() const {
        return durationSec ? std::optional<std::chrono::seconds>(*durationSec) : std::nullopt;
    }
    bool operator==(const MemoryAudioTrackEntity&) const = default;
};
