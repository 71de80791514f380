#pragma once

#include "domain/cleanup/cleanup_entities.h"

#include <QList>
#include <QString>

enum class CleanupStatus { loading, loaded, failure };

// One answer that can be taken back.
struct CleanupUndoEntry {
    CleanupFileEntity file;
    CleanupDecision decision = CleanupDecision::keep;
    bool operator==(const CleanupUndoEntry& other) const {
        return file.id == other.file.id && decision == other.decision;
    }
};

// The review of one space. An equal state is never published.
struct CleanupState {
    CleanupStatus status = CleanupStatus::loading;
    QList<CleanupFileEntity> files; // the deck, front card first
    CleanupStatsEntity stats;
    bool hasMore = false;           // the last batch came full
    bool isLoadingMore = false;
    QList<CleanupUndoEntry> undoStack; // oldest first
    bool isUndoing = false;
    QString errorMessage;           // of the failure that ended the first load
    qint64 messageSeq = 0;
    QString message;

    bool isDone() const { return status == CleanupStatus::loaded && files.isEmpty() && !hasMore; }
    bool canUndo() const { return !undoStack.isEmpty(); }
    bool operator==(const CleanupState&) const = default;
};

// The statistics after an answer, and after taking one back; never below 0.
CleanupStatsEntity cleanupStatsAfterDecision(CleanupStatsEntity stats, const CleanupFileEntity& file,
                                             CleanupDecision decision);
CleanupStatsEntity cleanupStatsAfterUndo(CleanupStatsEntity stats, const CleanupFileEntity& file,
                                         CleanupDecision decision);
