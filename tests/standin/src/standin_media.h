#pragma once

#include "standin_access.h"
#include "standin_media_store.h"
#include "standin_server.h"

#include <QJsonObject>

// What the caller may do with the media of one answer, decided once per request.
struct StandinMediaRights {
    bool edit = true;
    bool editLocation = true;
};
StandinMediaRights standinRightsOf(StandinServer& server, const StandinScope& scope);

// "http://<Host of the request>": the base of the addresses the answers hand out.
QString standinBaseOf(const StandinRequest& request);

// The wire form of a medium with the addresses of its bytes on this server. `albumId` 0: its first
// album, if any.
QJsonObject standinMediaJson(const StandinMediaStore& store, const StandinMediaRecord& record,
                             const QString& base, const StandinMediaRights& rights, qint64 albumId = 0);

// The thumbnail ("?size=N" its edge) and the original (Range answered) of a medium, for routes of other
// modules that decide themselves who may have them.
StandinReply standinThumbnailReply(StandinServer& server, const StandinMediaRecord& record,
                                   const StandinRequest& request);
StandinReply standinOriginalReply(StandinServer& server, const StandinMediaRecord& record,
                                  const StandinRequest& request);

// The bytes behind every address of a medium:
//   "/gallery/thumb/{id or file hash}" (and "/media/{id}/thumb"): a JPEG thumbnail, "?size=N" its edge;
//   "/media/{id}/original" (and "/media/{id}/file", "/media/{id}/download"): the original (a JPEG
//     with EXIF, or an MP4), "raw=1" the original even after edits; Range requests answered;
//   "/media/{id}/photo": the photo sized by "w", "h" and "dpr" (or "size"), never beyond the original;
//   "/video/{id}/hls/index.m3u8", "/video/{id}/hls/{height}/master.m3u8", ".../stream.m3u8" and the
//     segments: an HLS stream in the pool's renditions;
//   "/gallery/video-info/{id}" (the top rendition's playlist named in "tier_master_urls") and
//     "/video/{id}/request-quality", both answering as StandinVideoScript says.
void registerMediaRoutes(StandinServer& server);
