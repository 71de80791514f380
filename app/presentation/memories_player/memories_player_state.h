#pragma once

#include "domain/global_gallery/media_file_entity.h"

#include <chrono>
#include <optional>

enum class MemoriesPlayerStatus { photo, video, finished };

// What the slideshow shows: the current item's kind, its place in the memory's files, the cap of a
// showing video, and the music's mute and the slideshow's pause.
struct MemoriesPlayerState {
    MemoriesPlayerStatus status = MemoriesPlayerStatus::photo;
    int index = 0;
    MediaFileList files;
    std::optional<std::chrono::seconds> videoMaxDuration; // only while the status is video
    bool isMuted = false;
    bool isPaused = false;

    static MemoriesPlayerState initial(MediaFileList files);

    struct Changes {
        std::optional<MemoriesPlayerStatus> status;
        std::optional<int> index;
        std::optional<std::chrono::seconds> videoMaxDuration;
        std::optional<bool> isMuted;
        std::optional<bool> isPaused;
    };
    // The cap survives only a copy that names the video status (the given cap, else the old one).
    MemoriesPlayerState copyWith(const Changes& changes) const;

    MediaFilePtr currentFile() const;
    bool operator==(const MemoriesPlayerState&) const = default;
};

// A video with a known length plays; every other file, a video without a duration too, is a photo.
bool isPlayableMemoryVideo(const MediaFileEntity& file);
// Whole seconds below 6 s play to their end; longer videos stop at 5 s.
std::chrono::seconds memoryVideoCap(const MediaFileEntity& file);
