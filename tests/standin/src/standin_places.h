#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// The stand-in's one table of named places. Ids count from 1 in table order: the first
// kGeneratorPlaces are the cities the media generator scatters geotagged photos around; the others,
// a few dozen places in Portugal and Germany, only answer "/geo/places" and the location route.
struct StandinPlace {
    qint64 id = 0;
    double lat = 0;
    double lon = 0;
    const char* name = "";
    const char* state = "";      // the first-level division's name
    const char* admin1Code = ""; // and its code
    const char* country = "";
    const char* countryCode = "";
    qint64 population = 0;
};

constexpr int kStandinGeneratorPlaces = 12;

const QList<StandinPlace>& standinPlaces();
const StandinPlace* standinPlaceById(qint64 id);
// The nearest place within 0.3° each way, if any.
const StandinPlace* standinPlaceNear(double lat, double lon);
// The server's location object of a position: "lat", "lon", and the place's "city", "state",
// "country" and "country_code" when one is near.
QJsonObject standinLocationJson(double lat, double lon);
// Every country of the table once, by name: [{"country_code", "name"}].
QJsonArray standinCountriesJson();
