#pragma once

#include <optional>

// The state of one row of the upload queue, stored as its number.
enum class UploadStatus { queued = 0, uploading = 1, paused = 2, completed = 3, failed = 4, duplicate = 5 };

// Every status but failed marks the local file as sent: it cannot be chosen again.
constexpr bool locksAsset(UploadStatus status) {
    return status != UploadStatus::failed;
}

// Completed or duplicate: the server holds the file.
constexpr bool isStoredOnServer(UploadStatus status) {
    return status == UploadStatus::completed || status == UploadStatus::duplicate;
}

constexpr std::optional<UploadStatus> uploadStatusFromNumber(int number) {
    if (number < 0 || number > 5)
        return std::nullopt;
    return static_cast<UploadStatus>(number);
}

inline bool isValidUploadStatus(long long value) { return value >= 0 && value <= 5; }
