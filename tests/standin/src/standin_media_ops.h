#pragma once

#include "standin_media_store.h"
#include "standin_server.h"
#include "standin_sync.h"

#include <QHash>

// A medium purged from the trash, kept so that a quarantine restore can bring it back.
struct StandinPurgedMedia {
    qint64 space = 0;
    qint64 purgedAtSecs = 0;
    StandinMediaRecord record;
    StandinMediaExtra extra;
    QString fileHash;
    QList<qint64> albums;
    std::optional<StandinSyncMedia> upload; // its upload record, when it was uploaded
};

// The trash's settings and the purged media of every space.
struct StandinTrashStore {
    qint64 retentionDays = 30;
    bool autoPurgeEnabled = true;
    QHash<qint64, StandinPurgedMedia> purged; // by media id
};

// The bytes a space may hold (0: no quota) and holds now: the usage its account or family declares,
// else the sizes of its media (purged media not counted).
qint64 standinSpaceQuota(StandinServer& server, qint64 space);
qint64 standinSpaceUsed(StandinServer& server, qint64 space);

// The media operations over the one media store:
//   "/media/copy-between-albums", "/media/move-between-albums";
//   "/media/archive", "/media/stack", "/media/unstack", "/media/set-primary" (family by "family_id");
//   "/media/batch" (shot time, description);
//   "/media/{id}/exif", PUT "/media/{id}/location";
//   "/media/{id}/edits", "/media/{id}/edit/activate", DELETE "/media/{id}/edits/{edit}";
//   the trash, each also under "/families/{id}": "/media/delete", "/media/trash" ("/families/{id}/trash"),
//   "/media/restore", "/media/trash/purge" ("…/media/purge"), "/media/trash/empty" ("…/media/empty"),
//   "/media/quarantine/restore-check", "/media/quarantine/restore".
// A family form answers 404 for a family the caller is not in, and the trash 403 for a role without
// "delete_media_clan".
void registerMediaOpsRoutes(StandinServer& server);

// A medium's versions, the original (version 0) first; generated media with edits get theirs on first use.
QList<StandinEditVersion>& standinEditVersions(StandinMediaStore& store, const StandinMediaRecord& record);

// The demo's trash, quarantine and edit histories (for --seed).
void registerMediaOpsSeed(StandinServer& server);
