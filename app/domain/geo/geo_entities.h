#pragma once

#include "domain/global_gallery/media_file_entity.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One cluster of geotagged media: where its media lie on average, how many there are and, when the
// server names one, the newest of them as its sample.
struct GeoClusterEntity {
    double latitude = 0.0;
    double longitude = 0.0;
    qint64 count = 0;
    std::optional<qint64> sampleId;
    std::optional<QString> sampleFileHash;

    // The sample can be shown (and its thumbnail asked for) only with both an id and a hash.
    bool canOpenSample() const { return sampleId && sampleFileHash && !sampleFileHash->isEmpty(); }
    bool operator==(const GeoClusterEntity&) const = default;
};

struct GeoClustersResultEntity {
    double cellDeg = 0.0;
    QList<GeoClusterEntity> clusters; // in the server's order
};

// One page of a cluster's photos.
struct GeoClusterPhotosResultEntity {
    qint64 total = 0;
    qint64 page = 1;
    MediaFileList files;
};

// A named place a photo or an album can be given.
struct GeoPlaceEntity {
    Q_GADGET
    QML_VALUE_TYPE(geoPlace)
    Q_PROPERTY(double id READ idValue CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString admin1Code MEMBER admin1Code CONSTANT)
public:
    qint64 id = 0;
    QString name;
    QString admin1Code; // the first-level administrative division

    double idValue() const { return double(id); }
    bool operator==(const GeoPlaceEntity&) const = default;
};

struct GeoPlacesResultEntity {
    qint64 total = 0;
    QList<GeoPlaceEntity> places; // the first page, in the server's order
};

struct GeoCountryEntity {
    Q_GADGET
    QML_VALUE_TYPE(geoCountry)
    Q_PROPERTY(QString countryCode MEMBER countryCode CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
public:
    QString countryCode;
    QString name;
    bool operator==(const GeoCountryEntity&) const = default;
};
