/*
 * Turns camera moves into cluster requests and taps into photo requests, and publishes the answers
 * through one GeoMapState. A viewport event waits in a timer before handleViewport loads its
 * clusters, which emitState hands to the marker model. A tap loads the first page of photos into
 * photosToOpen and sets m_cursor; openPhotos consumes them and opens the viewer, and
 * loadNextCellPage then moves along that cursor. The viewport and tap handlers can overlap, so
 * each copies m_state afresh after its wait.
 */
#include "presentation/geo_map/geo_map_bloc.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "presentation/geo_map/geo_map_viewer_feed_source.h"
#include "presentation/media_viewer/media_viewer_opener.h"

#include <QPointer>

GeoMapBlocDeps GeoMapBlocDeps::fromLocator(ServiceLocator& s) {
    GeoMapBlocDeps d;
    d.getClusters = s.get<GetGeoClustersUsecase>();
    d.getClusterPhotos = s.get<GetGeoClusterPhotosUsecase>();
    d.timers = s.get<ITimerScheduler>();
    d.snackbar = s.get<ISnackbarService>();
    d.openViewer = [](MediaViewerParams params) { MediaViewerOpener::create(nullptr, nullptr)->open(std::move(params)); };
    d.serverBase = ApiSettings::baseUri();
    return d;
}

// m_deps is declared before m_model and so is filled when the model reads serverBase from it; the
// deps parameter has been moved from by then.
GeoMapBloc::GeoMapBloc(std::optional<qint64> familyId, GeoMapBlocDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_familyId(familyId)
    , m_model(m_deps.serverBase) {}

GeoMapBloc::~GeoMapBloc() {
    // The timer's callback captures a bare this, so a pending one must not outlive the bloc.
    if (m_debounce && m_deps.timers)
        m_deps.timers->cancel(m_debounce);
}

QString GeoMapBloc::statusName() const {
    switch (m_state.status) {
    case GeoMapStatus::initial:
        return QStringLiteral("initial");
    case GeoMapStatus::loading:
        return QStringLiteral("loading");
    case GeoMapStatus::loaded:
        return QStringLiteral("loaded");
    case GeoMapStatus::failure:
        return QStringLiteral("failure");
    }
    return {};
}

bool GeoMapBloc::isViewportPending() const {
    return m_debounce && m_deps.timers && m_deps.timers->isActive(m_debounce);
}

void GeoMapBloc::emitState(GeoMapState next) {
    // Compared before the move replaces the old clusters. The model is left alone when they are
    // equal, and otherwise updated before stateChanged, so that listeners find rows and
    // clusterCount in step.
    const bool clustersChanged = next.clusters != m_state.clusters;
    m_state = std::move(next);
    if (clustersChanged)
        m_model.setClusters(m_state.clusters);
    emit stateChanged();
}

void GeoMapBloc::showNotice(const QString& text) {
    if (m_deps.snackbar && !text.isEmpty())
        m_deps.snackbar->showSnackbar(text);
}

void GeoMapBloc::add(const GeoMapViewportChangedEvent& event) {
    // Only the last of a burst of camera steps is handled, once they have paused.
    if (m_debounce)
        m_deps.timers->cancel(m_debounce);
    // Each event restarts the pause: moves at 0, 200 and 400 ms lead to one request at 750 ms,
    // with the last move's bounds.
    m_debounce = m_deps.timers->singleShot(kViewportDebounceMs, [this, event] {
        // Zero means no event is waiting, so the next one does not cancel a timer that has already
        // fired.
        m_debounce = 0;
        QCoro::connect(handleViewport(event), this, [] {});
    });
}

void GeoMapBloc::viewportChanged(double west, double south, double east, double north, int zoom) {
    add(GeoMapViewportChangedEvent{west, south, east, north, zoom});
}

QCoro::Task<void> GeoMapBloc::handleViewport(GeoMapViewportChangedEvent event) {
    QPointer<GeoMapBloc> self(this);
    const quint64 generation = ++m_viewportGeneration;
    GeoMapState loading = m_state;
    loading.status = GeoMapStatus::loading;
    emitState(std::move(loading));
    auto getClusters = m_deps.getClusters;
    GetGeoClustersParams params{event.west, event.south, event.east, event.north, event.zoom, m_familyId};
    auto task = (*getClusters)(std::move(params));
    const Result<GeoClustersResultEntity> result = co_await std::move(task);
    // A newer viewport's load took over: this one's answer is dropped.
    if (!self || generation != m_viewportGeneration)
        co_return;
    // A tap may have set isOpeningCluster or photosToOpen during the wait; going on from the
    // earlier copy would undo that.
    GeoMapState next = m_state;
    if (result.ok()) {
        next.status = GeoMapStatus::loaded;
        next.clusters = result.value().clusters;
        next.cellDeg = result.value().cellDeg;
        next.zoom = event.zoom;
        next.errorMessage.clear();
    } else {
        // The clusters on the map and the zoom they were loaded at stay.
        next.status = GeoMapStatus::failure;
        next.errorMessage = result.failure().message;
        // Grows with each failure, so a repeat with the same text can be told from the first.
        next.failureSeq += 1;
    }
    emitState(std::move(next));
}

void GeoMapBloc::add(const GeoMapClusterTappedEvent& event) {
    // Taps are dropped, not queued, while a cluster is opening. handleTap sets the flag before its
    // first wait, so a second tap already sees it.
    if (m_state.isOpeningCluster)
        return;
    QCoro::connect(handleTap(event.cluster), this, [] {});
}

void GeoMapBloc::clusterTapped(int row) {
    // A row without a cluster is ignored. handleTap takes its cluster by value, so the model may
    // change while the photos load.
    if (const GeoClusterEntity* cluster = m_model.at(row))
        add(GeoMapClusterTappedEvent{*cluster});
}

QCoro::Task<void> GeoMapBloc::handleTap(GeoClusterEntity cluster) {
    QPointer<GeoMapBloc> self(this);
    // The cluster is named by the zoom it was loaded at, not by the map's zoom now.
    const qint64 zoom = m_state.zoom;
    GeoMapState opening = m_state;
    opening.isOpeningCluster = true;
    emitState(std::move(opening));
    auto getPhotos = m_deps.getClusterPhotos;
    GetGeoClusterPhotosParams params;
    params.latitude = cluster.latitude;
    params.longitude = cluster.longitude;
    params.zoom = zoom;
    params.page = 1;
    params.familyId = m_familyId;
    auto task = (*getPhotos)(std::move(params));
    const Result<GeoClusterPhotosResultEntity> result = co_await std::move(task);
    if (!self)
        co_return;
    GeoMapState next = m_state;
    next.isOpeningCluster = false;
    if (!result.ok()) {
        // Without a cursor loadNextCellPage returns an empty list, so paging does not go on
        // through the cluster opened before.
        m_cursor.reset();
        next.status = GeoMapStatus::failure;
        next.errorMessage = result.failure().message;
        next.failureSeq += 1;
    } else if (result.value().files.isEmpty()) {
        m_cursor.reset();
    } else {
        const GeoClusterPhotosResultEntity& page = result.value();
        // A fresh serial for each opened cluster, even the same one again, lets a late page tell
        // whether its cursor is still the current one.
        m_cursor = CellCursor{m_nextCursorSerial++, cluster.latitude, cluster.longitude, zoom, page.page, page.total,
                              qint64(page.files.size())};
        next.photosToOpen = page.files;
    }
    emitState(std::move(next));
}

void GeoMapBloc::add(const GeoMapOpenConsumedEvent&) {
    GeoMapState next = m_state;
    next.photosToOpen.reset();
    emitState(std::move(next));
}

void GeoMapBloc::openPhotos() {
    if (!m_state.photosToOpen)
        return;
    const MediaFileList files = *m_state.photosToOpen;
    // Consumed before the viewer opens, so a repeated call finds nothing and returns. The files
    // were copied first because this resets them.
    add(GeoMapOpenConsumedEvent{});
    MediaViewerParams params;
    params.files = files;
    params.initialIndex = 0;
    params.feedDelegate = GeoMapViewerFeedSource(this).delegate();
    if (m_deps.openViewer)
        m_deps.openViewer(std::move(params));
}

QCoro::Task<std::optional<MediaFileList>> GeoMapBloc::loadNextCellPage() {
    // With a total of 120 and pages of 50, loaded goes 50, 100, 120, and the next call ends here
    // without a request.
    if (!m_cursor || m_cursor->loaded >= m_cursor->total)
        co_return MediaFileList{};
    QPointer<GeoMapBloc> self(this);
    // A copy, because a tap can replace or clear m_cursor during the wait.
    const CellCursor asked = *m_cursor;
    auto getPhotos = m_deps.getClusterPhotos;
    GetGeoClusterPhotosParams params;
    params.latitude = asked.latitude;
    params.longitude = asked.longitude;
    params.zoom = asked.zoom;
    params.page = asked.page + 1;
    params.familyId = m_familyId;
    auto task = (*getPhotos)(std::move(params));
    const Result<GeoClusterPhotosResultEntity> result = co_await std::move(task);
    if (!result.ok())
        co_return std::nullopt; // the cursor stays: the same page is asked again
    const GeoClusterPhotosResultEntity& page = result.value();
    // An empty page ends the paging for this call even below the total, and the cursor stays where
    // it was.
    if (page.files.isEmpty())
        co_return MediaFileList{};
    // Only the cursor this page was asked for moves: another cluster may have been opened meanwhile.
    if (self && m_cursor && m_cursor->serial == asked.serial) {
        m_cursor->page = page.page;
        m_cursor->total = page.total;
        m_cursor->loaded += page.files.size();
    }
    // The files are returned even when the cursor has changed or the bloc is gone; only the
    // bookkeeping is skipped then.
    co_return MediaFileList(page.files);
}
