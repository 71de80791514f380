/*
 * Holds a fixed table of places and answers lookups by id, by position and by country from it. The
 * table is built once and never changes, so the pointers handed out stay valid while the program
 * runs and callers must not free them. Ids come from row order, which the lookup by id relies on
 * to index the list directly. The location object is built on the nearest-place search, while the
 * country list walks the whole table.
 */
#include "standin_places.h"

#include <QJsonObject>
#include <QMap>

#include <cmath>

const QList<StandinPlace>& standinPlaces() {
    // The lambda runs on the first call only, and the language makes that initialisation safe
    // across threads. Later calls return the same list.
    static const QList<StandinPlace> places = [] {
        // Values follow the field order of StandinPlace, with the id left at 0 to be filled in
        // below. A row inserted in the middle shifts the id of every row after it, so new places
        // belong at the end. The first twelve rows must keep their place, as
        // kStandinGeneratorPlaces counts on them.
        const StandinPlace rows[] = {
            // Where the generator puts geotagged photos (ids 1 to 12, in this order).
            {0, 38.7223, -9.1393, "Lisbon", "Lisbon", "14", "Portugal", "PT", 545000},
            {0, 48.8566, 2.3522, "Paris", "Île-de-France", "11", "France", "FR", 2100000},
            {0, 41.9028, 12.4964, "Rome", "Lazio", "07", "Italy", "IT", 2800000},
            {0, 52.5200, 13.4050, "Berlin", "Berlin", "16", "Germany", "DE", 3650000},
            {0, 35.0116, 135.7681, "Kyoto", "Kyoto", "22", "Japan", "JP", 1460000},
            {0, 40.7128, -74.0060, "New York", "New York", "NY", "United States", "US", 8300000},
            {0, -33.9249, 18.4241, "Cape Town", "Western Cape", "11", "South Africa", "ZA", 4600000},
            {0, -33.8688, 151.2093, "Sydney", "New South Wales", "02", "Australia", "AU", 5300000},
            {0, 64.1466, -21.9426, "Reykjavik", "Capital Region", "39", "Iceland", "IS", 135000},
            {0, -34.6037, -58.3816, "Buenos Aires", "Buenos Aires", "07", "Argentina", "AR", 3100000},
            {0, 59.3293, 18.0686, "Stockholm", "Stockholm", "26", "Sweden", "SE", 980000},
            {0, 19.4326, -99.1332, "Mexico City", "CDMX", "09", "Mexico", "MX", 9200000},
            // Portugal.
            {0, 41.1579, -8.6291, "Porto", "Porto", "17", "Portugal", "PT", 232000},
            {0, 40.2033, -8.4103, "Coimbra", "Coimbra", "07", "Portugal", "PT", 106000},
            {0, 41.5454, -8.4265, "Braga", "Braga", "04", "Portugal", "PT", 193000},
            {0, 37.0194, -7.9304, "Faro", "Faro", "09", "Portugal", "PT", 61000},
            {0, 40.6405, -8.6538, "Aveiro", "Aveiro", "02", "Portugal", "PT", 78000},
            {0, 38.5714, -7.9135, "Évora", "Évora", "08", "Portugal", "PT", 53000},
            {0, 32.6669, -16.9241, "Funchal", "Madeira", "10", "Portugal", "PT", 105000},
            {0, 38.5244, -8.8882, "Setúbal", "Setúbal", "18", "Portugal", "PT", 123000},
            {0, 40.6566, -7.9125, "Viseu", "Viseu", "22", "Portugal", "PT", 99000},
            {0, 39.7436, -8.8071, "Leiria", "Leiria", "13", "Portugal", "PT", 128000},
            {0, 41.4425, -8.2918, "Guimarães", "Braga", "04", "Portugal", "PT", 156000},
            {0, 38.8029, -9.3817, "Sintra", "Lisbon", "14", "Portugal", "PT", 385000},
            {0, 38.6979, -9.4215, "Cascais", "Lisbon", "14", "Portugal", "PT", 214000},
            {0, 37.1028, -8.6730, "Lagos", "Faro", "09", "Portugal", "PT", 31000},
            {0, 37.7412, -25.6756, "Ponta Delgada", "Azores", "20", "Portugal", "PT", 68000},
            {0, 41.6932, -8.8329, "Viana do Castelo", "Viana do Castelo", "20", "Portugal", "PT", 86000},
            // Germany.
            {0, 53.5511, 9.9937, "Hamburg", "Hamburg", "04", "Germany", "DE", 1850000},
            {0, 48.1351, 11.5820, "Munich", "Bavaria", "02", "Germany", "DE", 1500000},
            {0, 50.9375, 6.9603, "Cologne", "North Rhine-Westphalia", "07", "Germany", "DE", 1080000},
            {0, 50.1109, 8.6821, "Frankfurt am Main", "Hesse", "05", "Germany", "DE", 760000},
            {0, 48.7758, 9.1829, "Stuttgart", "Baden-Württemberg", "01", "Germany", "DE", 630000},
            {0, 51.2277, 6.7735, "Düsseldorf", "North Rhine-Westphalia", "07", "Germany", "DE", 620000},
            {0, 51.3397, 12.3731, "Leipzig", "Saxony", "13", "Germany", "DE", 600000},
            {0, 51.0504, 13.7373, "Dresden", "Saxony", "13", "Germany", "DE", 555000},
            {0, 52.3759, 9.7320, "Hanover", "Lower Saxony", "06", "Germany", "DE", 535000},
            {0, 49.4521, 11.0767, "Nuremberg", "Bavaria", "02", "Germany", "DE", 515000},
            {0, 53.0793, 8.8017, "Bremen", "Bremen", "03", "Germany", "DE", 565000},
            {0, 47.9990, 7.8421, "Freiburg im Breisgau", "Baden-Württemberg", "01", "Germany", "DE", 230000},
            {0, 49.3988, 8.6724, "Heidelberg", "Baden-Württemberg", "01", "Germany", "DE", 160000},
            {0, 50.7374, 7.0982, "Bonn", "North Rhine-Westphalia", "07", "Germany", "DE", 330000},
            {0, 51.9607, 7.6261, "Münster", "North Rhine-Westphalia", "07", "Germany", "DE", 315000},
            {0, 54.3233, 10.1228, "Kiel", "Schleswig-Holstein", "10", "Germany", "DE", 247000},
            {0, 47.5596, 7.5886, "Weil am Rhein", "Baden-Württemberg", "01", "Germany", "DE", 30000},
        };
        QList<StandinPlace> out;
        for (const StandinPlace& row : rows) {
            StandinPlace place = row;
            // The size is taken before the append, so Lisbon gets 1, Porto as the thirteenth row
            // gets 13 and Hamburg gets 29.
            place.id = out.size() + 1;
            out.append(place);
        }
        return out;
    }();
    return places;
}

const StandinPlace* standinPlaceById(qint64 id) {
    const QList<StandinPlace>& places = standinPlaces();
    // Ids start at 1 and list positions at 0, hence the subtraction. The range test comes first
    // because at() must not be given a position outside the list; 0, negative and too large ids
    // give null.
    return id >= 1 && id <= places.size() ? &places.at(id - 1) : nullptr;
}

// Scans the whole table, keeping the closest candidate so far; null means that no place lies
// within the limits.
const StandinPlace* standinPlaceNear(double lat, double lon) {
    const StandinPlace* best = nullptr;
    double bestDistance = 0;
    for (const StandinPlace& p : standinPlaces()) {
        const double dLat = std::fabs(p.lat - lat), dLon = std::fabs(p.lon - lon);
        // Both differences must be below 0.3, so a place exactly 0.3 degrees away is already out.
        // The limits form a square in degrees, not a circle in kilometres.
        if (dLat >= 0.3 || dLon >= 0.3)
            continue;
        // The squared distance orders places just as the real one would, so no root is needed. For
        // 38.75, -9.30 Lisbon gives about 0.027, Sintra 0.009 and Cascais 0.017, so Sintra wins
        // even though Lisbon comes first in the table.
        const double distance = dLat * dLat + dLon * dLon;
        // The test for null lets the first candidate in, as bestDistance means nothing until then.
        // The strict comparison keeps the earlier row on a tie.
        if (!best || distance < bestDistance) {
            best = &p;
            bestDistance = distance;
        }
    }
    return best;
}

QJsonObject standinLocationJson(double lat, double lon) {
    // These are the coordinates asked for, not those of the place found. With no place near, the
    // object holds just these two and the other keys are absent rather than empty.
    QJsonObject o{{QStringLiteral("lat"), lat}, {QStringLiteral("lon"), lon}};
    if (const StandinPlace* p = standinPlaceNear(lat, lon)) {
        // Names hold letters beyond ASCII, such as those in Île-de-France, so they are read as
        // UTF-8. The country codes are plain ASCII, for which Latin-1 is enough.
        o.insert(QStringLiteral("city"), QString::fromUtf8(p->name));
        o.insert(QStringLiteral("state"), QString::fromUtf8(p->state));
        o.insert(QStringLiteral("country"), QString::fromUtf8(p->country));
        o.insert(QStringLiteral("country_code"), QString::fromLatin1(p->countryCode));
    }
    return o;
}

QJsonArray standinCountriesJson() {
    // Keyed by name, so the many rows of Portugal and Germany collapse into one entry each; a
    // repeated insert just writes the same code again. The map also sorts its keys, so the answer
    // runs from Argentina to United States whatever the table order.
    QMap<QString, QString> byName;
    for (const StandinPlace& p : standinPlaces())
        byName.insert(QString::fromUtf8(p.country), QString::fromLatin1(p.countryCode));
    QJsonArray out;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        out.append(QJsonObject{{QStringLiteral("country_code"), it.value()}, {QStringLiteral("name"), it.key()}});
    return out;
}
