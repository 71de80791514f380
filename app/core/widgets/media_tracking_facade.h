#pragma once

#include "domain/services/media_processing_service.h"

#include <QHash>

#include <memory>

// Shares the processing tracker between image views: the tracker keeps one entry per id, so the id is
// tracked while at least one view holds it and untracked when the last holder lets go.
class MediaTrackingFacade {
public:
    explicit MediaTrackingFacade(std::shared_ptr<IMediaProcessingService> tracker)
        : m_tracker(std::move(tracker)) {}

    IMediaProcessingService* tracker() const { return m_tracker.get(); }
    // Starts (or joins) tracking of the id; false when there is no tracker or the id is not above 0.
    bool acquire(qint64 mediaId);
    // held: whether this caller acquired the id. A caller that never held it only reaches the tracker
    // when no one else holds the id either.
    void release(qint64 mediaId, bool held);
    int holders(qint64 mediaId) const { return m_counts.value(mediaId); }

private:
    std::shared_ptr<IMediaProcessingService> m_tracker;
    QHash<qint64, int> m_counts;
};
