/*
 * Delays place searches until typing pauses, using at most one pending timer. Each edit cancels
 * the timer before it and starts a new one, whose callback hands the text to the bloc. A handle of
 * 0 means that nothing is pending.
 */
#include "presentation/location_editor/location_editor_place_search.h"

#include "core/di/service_locator.h"
#include "presentation/location_editor/location_editor_bloc.h"

LocationEditorPlaceSearch::LocationEditorPlaceSearch(QObject* parent)
    : LocationEditorPlaceSearch(nullptr, sl().get<ITimerScheduler>(), parent) {}

LocationEditorPlaceSearch::LocationEditorPlaceSearch(LocationEditorBloc* bloc,
                                                     std::shared_ptr<ITimerScheduler> timers, QObject* parent)
    : QObject(parent)
    , m_bloc(bloc)
    , m_timers(std::move(timers)) {}

LocationEditorPlaceSearch::~LocationEditorPlaceSearch() {
    // The timer's callback captures this, so it must not outlive the object.
    cancel();
}

void LocationEditorPlaceSearch::setBloc(LocationEditorBloc* bloc) {
    if (bloc == m_bloc)
        return;
    // A pending search is kept: its callback reads m_bloc when it fires and so goes to the new
    // bloc.
    m_bloc = bloc;
    emit blocChanged();
}

void LocationEditorPlaceSearch::textEdited(const QString& text) {
    cancel();
    // With edits at 0 ms and 200 ms, the first timer is cancelled and a single search starts at
    // about 500 ms.
    m_pending = m_timers->singleShot(kDebounceMs, [this, text] {
        m_pending = 0;
        if (m_bloc)
            m_bloc->searchPlaces(text);
    });
}

void LocationEditorPlaceSearch::cancel() {
    if (m_pending)
        m_timers->cancel(m_pending);
    m_pending = 0;
}

bool LocationEditorPlaceSearch::isPending() const {
    return m_pending && m_timers->isActive(m_pending);
}
