#pragma once

#include "presentation/media_viewer/media_viewer_feed_delegate.h"

#include <QPointer>

class GeoMapBloc;

// How the viewer opened from a cluster pages on: after its last photo, through the cluster's next
// pages (the file it is given is not needed); never before its first one.
class GeoMapViewerFeedSource {
public:
    explicit GeoMapViewerFeedSource(GeoMapBloc* bloc)
        : m_bloc(bloc) {}

    MediaViewerFeedDelegate delegate() const;

    // The cluster's next photos; nothing once the map has gone.
    static QCoro::Task<std::optional<MediaFileList>> loadAfter(QPointer<GeoMapBloc> bloc);

private:
    QPointer<GeoMapBloc> m_bloc;
};
