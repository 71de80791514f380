/*
 * Holders are counted per media id: the first acquire calls track, the last release calls untrack,
 * and releasing an id that has no count goes straight to untrack.
 */
#include "core/widgets/media_tracking_facade.h"

bool MediaTrackingFacade::acquire(qint64 mediaId) {
    if (!m_tracker || mediaId <= 0)
        return false;
    if (m_counts[mediaId]++ == 0)
        m_tracker->track(mediaId);
    return true;
}

void MediaTrackingFacade::release(qint64 mediaId, bool held) {
    if (!m_tracker)
        return;
    const auto it = m_counts.find(mediaId);
    if (it == m_counts.end()) {
        m_tracker->untrack(mediaId);
        return;
    }
    if (!held)
        return;
    if (--*it <= 0) {
        m_counts.erase(it);
        m_tracker->untrack(mediaId);
    }
}
