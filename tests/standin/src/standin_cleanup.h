#pragma once

#include "standin_server.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// The clean-up review: per space, the media the server suggests removing, and the user's answers.
struct StandinCleanupStore {
    QHash<qint64, QList<qint64>> suggestions; // by space, in the order the stack hands them out
    QHash<qint64, QString> decisions;         // media id -> "keep" or "trash"
    // Every decision and undo as it was applied: "decide 12 trash", "undo 12".
    QStringList log;
    // Answers every decision and undo with {"success": false} and changes nothing.
    bool refuse = false;
    // Media whose preview address is absolute (the others' are relative to the server).
    QSet<qint64> absolutePreviews;
    // Preview addresses given as they are (another host, for tests).
    QHash<qint64, QString> previewOverrides;
};

// "/cleanup/stats", "/cleanup/stack" (space by "ctx" and "family_id" in the query), "/cleanup/decide"
// and "/cleanup/undo" (the same in the body). A "trash" answer moves the medium to its space's trash,
// its undo brings it back. A family needs membership (404) and "cleanup_media" (403).
void registerCleanupRoutes(StandinServer& server);

// Suggests `count` of a space's photos (every third one that is neither trashed nor hidden), the
// first `large` of them with their full-size original as preview.
void standinSuggestCleanup(StandinServer& server, qint64 space, int count, int large = 0);

// The demo's suggestions (for --seed): 70 in the personal space, 20 in the family the demo owns.
void registerCleanupSeed(StandinServer& server);
