/*
 * Builds the category tree from a flat list, translates status words to enums and back, and
 * answers which video qualities can be played or requested. The tree is made in two passes: rows
 * are first grouped by parent id, then copied recursively from the roots down. Status parsing
 * matches exactly and falls back to unknown, so an unfamiliar word never fails. The HD answers
 * combine the reported status with the available heights, and a tall enough tier outweighs the
 * status.
 */
#include "domain/global_gallery/gallery_entities.h"

#include <QHash>

namespace {

// Returns a copy of the node with its subtree filled in depth first. Any children the input row
// already carried are dropped, so the result depends on parent ids alone. onPath holds the ids
// from the root down to the current node and is shared by the whole recursion.
GalleryCategoryEntity withChildren(const GalleryCategoryEntity& node,
                                   const QHash<qint64, QList<int>>& childrenOf,
                                   const QList<GalleryCategoryEntity>& flat, QSet<qint64>& onPath) {
    GalleryCategoryEntity copy = node;
    copy.children.clear();
    onPath.insert(node.id);
    const auto it = childrenOf.constFind(node.id);
    if (it != childrenOf.constEnd()) {
        for (int index : *it) {
            const GalleryCategoryEntity& child = flat.at(index);
            if (onPath.contains(child.id))
                continue; // a repeated id naming itself through its parent; never loop
            copy.children.append(withChildren(child, childrenOf, flat, onPath));
        }
    }
    // Leaving the node frees its id again, so the set blocks only ancestors; the same id may still
    // appear in a sibling branch.
    onPath.remove(node.id);
    return copy;
}

} // namespace

// Groups row indexes by parent, then expands the roots. With rows 1 (no parent), 2 (parent 1) and
// 3 (parent 9, not in the list), childrenOf[1] holds index 1 and the roots are indexes 0 and 2, so
// an orphan becomes a root instead of vanishing.
QList<GalleryCategoryEntity> GalleryCategoryEntity::buildTree(const QList<GalleryCategoryEntity>& flat) {
    QSet<qint64> ids;
    for (const auto& category : flat)
        ids.insert(category.id);
    QHash<qint64, QList<int>> childrenOf;
    QList<int> roots;
    for (int i = 0; i < flat.size(); ++i) {
        const auto& category = flat.at(i);
        // Ids are collected beforehand so that a child listed ahead of its parent still finds it.
        if (category.parentId && ids.contains(*category.parentId))
            childrenOf[*category.parentId].append(i);
        else
            roots.append(i);
    }
    QList<GalleryCategoryEntity> result;
    result.reserve(roots.size());
    QSet<qint64> onPath;
    for (int index : roots)
        result.append(withChildren(flat.at(index), childrenOf, flat, onPath));
    return result;
}

// The comparison is case-sensitive, and absent, empty and unrecognised texts all end as unknown.
HlsStatus hlsStatusFromText(const std::optional<QString>& text) {
    if (!text)
        return HlsStatus::unknown;
    if (*text == QLatin1String("pending"))
        return HlsStatus::pending;
    if (*text == QLatin1String("building"))
        return HlsStatus::building;
    if (*text == QLatin1String("ready"))
        return HlsStatus::ready;
    if (*text == QLatin1String("failed"))
        return HlsStatus::failed;
    if (*text == QLatin1String("not_needed"))
        return HlsStatus::notNeeded;
    return HlsStatus::unknown;
}

HdStatus hdStatusFromText(const std::optional<QString>& text) {
    if (!text)
        return HdStatus::unknown;
    if (*text == QLatin1String("none"))
        return HdStatus::none;
    if (*text == QLatin1String("processing"))
        return HdStatus::processing;
    if (*text == QLatin1String("ready"))
        return HdStatus::ready;
    if (*text == QLatin1String("not_needed"))
        return HdStatus::notNeeded;
    return HdStatus::unknown;
}

VideoQualityRequestResult videoQualityResultFromText(const std::optional<QString>& text) {
    if (!text)
        return VideoQualityRequestResult::unknown;
    if (*text == QLatin1String("ready"))
        return VideoQualityRequestResult::ready;
    if (*text == QLatin1String("processing"))
        return VideoQualityRequestResult::processing;
    if (*text == QLatin1String("not_needed"))
        return VideoQualityRequestResult::notNeeded;
    return VideoQualityRequestResult::unknown;
}

// The switch has no default label, so a compiler that checks enum switches can report an
// enumerator added later without a text.
QString hlsStatusText(HlsStatus s) {
    switch (s) {
    case HlsStatus::pending:
        return QStringLiteral("pending");
    case HlsStatus::building:
        return QStringLiteral("building");
    case HlsStatus::ready:
        return QStringLiteral("ready");
    case HlsStatus::failed:
        return QStringLiteral("failed");
    case HlsStatus::notNeeded:
        return QStringLiteral("not_needed");
    case HlsStatus::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QString hdStatusText(HdStatus s) {
    switch (s) {
    case HdStatus::none:
        return QStringLiteral("none");
    case HdStatus::processing:
        return QStringLiteral("processing");
    case HdStatus::ready:
        return QStringLiteral("ready");
    case HdStatus::notNeeded:
        return QStringLiteral("not_needed");
    case HdStatus::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

std::optional<QString> VideoInfoEntity::tierMasterUrl(qint64 height) const {
    const auto it = tierMasterUrls.constFind(height);
    // An empty URL for the tier counts as missing and falls through to the derived one.
    if (it != tierMasterUrls.constEnd() && !it->isEmpty())
        return *it;
    if (hlsUrl && !hlsUrl->isEmpty() && hlsUrl->contains(QLatin1Char('/'))) {
        // Replaces everything after the last slash: "/v/7/master.m3u8" with height 720 becomes
        // "/v/7/720/master.m3u8". The tier's existence is not checked against availableHeights.
        const int slash = hlsUrl->lastIndexOf(QLatin1Char('/'));
        return hlsUrl->left(slash) + QLatin1Char('/') + QString::number(height) +
               QStringLiteral("/master.m3u8");
    }
    return std::nullopt;
}

namespace {
bool hasFullHdTier(const QList<qint64>& heights) {
    for (qint64 h : heights)
        if (h >= 1080)
            return true;
    return false;
}
} // namespace

bool VideoInfoEntity::isHdReady() const {
    return hdStatus == HdStatus::ready || hasFullHdTier(availableHeights);
}

bool VideoInfoEntity::isHdProcessing() const {
    // Readiness wins: with a 1080 tier already listed, a status of processing no longer counts as
    // processing.
    return !isHdReady() && hdStatus == HdStatus::processing;
}

// A request is possible for the none and unknown statuses, as long as no tier reaches 1080.
bool VideoInfoEntity::canRequestHd() const {
    if (hdStatus == HdStatus::ready || hasFullHdTier(availableHeights))
        return false;
    return hdStatus != HdStatus::processing && hdStatus != HdStatus::notNeeded;
}
