#pragma once

#include "core/error/result.h"
#include "domain/geo/geo_usecases.h"
#include "presentation/location_editor/location_editor_state.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class ISnackbarService;

// What a save sends: the place alone, or both coordinates.
struct LocationSaveRequest {
    std::optional<qint64> geoPlaceId;
    std::optional<double> lat;
    std::optional<double> lon;
    bool operator==(const LocationSaveRequest&) const = default;
};

// Saves the location of one photo or one album; the server's answer may name no location.
using LocationSaveOperation =
    std::function<QCoro::Task<Result<std::optional<MediaLocationEntity>>>(LocationSaveRequest request)>;

struct LocationEditorBlocDeps {
    std::shared_ptr<GetGeoCountriesUsecase> getCountries;
    std::shared_ptr<GetGeoPlacesUsecase> getPlaces;
    LocationSaveOperation save;
    std::shared_ptr<ISnackbarService> snackbar; // the dialog's notices
    // The geo use cases and the notices from the locator, with this save operation.
    static LocationEditorBlocDeps fromLocator(LocationSaveOperation save);
};

// Where the editor opens: a photo's known place; nothing for an album.
struct LocationEditorInitial {
    std::optional<QString> countryCode;
    std::optional<double> latitude;
    std::optional<double> longitude;
};

// The location editor of one photo or one album, one per opening: the pin that follows the map's
// centre, the manual choice of a country and a place from the server's lists, and the save of
// exactly one of the two. Only the newest place search is applied, so a late answer for another
// country or text never replaces the list the user sees. Answers that arrive after the editor went
// are ignored.
class LocationEditorBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by LocationEditorPage")
    Q_PROPERTY(double pinLat READ pinLat NOTIFY stateChanged)
    Q_PROPERTY(double pinLon READ pinLon NOTIFY stateChanged)
    Q_PROPERTY(QString coordinatesText READ coordinatesText NOTIFY stateChanged)
    Q_PROPERTY(bool hasInitialLocation READ hasInitialLocation CONSTANT)
    Q_PROPERTY(bool manualMode READ manualMode NOTIFY stateChanged)
    Q_PROPERTY(QVariantList countries READ countries NOTIFY countriesChanged)
    Q_PROPERTY(bool countriesLoading READ countriesLoading NOTIFY stateChanged)
    Q_PROPERTY(QVariant selectedCountry READ selectedCountry NOTIFY stateChanged)
    Q_PROPERTY(bool hasSelectedCountry READ hasSelectedCountry NOTIFY stateChanged)
    Q_PROPERTY(QString selectedCountryName READ selectedCountryName NOTIFY stateChanged)
    Q_PROPERTY(QVariantList places READ places NOTIFY placesChanged)
    Q_PROPERTY(bool placesLoading READ placesLoading NOTIFY stateChanged)
    Q_PROPERTY(QString placeQuery READ placeQuery NOTIFY stateChanged)
    Q_PROPERTY(double placesTotal READ placesTotal NOTIFY stateChanged)
    Q_PROPERTY(QVariant selectedPlace READ selectedPlace NOTIFY stateChanged)
    Q_PROPERTY(QString selectedPlaceName READ selectedPlaceName NOTIFY stateChanged)
    Q_PROPERTY(double selectedPlaceId READ selectedPlaceId NOTIFY stateChanged)
    Q_PROPERTY(QString status READ statusName NOTIFY statusChanged)
    Q_PROPERTY(bool saving READ isSaving NOTIFY stateChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY stateChanged)
public:
    LocationEditorBloc(LocationEditorBlocDeps deps, LocationEditorInitial initial, QObject* parent = nullptr);

    const LocationEditorState& state() const { return m_state; }

    void add(const LocationEditorStarted& event);
    void add(const LocationEditorManualToggled& event);
    void add(const LocationEditorMapMoved& event);
    void add(const LocationEditorCountrySelected& event);
    void add(const LocationEditorPlaceSearchChanged& event);
    void add(const LocationEditorPlaceSelected& event);
    void add(const LocationEditorSaved& event);

    // For QML.
    Q_INVOKABLE void setManualMode(bool on) { add(LocationEditorManualToggled{on}); }
    Q_INVOKABLE void mapMoved(double latitude, double longitude) { add(LocationEditorMapMoved{latitude, longitude}); }
    Q_INVOKABLE void selectCountry(const QVariant& country);
    Q_INVOKABLE void searchPlaces(const QString& query) { add(LocationEditorPlaceSearchChanged{query.trimmed()}); }
    Q_INVOKABLE void selectPlace(const QVariant& place);
    Q_INVOKABLE void save() { add(LocationEditorSaved{}); }
    Q_INVOKABLE void showNotice(const QString& text);
    // The saved location for the opener: a MediaLocationEntity, or nothing.
    Q_INVOKABLE QVariant resultValue() const;

    double pinLat() const { return m_state.pinLat; }
    double pinLon() const { return m_state.pinLon; }
    QString coordinatesText() const;
    bool hasInitialLocation() const { return m_state.hasInitialLocation; }
    bool manualMode() const { return m_state.manualMode; }
    QVariantList countries() const;
    bool countriesLoading() const { return m_state.countriesLoading; }
    QVariant selectedCountry() const;
    bool hasSelectedCountry() const { return m_state.selectedCountry.has_value(); }
    QString selectedCountryName() const { return m_state.selectedCountry ? m_state.selectedCountry->name : QString(); }
    QVariantList places() const;
    bool placesLoading() const { return m_state.placesLoading; }
    QString placeQuery() const { return m_state.placeQuery; }
    double placesTotal() const { return double(m_state.placesTotal); }
    QVariant selectedPlace() const;
    QString selectedPlaceName() const { return m_state.selectedPlace ? m_state.selectedPlace->name : QString(); }
    double selectedPlaceId() const { return m_state.selectedPlace ? double(m_state.selectedPlace->id) : -1; }
    QString statusName() const;
    bool isSaving() const { return m_state.status == LocationEditorStatus::saving; }
    bool canSave() const { return m_state.canSave(); }

signals:
    void stateChanged();
    // Only when the status differs from the previous state's.
    void statusChanged();
    // Only when the list differs: a list view of it is laid out anew, its rows made again.
    void countriesChanged();
    void placesChanged();

private:
    void emitState(LocationEditorState next);
    QCoro::Task<void> loadCountries(std::optional<QString> initialCode);
    QCoro::Task<void> searchPlacesOf(QString countryCode, QString query);
    QCoro::Task<void> runSave(LocationSaveRequest request);

    LocationEditorBlocDeps m_deps;
    std::optional<QString> m_initialCountryCode;
    LocationEditorState m_state;
    quint64 m_searchNumber = 0; // the newest place search started
};
