#pragma once

#include "standin_auth.h"
#include "standin_server.h"

#include <QJsonObject>

// How the stand-in answers edit uploads ("/sync/upload" and a session's completion naming
// "edit_of_media_id"); tests script refusals with these.
struct StandinPhotoEditsStore {
    // Answer {"success": false} and store nothing.
    bool refuse = false;
    // Leave "edit_id" out of the reply.
    bool omitEditId = false;
};

// Stores the bytes at `contentPath` as the new active version of medium `mediaIdText` for the caller:
// 404 NOT_FOUND for an unknown medium, 403 FORBIDDEN when the caller may not edit it, 400
// VALIDATION_FAILED for a video. From then on its file, photo and thumbnail answers are made from
// these bytes, and its edit history lists the version. Answers the reply of the upload.
StandinReply standinStoreEdit(StandinServer& server, const StandinAccount& account,
                              const QString& mediaIdText, const QString& contentPath, qint64 sizeBytes);

// The bytes of a medium's active edit when it has one that was uploaded; empty otherwise.
QString standinActiveEditPath(StandinServer& server, qint64 mediaId);
