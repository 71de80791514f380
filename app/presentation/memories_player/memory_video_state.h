#pragma once

#include <QString>

#include <optional>

enum class MemoryVideoUiStatus { unknown, idle, requesting, generating, ready, downloading, error };

QString memoryVideoUiStatusName(MemoryVideoUiStatus status);

// The memory's rendered clip as the player shows it. Once known, the download address is never
// cleared; the exhausted flag says the client stopped asking while the server was still rendering;
// the stale signal grows each time the server reports the memory as stale.
struct MemoryVideoState {
    MemoryVideoUiStatus status = MemoryVideoUiStatus::unknown;
    std::optional<QString> downloadUrl;
    bool pollingExhausted = false;
    int staleSignal = 0;

    struct Changes {
        std::optional<MemoryVideoUiStatus> status;
        std::optional<QString> downloadUrl;
        std::optional<bool> pollingExhausted;
        std::optional<int> staleSignal;
    };
    MemoryVideoState copyWith(const Changes& changes) const;

    // The clip button: busy while a request, a render or a download runs (also after polling gave
    // up); it takes taps except while requesting, downloading, or generating with polling running.
    bool isBusy() const;
    bool takesTap() const;

    bool operator==(const MemoryVideoState&) const = default;
};

// What the player tells the user when the clip's state changes from what it saw last.
enum class MemoryVideoNotice { none, staleAlert, generationStarted, saved, downloadError };
MemoryVideoNotice memoryVideoNoticeFor(std::optional<MemoryVideoUiStatus> lastStatus, int lastStaleSignal,
                                       const MemoryVideoState& next);
