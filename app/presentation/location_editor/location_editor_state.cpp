/*
 * Builds the next editor state by copying the current one and moving in the fields that a Changes
 * value sets. The original state stays untouched.
 */
#include "presentation/location_editor/location_editor_state.h"

namespace {
// Presence decides, not content: an empty list or an empty query still replaces the old value.
template <typename T> void take(T& field, std::optional<T>& change) {
    if (change)
        field = std::move(*change);
}
} // namespace

LocationEditorState LocationEditorState::copyWith(Changes c) const {
    LocationEditorState next = *this;
    take(next.pinLat, c.pinLat);
    take(next.pinLon, c.pinLon);
    take(next.manualMode, c.manualMode);
    take(next.countries, c.countries);
    take(next.countriesLoading, c.countriesLoading);
    if (c.selectedCountry)
        next.selectedCountry = std::move(c.selectedCountry);
    take(next.places, c.places);
    take(next.placesLoading, c.placesLoading);
    take(next.placeQuery, c.placeQuery);
    take(next.placesTotal, c.placesTotal);
    // An absent selectedPlace already means "keep", so emptying the field needs its own flag.
    if (c.clearSelectedPlace)
        next.selectedPlace.reset();
    else if (c.selectedPlace)
        next.selectedPlace = std::move(c.selectedPlace);
    take(next.status, c.status);
    if (c.result)
        next.result = std::move(c.result);
    return next;
}
