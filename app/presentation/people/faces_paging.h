#pragma once

#include "domain/people/people_entities.h"

#include <QList>

// An arrived page of a person's faces, put into what a faces grid holds so far: in its place for
// the first page, after it for a further one; the page number and whether more exist follow the
// answer.
inline void takeFacesPage(const FacesPageEntity& got, bool append, QList<FaceEntity>& faces, qint64& page,
                          bool& hasMore) {
    if (append)
        faces.append(got.items);
    else
        faces = got.items;
    page = got.page;
    hasMore = got.hasMore();
}
