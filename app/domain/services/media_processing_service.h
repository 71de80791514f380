#pragma once

#include <QObject>

// Tracker of the server-side processing of uploaded media: it watches the ids it is given (realtime
// stream, with polling as the fallback) and reports each one that the server has finished.
class IMediaProcessingService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~IMediaProcessingService() override = default;

    // Ids not above 0 are ignored; a new id starts with a poll counter of 0.
    virtual void track(qint64 mediaId) = 0;
    // Ids that were never tracked are accepted; with nothing left to watch the tracker goes quiet.
    virtual void untrack(qint64 mediaId) = 0;

signals:
    // The stream of completed media ids.
    void mediaCompleted(qint64 mediaId);
};
