#pragma once

// State of one upload queue row. The numeric values are stored in the sync database; never reorder.
enum class UploadStatus { Queued = 0, Uploading = 1, Paused = 2, Completed = 3, Failed = 4, Duplicate = 5 };

inline bool isValidUploadStatus(long long value) {
    return value >= 0 && value <= 5;
}
