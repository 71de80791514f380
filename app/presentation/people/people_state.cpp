/*
 * Derives the shown and the selected people from the state's fields at each call, changing
 * nothing. Search and sort shape only the shown list, so a search never drops a selected person.
 */
#include "presentation/people/people_state.h"

#include <algorithm>

QList<PersonEntity> PeopleState::visiblePeople() const {
    const QString q = searchQuery.trimmed().toLower();
    QList<PersonEntity> shown;
    for (const PersonEntity& p : people)
        if (q.isEmpty() || p.name().toLower().contains(q))
            shown.append(p);
    if (sortMode == PeopleSortMode::byCount) {
        // Stable, so ties keep the server's order: counts 3, 5, 3 give 5 and then both 3s as they
        // came.
        std::stable_sort(shown.begin(), shown.end(), [](const PersonEntity& a, const PersonEntity& b) {
            return a.facesCount() > b.facesCount();
        });
    } else {
        std::stable_sort(shown.begin(), shown.end(), [](const PersonEntity& a, const PersonEntity& b) {
            // Two unnamed people compare as equal, which the sort's strict ordering requires.
            if (a.name().isEmpty() || b.name().isEmpty())
                return !a.name().isEmpty() && b.name().isEmpty();
            return QString::compare(a.name().toLower(), b.name().toLower(), Qt::CaseSensitive) < 0;
        });
    }
    return shown;
}

QList<PersonEntity> PeopleState::selectedPeople() const {
    QList<PersonEntity> chosen;
    for (const PersonEntity& p : people)
        if (selectedIds.contains(p.id()))
            chosen.append(p);
    return chosen;
}
