#pragma once

#include "core/error/result.h"
#include "domain/albums/album_entities.h"
#include "domain/families/family_entities.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class FamilyRolesCache;

// What a sheet that picks a destination lists: the roles catalogue (for what each family's role may
// do), the user's albums and the families. They load side by side, each handed over as it arrives;
// nothing is handed over once `owner` is gone.
struct DestinationSourcesAnswers {
    std::function<void()> rolesLoaded; // only when the cache had to ask
    std::function<void(const Result<QList<AlbumEntity>>&)> albumsLoaded;
    std::function<void(const Result<QList<FamilyEntity>>&)> familiesLoaded;
};

QCoro::Task<void> loadDestinationSources(QObject* owner, std::shared_ptr<FamilyRolesCache> roles,
                                         DestinationSourcesAnswers answers);

// The albums of the personal space among all the user's albums.
QList<AlbumEntity> personalAlbumsOf(const QList<AlbumEntity>& albums, bool withDefault);
