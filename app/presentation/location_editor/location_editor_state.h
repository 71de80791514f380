#pragma once

#include "domain/geo/geo_entities.h"
#include "domain/media/media_location_entity.h"

#include <QList>
#include <QString>

#include <optional>

enum class LocationEditorStatus { editing, saving, saved, error };

// What the location editor shows and will save: the map's centre (the pin) or, in manual mode, a
// place of the server's lists.
struct LocationEditorState {
    double pinLat = 20.0;
    double pinLon = 0.0;
    bool hasInitialLocation = false; // fixed at the start: it chooses the map's first zoom
    bool manualMode = false;
    QList<GeoCountryEntity> countries;
    bool countriesLoading = false;
    std::optional<GeoCountryEntity> selectedCountry;
    QList<GeoPlaceEntity> places; // the last search's answer
    bool placesLoading = false;
    QString placeQuery;
    qint64 placesTotal = 0;
    std::optional<GeoPlaceEntity> selectedPlace;
    LocationEditorStatus status = LocationEditorStatus::editing;
    std::optional<MediaLocationEntity> result; // the server's answer to the last successful save

    // The fields to replace; a field left out keeps its value, so the selected country and the result
    // can be replaced but never cleared. clearSelectedPlace wins over a selectedPlace given with it.
    struct Changes {
        std::optional<double> pinLat;
        std::optional<double> pinLon;
        std::optional<bool> manualMode;
        std::optional<QList<GeoCountryEntity>> countries;
        std::optional<bool> countriesLoading;
        std::optional<GeoCountryEntity> selectedCountry;
        std::optional<QList<GeoPlaceEntity>> places;
        std::optional<bool> placesLoading;
        std::optional<QString> placeQuery;
        std::optional<qint64> placesTotal;
        std::optional<GeoPlaceEntity> selectedPlace;
        std::optional<LocationEditorStatus> status;
        std::optional<MediaLocationEntity> result;
        bool clearSelectedPlace = false;
    };
    LocationEditorState copyWith(Changes changes) const;

    // The save button's rule, and the state holder's guard: not while saving, and in manual mode only
    // with a place.
    bool canSave() const {
        return status != LocationEditorStatus::saving && !(manualMode && !selectedPlace);
    }

    bool operator==(const LocationEditorState&) const = default;
};

// The events of the location editor.
struct LocationEditorStarted {
    bool operator==(const LocationEditorStarted&) const = default;
};
struct LocationEditorManualToggled {
    bool value = false;
    bool operator==(const LocationEditorManualToggled&) const = default;
};
struct LocationEditorMapMoved {
    double latitude = 0.0;
    double longitude = 0.0;
    bool operator==(const LocationEditorMapMoved&) const = default;
};
struct LocationEditorCountrySelected {
    GeoCountryEntity country;
    bool operator==(const LocationEditorCountrySelected&) const = default;
};
struct LocationEditorPlaceSearchChanged {
    QString query; // already trimmed
    bool operator==(const LocationEditorPlaceSearchChanged&) const = default;
};
struct LocationEditorPlaceSelected {
    GeoPlaceEntity place;
    bool operator==(const LocationEditorPlaceSelected&) const = default;
};
struct LocationEditorSaved {
    bool operator==(const LocationEditorSaved&) const = default;
};
