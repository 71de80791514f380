#pragma once

#include "core/services/timer_scheduler.h"
#include "domain/geo/geo_usecases.h"
#include "presentation/geo_map/geo_map_cluster_model.h"
#include "presentation/geo_map/geo_map_state.h"
#include "presentation/media_viewer/media_viewer_params.h"

#include <QCoroTask>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class ISnackbarService;
class ServiceLocator;

struct GeoMapBlocDeps {
    std::shared_ptr<GetGeoClustersUsecase> getClusters;
    std::shared_ptr<GetGeoClusterPhotosUsecase> getClusterPhotos;
    std::shared_ptr<ITimerScheduler> timers; // the pause that turns camera steps into one request
    std::shared_ptr<ISnackbarService> snackbar;
    // Pushes the viewer with these parameters.
    std::function<void(MediaViewerParams)> openViewer;
    QUrl serverBase; // the marker thumbnails are under it
    static GeoMapBlocDeps fromLocator(ServiceLocator& locator);
};

// The map of places of one space: the server's clusters for the visible area, the photos of a tapped
// cluster for the viewer, and the cursor through which the viewer pages on through that cluster.
// Viewport changes are handled 350 ms after the last one; a newer one abandons an older load.
class GeoMapBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service locator: a screen declares a StateHolderProvider")
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(GeoMapClusterModel* clusters READ clusterModel CONSTANT)
    Q_PROPERTY(int clusterCount READ clusterCount NOTIFY stateChanged)
    Q_PROPERTY(double photoCount READ photoCount NOTIFY stateChanged)
    Q_PROPERTY(int zoom READ zoom NOTIFY stateChanged)
    Q_PROPERTY(bool isOpeningCluster READ isOpeningCluster NOTIFY stateChanged)
    Q_PROPERTY(bool hasPhotosToOpen READ hasPhotosToOpen NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(double failureSeq READ failureSeqValue NOTIFY stateChanged)
public:
    static constexpr int kViewportDebounceMs = 350;

    GeoMapBloc(std::optional<qint64> familyId, GeoMapBlocDeps deps, QObject* parent = nullptr);
    ~GeoMapBloc() override;

    const GeoMapState& state() const { return m_state; }
    std::optional<qint64> familyId() const { return m_familyId; }

    void add(const GeoMapViewportChangedEvent& event);
    void add(const GeoMapClusterTappedEvent& event);
    void add(const GeoMapOpenConsumedEvent& event);

    // The next photos of the opened cluster: an empty list when there are no more (or no cluster is
    // open), nothing when the request failed (the same page is asked the next time).
    QCoro::Task<std::optional<MediaFileList>> loadNextCellPage();

    // For QML.
    Q_INVOKABLE void viewportChanged(double west, double south, double east, double north, int zoom);
    Q_INVOKABLE void clusterTapped(int row);
    // The reaction to photos to open: the open is consumed, then the viewer opens at the first of them
    // with a feed that pages on through the cluster.
    Q_INVOKABLE void openPhotos();
    Q_INVOKABLE void showNotice(const QString& text);

    QString statusName() const;
    GeoMapClusterModel* clusterModel() { return &m_model; }
    int clusterCount() const { return int(m_state.clusters.size()); }
    double photoCount() const { return double(m_state.photoCount()); }
    int zoom() const { return int(m_state.zoom); }
    bool isOpeningCluster() const { return m_state.isOpeningCluster; }
    bool hasPhotosToOpen() const { return m_state.photosToOpen.has_value(); }
    QString errorMessage() const { return m_state.errorMessage; }
    double failureSeqValue() const { return double(m_state.failureSeq); }
    // A viewport event is waiting for its pause to end.
    bool isViewportPending() const;

signals:
    void stateChanged();

private:
    // Where the viewer pages on: the opened cluster, the pages received so far.
    struct CellCursor {
        quint64 serial = 0; // which tap made it
        double latitude = 0;
        double longitude = 0;
        qint64 zoom = 0;
        qint64 page = 0;
        qint64 total = 0;
        qint64 loaded = 0;
    };

    void emitState(GeoMapState next);
    QCoro::Task<void> handleViewport(GeoMapViewportChangedEvent event);
    QCoro::Task<void> handleTap(GeoClusterEntity cluster);

    GeoMapBlocDeps m_deps;
    std::optional<qint64> m_familyId;
    GeoMapState m_state;
    GeoMapClusterModel m_model;
    ITimerScheduler::Handle m_debounce = 0;
    quint64 m_viewportGeneration = 0;
    std::optional<CellCursor> m_cursor;
    quint64 m_nextCursorSerial = 1;
};
