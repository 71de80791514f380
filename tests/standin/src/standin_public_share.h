#pragma once

#include "standin_server.h"

#include <QString>

// The public side of the links (the shares module's store), answered without any token:
//   GET "/public/share/{publicId}": 404 for an unknown, revoked or expired link, 401 without "pw" or
//     with a wrong one on a link with a password, else the link with its items (an album's media, the
//     one file, a memory's files), counting a view;
//   GET "/public/media/{publicId}/{mediaId}/thumb" and ".../original": the bytes of one of the link's
//     items, with the same checks whatever token comes along.
// Item addresses carry no "pw": the client adds it.
void registerPublicShareRoutes(StandinServer& server);

// What the public side's seed made, for the tests that open it.
struct StandinPublicShareSeed {
    QString revokedPublicId; // a link that was deleted
    QString expiredPublicId; // listed, expired yesterday
};

// The demo's links for the public side (after the shares seed): an expired album link and a revoked one.
void registerPublicShareSeed(StandinServer& server);
