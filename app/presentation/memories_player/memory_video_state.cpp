/*
 * Holds the rules of the clip's state as pure functions: how a changed copy is made, when the
 * button is busy or takes a tap, and which notice a change calls for. The notice comes from
 * comparing the new state with the status and stale signal that the caller saw last, so the caller
 * has to remember both.
 */
#include "presentation/memories_player/memory_video_state.h"

QString memoryVideoUiStatusName(MemoryVideoUiStatus status) {
    switch (status) {
    case MemoryVideoUiStatus::unknown:
        return QStringLiteral("unknown");
    case MemoryVideoUiStatus::idle:
        return QStringLiteral("idle");
    case MemoryVideoUiStatus::requesting:
        return QStringLiteral("requesting");
    case MemoryVideoUiStatus::generating:
        return QStringLiteral("generating");
    case MemoryVideoUiStatus::ready:
        return QStringLiteral("ready");
    case MemoryVideoUiStatus::downloading:
        return QStringLiteral("downloading");
    case MemoryVideoUiStatus::error:
        return QStringLiteral("error");
    }
    return QStringLiteral("unknown");
}

MemoryVideoState MemoryVideoState::copyWith(const Changes& changes) const {
    // An unset field means "keep": a change that names only the status leaves the address, the
    // flag and the counter as they were.
    MemoryVideoState next = *this;
    if (changes.status)
        next.status = *changes.status;
    if (changes.downloadUrl)
        next.downloadUrl = changes.downloadUrl;
    if (changes.pollingExhausted)
        next.pollingExhausted = *changes.pollingExhausted;
    if (changes.staleSignal)
        next.staleSignal = *changes.staleSignal;
    return next;
}

bool MemoryVideoState::isBusy() const {
    return status == MemoryVideoUiStatus::requesting || status == MemoryVideoUiStatus::downloading ||
           status == MemoryVideoUiStatus::generating;
}

bool MemoryVideoState::takesTap() const {
    if (status == MemoryVideoUiStatus::requesting || status == MemoryVideoUiStatus::downloading)
        return false;
    return status != MemoryVideoUiStatus::generating || pollingExhausted;
}

MemoryVideoNotice memoryVideoNoticeFor(std::optional<MemoryVideoUiStatus> lastStatus, int lastStaleSignal,
                                       const MemoryVideoState& next) {
    // Tested before the status, because a stale request ends in idle, which would give no notice
    // below.
    if (next.staleSignal != lastStaleSignal)
        return MemoryVideoNotice::staleAlert;
    // With no last status the comparison is false, so a first state of generating or error does
    // give a notice.
    if (next.status == lastStatus)
        return MemoryVideoNotice::none;
    switch (next.status) {
    case MemoryVideoUiStatus::generating:
        return MemoryVideoNotice::generationStarted;
    case MemoryVideoUiStatus::ready:
        return lastStatus == MemoryVideoUiStatus::downloading ? MemoryVideoNotice::saved : MemoryVideoNotice::none;
    // Also reached by a failed request or render, not only by a failed download.
    case MemoryVideoUiStatus::error:
        return MemoryVideoNotice::downloadError;
    default:
        return MemoryVideoNotice::none;
    }
}
