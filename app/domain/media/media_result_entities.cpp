/*
 * Derives counts, id lists and labels from the operation results, reading the item statuses rather
 * than the server's totals.
 */
#include "domain/media/media_result_entities.h"

#include <algorithm>

int MediaCopyBetweenResultEntity::landed() const {
    return int(std::count_if(items.cbegin(), items.cend(), [](const auto& item) { return item.landed(); }));
}

// Keeps the order of the items. Media 1 "moved", 2 "relinked" and 3 with another status give {1,
// 2}; leftContextIds() gives {1}.
QList<qint64> MediaMoveBetweenResultEntity::movedIds() const {
    QList<qint64> ids;
    for (const auto& item : items)
        if (item.isMoved())
            ids.append(item.mediaId);
    return ids;
}

QList<qint64> MediaMoveBetweenResultEntity::leftContextIds() const {
    QList<qint64> ids;
    for (const auto& item : items)
        if (item.status == u"moved")
            ids.append(item.mediaId);
    return ids;
}

QString EditVersionEntity::resolution() const {
    return QString::number(width) + QStringLiteral(" \u00D7 ") + QString::number(height);
}

// An empty list has no edits either.
bool EditVersionsEntity::hasEdits() const {
    return std::any_of(versions.cbegin(), versions.cend(), [](const auto& v) { return v.versionNo != 0; });
}
