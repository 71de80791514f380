#pragma once

#include "data/global_gallery/media_file_model.h"
#include "domain/geo/geo_entities.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <optional>

// The wire records of the places feature. A missing or null value reads as its default; a value of
// another JSON kind, a place without "id" or an unreadable media file throws DecodeError, so the
// whole answer fails. Numbers of any JSON kind are read; whole ones are truncated.

struct GeoCluster {
    double lat = 0.0;
    double lon = 0.0;
    qint64 count = 0;
    std::optional<qint64> sampleId;
    std::optional<QString> sampleFileHash;
    std::optional<QString> samplePublicId;

    static GeoCluster fromJson(const QJsonObject& json);
    GeoClusterEntity toEntity() const;
};

struct GeoClustersResponse {
    double cellDeg = 0.0;
    QList<GeoCluster> clusters;

    static GeoClustersResponse fromJson(const QJsonObject& json);
    GeoClustersResultEntity toEntity() const;
};

struct GeoClusterPhotosResponse {
    qint64 total = 0;
    qint64 page = 1;
    qint64 perPage = 60;
    QList<MediaFile> items;

    static GeoClusterPhotosResponse fromJson(const QJsonObject& json);
    GeoClusterPhotosResultEntity toEntity() const;
};

struct GeoPlace {
    qint64 id = 0; // required
    QString name;
    QString admin1Code;
    QString countryCode;
    qint64 population = 0;

    static GeoPlace fromJson(const QJsonObject& json);
    GeoPlaceEntity toEntity() const;
};

struct GeoPlacesResponse {
    qint64 total = 0;
    qint64 page = 1;
    qint64 perPage = 50;
    QList<GeoPlace> items;

    static GeoPlacesResponse fromJson(const QJsonObject& json);
    GeoPlacesResultEntity toEntity() const;
};

struct GeoCountry {
    QString countryCode;
    QString name;

    static GeoCountry fromJson(const QJsonObject& json);
    // The countries answer: a JSON array of country objects.
    static QList<GeoCountry> listFromJson(const QJsonArray& json);
    GeoCountryEntity toEntity() const;
};
