#pragma once

#include "domain/services/app_update_event.h"

#include <QObject>

// Follows the server's processing of uploaded media (thumbnails, video streams) for the ids screens
// ask about, and passes on the server's announcements of new application versions.
class IMediaProcessingService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void track(qint64 mediaId) = 0;
    virtual void untrack(qint64 mediaId) = 0;
    virtual void startRealtime() = 0;
    virtual void stopRealtime() = 0;
signals:
    // Processing of this id ended; listeners filter the ids they care about.
    void mediaCompleted(qint64 mediaId);
    void appUpdateAnnounced(const AppUpdateEvent& event);
};
