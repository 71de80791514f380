#pragma once

#include "standin_auth.h"
#include "standin_media_store.h"
#include "standin_server.h"

#include <optional>

// Where a signed-in caller works: its personal space, or a family's space with its role there.
struct StandinScope {
    qint64 space = 0;
    std::optional<qint64> familyId;
    QString role; // empty in the personal space
};

// The scope a request names: "/families/{<param>}/…" for a family the caller belongs to (else the
// refusal: 404 FAMILY_NOT_FOUND, as the server hides families of others), the personal space otherwise.
std::optional<StandinScope> standinScope(StandinServer& server, const StandinRequest& request,
                                         const StandinAccount& account, StandinReply* refusal,
                                         const QString& param = QStringLiteral("family"));
// A signed-in route answered in the scope it names: `path` for the personal space and
// "/families/{family}" + `path` for a family's (404 for a family the caller is not in).
using StandinScopedAnswer = StandinReply (*)(StandinServer&, const StandinScope&, const StandinRequest&);
void standinScopedRoutes(StandinServer& server, const QByteArray& method, const QString& path,
                         StandinScopedAnswer answer);
// The scope of the space that holds a medium, when the caller may see it; nullopt otherwise.
std::optional<StandinScope> standinScopeOfMedia(StandinServer& server, const StandinAccount& account,
                                                qint64 mediaId);
// Whether the scope grants a function of the roles catalogue (everything in the personal space).
bool standinAllows(StandinServer& server, const StandinScope& scope, const QString& functionCode);
// The medium the caller may see, with its scope; else the refusal (404 FILE_NOT_FOUND: others' media
// read as missing).
StandinMediaRecord* standinVisibleMedia(StandinServer& server, const StandinAccount& account, qint64 mediaId,
                                        StandinScope* scope, StandinReply* refusal);
