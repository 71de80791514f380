#pragma once

#include "domain/global_gallery/media_file_entity.h"

#include <QList>
#include <QString>

enum class TrashStatus { loading, loaded, failure };

// The trash of one space as its screen shows it. Every change is a copy with some fields replaced.
struct TrashState {
    TrashStatus status = TrashStatus::loading;
    MediaFileList files;     // in server order
    qint64 total = 0;        // the server's count
    qint64 offset = 0;       // files loaded so far: the next page's offset
    bool hasMore = false;
    bool isLoadingMore = false;
    QList<qint64> selectedIds; // a set kept in the order the ids were added
    bool isMutating = false;
    QString errorMessage;    // of the last failed page
    qint64 retentionDays = 0;
    bool autoPurgeEnabled = false;
    qint64 restoredCount = 0;
    qint64 messageSeq = 0;   // grows with every message, so the same text twice shows twice
    QString message;

    // Loaded and nothing there; a failed load is never empty.
    bool isEmpty() const { return status == TrashStatus::loaded && files.isEmpty(); }
    bool operator==(const TrashState&) const = default;
};
