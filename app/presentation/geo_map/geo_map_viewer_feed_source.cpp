/*
 * Pages the viewer on through the map's bloc, held weakly so that a viewer outliving the map gets
 * nothing more.
 */
#include "presentation/geo_map/geo_map_viewer_feed_source.h"

#include "presentation/geo_map/geo_map_bloc.h"

QCoro::Task<std::optional<MediaFileList>> GeoMapViewerFeedSource::loadAfter(QPointer<GeoMapBloc> bloc) {
    if (!bloc)
        co_return std::nullopt;
    auto task = bloc->loadNextCellPage();
    co_return co_await std::move(task);
}

MediaViewerFeedDelegate GeoMapViewerFeedSource::delegate() const {
    MediaViewerFeedDelegate d;
    // The lambda captures this copy instead of the source object, so the delegate may outlive it.
    const QPointer<GeoMapBloc> bloc = m_bloc;
    d.loadAfter = [bloc](MediaFilePtr) { return loadAfter(bloc); };
    return d;
}
