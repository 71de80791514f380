/*
 * Estimates the clean-up figures after an answer or its undo, without asking the server. The two
 * functions move the same counters in opposite directions, so a change to one needs its mirror in
 * the other.
 */
#include "presentation/cleanup/cleanup_state.h"

#include <algorithm>

CleanupStatsEntity cleanupStatsAfterDecision(CleanupStatsEntity stats, const CleanupFileEntity& file,
                                             CleanupDecision decision) {
    // The floor keeps outdated figures from going negative. Trashing a 40-byte file out of 100
    // candidate bytes leaves 60 and adds 40 to the space that can be freed.
    stats.candidatesCount = std::max<qint64>(0, stats.candidatesCount - 1);
    stats.candidatesBytes = std::max<qint64>(0, stats.candidatesBytes - file.fileSize);
    if (decision == CleanupDecision::keep) {
        stats.reviewedKept += 1;
    } else {
        stats.reviewedTrashed += 1;
        stats.potentialFreeBytes += file.fileSize;
    }
    return stats;
}

CleanupStatsEntity cleanupStatsAfterUndo(CleanupStatsEntity stats, const CleanupFileEntity& file,
                                         CleanupDecision decision) {
    stats.candidatesCount += 1;
    stats.candidatesBytes += file.fileSize;
    if (decision == CleanupDecision::keep) {
        stats.reviewedKept = std::max<qint64>(0, stats.reviewedKept - 1);
    } else {
        stats.reviewedTrashed = std::max<qint64>(0, stats.reviewedTrashed - 1);
        stats.potentialFreeBytes = std::max<qint64>(0, stats.potentialFreeBytes - file.fileSize);
    }
    return stats;
}
