#pragma once

#include "domain/people/people_entities.h"

#include <QList>
#include <QSet>
#include <QString>

enum class PeopleStatus { initial, loading, loaded, failure };
enum class PeopleSortMode { byCount, byName };

// The people screen of one space. An equal state is never published; people compare by identity,
// so every reload is a new state.
struct PeopleState {
    PeopleStatus status = PeopleStatus::initial;
    QList<PersonEntity> people; // in server order
    qint64 hiddenCount = 0;
    QString searchQuery; // as typed
    PeopleSortMode sortMode = PeopleSortMode::byCount;
    bool selectionMode = false;
    QSet<qint64> selectedIds;
    QString errorMessage;

    bool operator==(const PeopleState&) const = default;

    // What the grid shows: the people whose lower-cased name holds the trimmed, lower-cased search
    // text, most faces first or by name (lower-cased, code unit by code unit, empty names last).
    QList<PersonEntity> visiblePeople() const;
    // The selected people in server order, whatever the search shows.
    QList<PersonEntity> selectedPeople() const;
};
