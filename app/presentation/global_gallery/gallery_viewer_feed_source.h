#pragma once

#include "presentation/media_viewer/media_viewer_feed_delegate.h"

#include <QPointer>

class GlobalGalleryBloc;

// How the viewer opened from a gallery tile pages beyond the tapped day, in both directions, through
// everything the gallery shows: files the tree holds already, else the gallery's next list page, next
// undated page or next timeline month. It keeps no state: after each wait it trusts only what the
// gallery's state says then (the tree may have been reloaded, filtered or pruned meanwhile).
class GalleryViewerFeedSource {
public:
    explicit GalleryViewerFeedSource(GlobalGalleryBloc* bloc)
        : m_bloc(bloc) {}

    MediaViewerFeedDelegate delegate() const;

    // Files after (before) the anchor; an empty list at a certain end; nothing when no answer is
    // possible now (the state is not loaded, the anchor is gone, a load failed).
    static QCoro::Task<std::optional<MediaFileList>> loadAfter(QPointer<GlobalGalleryBloc> bloc,
                                                               MediaFilePtr anchor);
    static QCoro::Task<std::optional<MediaFileList>> loadBefore(QPointer<GlobalGalleryBloc> bloc,
                                                                MediaFilePtr anchor);

private:
    QPointer<GlobalGalleryBloc> m_bloc;
};
