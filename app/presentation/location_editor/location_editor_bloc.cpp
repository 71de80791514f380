/*
 * Runs the location editor: events come in through the add() overloads, and every later change to
 * the state goes out through emitState(). Loading countries, searching places and saving are
 * coroutines that mark themselves as running, await a use case or the save operation, and write
 * their result only if the bloc still exists. Place searches are numbered, because a new one can
 * start before the last has answered. A save sends either the chosen place or the pin, and its
 * outcome is read from the status and resultValue().
 */
#include "presentation/location_editor/location_editor_bloc.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "presentation/location_editor/location_editor_rules.h"

#include <QPointer>

// The save operation comes from the caller; the rest is taken from the locator.
LocationEditorBlocDeps LocationEditorBlocDeps::fromLocator(LocationSaveOperation save) {
    auto& s = sl();
    LocationEditorBlocDeps deps;
    deps.getCountries = s.get<GetGeoCountriesUsecase>();
    deps.getPlaces = s.get<GetGeoPlacesUsecase>();
    deps.save = std::move(save);
    deps.snackbar = s.get<ISnackbarService>();
    return deps;
}

// With only a latitude of 48.9 given, the pin starts at 48.9, 0.0 and hasInitialLocation stays
// false. Nothing is loaded until LocationEditorStarted is added.
LocationEditorBloc::LocationEditorBloc(LocationEditorBlocDeps deps, LocationEditorInitial initial, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_initialCountryCode(std::move(initial.countryCode)) {
    // Each coordinate falls back on its own; only both make a known starting point.
    m_state.pinLat = initial.latitude.value_or(20.0);
    m_state.pinLon = initial.longitude.value_or(0.0);
    m_state.hasInitialLocation = initial.latitude.has_value() && initial.longitude.has_value();
}

// The differences are worked out before m_state is replaced, and the signals fire after it, so
// handlers read the new state. An equal state emits nothing, and the list signals stay quiet when
// only the pin moves.
void LocationEditorBloc::emitState(LocationEditorState next) {
    if (next == m_state)
        return;
    const bool statusMoved = next.status != m_state.status;
    const bool countriesMoved = next.countries != m_state.countries;
    const bool placesMoved = next.places != m_state.places;
    m_state = std::move(next);
    emit stateChanged();
    if (countriesMoved)
        emit countriesChanged();
    if (placesMoved)
        emit placesChanged();
    if (statusMoved)
        emit statusChanged();
}

void LocationEditorBloc::add(const LocationEditorStarted&) {
    // The empty callback is enough, since the coroutine writes its own result into the state.
    QCoro::connect(loadCountries(m_initialCountryCode), this, [] {});
}

QCoro::Task<void> LocationEditorBloc::loadCountries(std::optional<QString> initialCode) {
    QPointer<LocationEditorBloc> self(this);
    emitState(m_state.copyWith({.countriesLoading = true}));
    // A copy of the pointer in the coroutine frame keeps the use case alive even if the bloc and
    // its m_deps go during the await.
    auto getCountries = m_deps.getCountries;
    auto task = (*getCountries)(GetGeoCountriesParams{});
    const Result<QList<GeoCountryEntity>> result = co_await std::move(task);
    if (!self)
        co_return;
    if (!result.ok()) {
        // A failure only ends the loading mark; the countries already in the state stay.
        emitState(m_state.copyWith({.countriesLoading = false}));
        co_return;
    }
    // The list and the preselected country are collected first and emitted as one change, so no
    // state shows the list without its match.
    LocationEditorState::Changes changes{.countries = result.value(), .countriesLoading = false};
    if (initialCode) {
        // Both sides are upper-cased, so "fr" matches "FR". Without a match the selection is left
        // as it was.
        const QString wanted = initialCode->toUpper();
        for (const GeoCountryEntity& country : result.value()) {
            if (country.countryCode.toUpper() == wanted) {
                changes.selectedCountry = country;
                break;
            }
        }
    }
    emitState(m_state.copyWith(std::move(changes)));
}

void LocationEditorBloc::add(const LocationEditorManualToggled& event) {
    // Switching manual mode off only flips the flag and keeps the country and place. Switching it
    // on with an empty list selects the country again, which also clears the query and the chosen
    // place.
    emitState(m_state.copyWith({.manualMode = event.value}));
    // A country matched from the photo's code gets its places the first time manual mode is on.
    if (event.value && m_state.selectedCountry && m_state.places.isEmpty())
        add(LocationEditorCountrySelected{*m_state.selectedCountry});
}

// Only the longitude goes through wrapLongitude(); the latitude is stored as given.
void LocationEditorBloc::add(const LocationEditorMapMoved& event) {
    emitState(m_state.copyWith({.pinLat = event.latitude,
                                .pinLon = LocationEditorRules::wrapLongitude(event.longitude)}));
}

void LocationEditorBloc::add(const LocationEditorCountrySelected& event) {
    // The old places, query and chosen place belong to the previous country, so they are dropped
    // in the same change that sets the new one.
    emitState(m_state.copyWith({.selectedCountry = event.country,
                                .places = QList<GeoPlaceEntity>(),
                                .placesLoading = true,
                                .placeQuery = QString(),
                                .clearSelectedPlace = true}));
    QCoro::connect(searchPlacesOf(event.country.countryCode, QString()), this, [] {});
}

// Ignored without a country, since the search needs its code. The previous list stays in the state
// until the answer arrives, and a chosen place is kept.
void LocationEditorBloc::add(const LocationEditorPlaceSearchChanged& event) {
    if (!m_state.selectedCountry)
        return;
    emitState(m_state.copyWith({.placesLoading = true, .placeQuery = event.query}));
    QCoro::connect(searchPlacesOf(m_state.selectedCountry->countryCode, event.query), this, [] {});
}

QCoro::Task<void> LocationEditorBloc::searchPlacesOf(QString countryCode, QString query) {
    QPointer<LocationEditorBloc> self(this);
    // If search 4 is still waiting when search 5 starts, m_searchNumber is 5 and the answer to 4
    // is discarded. This covers a change of text and a change of country alike.
    const quint64 number = ++m_searchNumber;
    auto getPlaces = m_deps.getPlaces;
    GetGeoPlacesParams params{countryCode, query, 1};
    auto task = (*getPlaces)(std::move(params));
    const Result<GeoPlacesResultEntity> result = co_await std::move(task);
    // A newer search (another text, or another country) took over: this answer is not the user's.
    if (!self || number != m_searchNumber)
        co_return;
    // Only the latest search gets here, so a superseded one cannot end the loading mark while its
    // successor is still running. On failure the list stays as it was.
    if (result.ok())
        emitState(m_state.copyWith(
            {.places = result.value().places, .placesLoading = false, .placesTotal = result.value().total}));
    else
        emitState(m_state.copyWith({.placesLoading = false}));
}

void LocationEditorBloc::add(const LocationEditorPlaceSelected& event) {
    emitState(m_state.copyWith({.selectedPlace = event.place}));
}

void LocationEditorBloc::add(const LocationEditorSaved&) {
    // Manual mode dereferences selectedPlace below, so canSave() has to refuse manual mode without
    // a place.
    if (!m_state.canSave())
        return;
    LocationSaveRequest request;
    // Exactly one way is sent: the place in manual mode, else the pin.
    if (m_state.manualMode)
        request.geoPlaceId = m_state.selectedPlace->id;
    else {
        request.lat = m_state.pinLat;
        request.lon = m_state.pinLon;
    }
    // The request is filled before this change, so a handler of the status signal cannot alter
    // what is sent.
    emitState(m_state.copyWith({.status = LocationEditorStatus::saving}));
    QCoro::connect(runSave(request), this, [] {});
}

QCoro::Task<void> LocationEditorBloc::runSave(LocationSaveRequest request) {
    QPointer<LocationEditorBloc> self(this);
    // The callable is copied into the frame because a coroutine lambda reads its captures from it,
    // and m_deps may be gone before the save ends.
    auto save = m_deps.save;
    auto task = save(request);
    const Result<std::optional<MediaLocationEntity>> result = co_await std::move(task);
    if (!self)
        co_return;
    if (!result.ok()) {
        // Only the status changes, so the pin, country and place remain for another try.
        emitState(m_state.copyWith({.status = LocationEditorStatus::error}));
        co_return;
    }
    // The status and result go out in one change, so a handler of statusChanged can already read
    // resultValue().
    LocationEditorState next = m_state.copyWith({.status = LocationEditorStatus::saved});
    // An answer without a location still closes the editor, with nothing for the opener.
    next.result = result.value();
    emitState(std::move(next));
}

// A value from QML that does not convert to a country, such as undefined, is ignored.
void LocationEditorBloc::selectCountry(const QVariant& country) {
    if (country.canConvert<GeoCountryEntity>())
        add(LocationEditorCountrySelected{country.value<GeoCountryEntity>()});
}

void LocationEditorBloc::selectPlace(const QVariant& place) {
    if (place.canConvert<GeoPlaceEntity>())
        add(LocationEditorPlaceSelected{place.value<GeoPlaceEntity>()});
}

void LocationEditorBloc::showNotice(const QString& text) {
    if (m_deps.snackbar && !text.isEmpty())
        m_deps.snackbar->showSnackbar(text);
}

// An invalid variant covers both an unfinished save and one that returned no location; the status
// tells them apart.
QVariant LocationEditorBloc::resultValue() const {
    if (m_state.status != LocationEditorStatus::saved || !m_state.result)
        return {};
    return QVariant::fromValue(*m_state.result);
}

QString LocationEditorBloc::coordinatesText() const {
    return LocationEditorRules::coordinatesText(m_state.pinLat, m_state.pinLon);
}

QVariantList LocationEditorBloc::countries() const {
    return LocationEditorRules::variantsOf(m_state.countries);
}

// No selection gives an invalid variant, which QML sees as undefined.
QVariant LocationEditorBloc::selectedCountry() const {
    return m_state.selectedCountry ? QVariant::fromValue(*m_state.selectedCountry) : QVariant();
}

QVariantList LocationEditorBloc::places() const {
    return LocationEditorRules::variantsOf(m_state.places);
}

QVariant LocationEditorBloc::selectedPlace() const {
    return m_state.selectedPlace ? QVariant::fromValue(*m_state.selectedPlace) : QVariant();
}

QString LocationEditorBloc::statusName() const {
    // There is no default case, so a compiler can warn when a new status lacks a name here.
    switch (m_state.status) {
    case LocationEditorStatus::editing:
        return QStringLiteral("editing");
    case LocationEditorStatus::saving:
        return QStringLiteral("saving");
    case LocationEditorStatus::saved:
        return QStringLiteral("saved");
    case LocationEditorStatus::error:
        return QStringLiteral("error");
    }
    return {};
}
