#pragma once

#include "domain/geo/geo_entities.h"

#include <QList>
#include <QString>

#include <optional>

enum class GeoMapStatus { initial, loading, loaded, failure };

// What the map of places shows. Every state the holder emits reaches its listeners, equal or not.
struct GeoMapState {
    GeoMapStatus status = GeoMapStatus::initial;
    QList<GeoClusterEntity> clusters;
    double cellDeg = 0.0;
    // The zoom of the last successful cluster load; a tapped cluster's photos are asked at it.
    qint64 zoom = 2;
    // A tapped cluster's first page is loading.
    bool isOpeningCluster = false;
    // A one-shot request to open the viewer with these photos.
    std::optional<MediaFileList> photosToOpen;
    // The message of the last failure; emptied by a successful cluster load.
    QString errorMessage;
    // Grows with every failed request, so that each failure is noticed once (and only once).
    quint64 failureSeq = 0;

    qint64 photoCount() const;
};

// The events of the map of places.
struct GeoMapViewportChangedEvent {
    double west = 0.0;
    double south = 0.0;
    double east = 0.0;
    double north = 0.0;
    qint64 zoom = 0;
};
struct GeoMapClusterTappedEvent {
    GeoClusterEntity cluster;
};
struct GeoMapOpenConsumedEvent {};
