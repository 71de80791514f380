#pragma once

#include "standin_server.h"

// For --seed: a small family the demo account owns ("Attic"), nearly full, whose deleted media
// need more room than it has left, so that restoring them is refused for want of space.
void registerTrashSeed(StandinServer& server);

// Makes such a family for `ownerId`: `media` media, `purged` of them purged an hour ago, a quota a
// few megabytes above what the remaining media use. Answers the family's id.
qint64 standinAddCrampedFamily(StandinServer& server, qint64 ownerId, const QString& name, int media = 40,
                               int purged = 6);
