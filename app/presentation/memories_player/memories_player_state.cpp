/*
 * Holds the rules behind the slideshow's state: how a changed copy is made, which file is current,
 * and which files play as video and for how long.
 */
#include "presentation/memories_player/memories_player_state.h"

MemoriesPlayerState MemoriesPlayerState::initial(MediaFileList files) {
    MemoriesPlayerState state;
    state.files = std::move(files);
    return state;
}

MemoriesPlayerState MemoriesPlayerState::copyWith(const Changes& changes) const {
    MemoriesPlayerState next = *this;
    next.status = changes.status.value_or(status);
    next.index = changes.index.value_or(index);
    next.isMuted = changes.isMuted.value_or(isMuted);
    next.isPaused = changes.isPaused.value_or(isPaused);
    if (changes.status == MemoriesPlayerStatus::video)
        next.videoMaxDuration = changes.videoMaxDuration ? changes.videoMaxDuration : videoMaxDuration;
    else
        next.videoMaxDuration.reset();
    return next;
}

MediaFilePtr MemoriesPlayerState::currentFile() const {
    // Index 0 of an empty memory ends here too, which the slideshow takes as its end.
    if (index < 0 || index >= files.size())
        return nullptr;
    return files.at(index);
}

bool isPlayableMemoryVideo(const MediaFileEntity& file) {
    return file.isVideo() && file.durationSec > 0;
}

std::chrono::seconds memoryVideoCap(const MediaFileEntity& file) {
    // A 3 s video gets 3 s, a 5 s one 5 s and a 40 s one 5 s. Callers test isPlayableMemoryVideo()
    // first, as a duration of 0 would give a cap of 0.
    return file.durationSec < 6 ? std::chrono::seconds(file.durationSec) : std::chrono::seconds(5);
}
