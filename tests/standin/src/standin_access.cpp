/*
 * Settles which space a signed-in caller works in and what it may do there. A scope comes either
 * from a request's path parameter or from the space that holds a medium, and in both cases a
 * family scope is built only after the families store returns a role for the caller. The role then
 * travels inside the scope, so standinAllows can check a function without looking up the
 * membership again.
 */
#include "standin_access.h"

#include "standin_families.h"

std::optional<StandinScope> standinScope(StandinServer& server, const StandinRequest& request,
                                         const StandinAccount& account, StandinReply* refusal,
                                         const QString& param) {
    StandinScope scope;
    if (!request.params.contains(param)) {
        scope.space = server.state<StandinMediaStore>().personalSpace(account.id);
        return scope;
    }
    bool ok = false;
    const qint64 familyId = request.params.value(param).toLongLong(&ok);
    // An id that does not parse leaves ok false and skips the lookup, so "abc" gets the same 404
    // as a family the caller is not in.
    const auto role = ok ? server.state<StandinFamiliesStore>().roleOf(familyId, account.id) : std::nullopt;
    if (!role) {
        *refusal =
            StandinReply::error(404, QStringLiteral("FAMILY_NOT_FOUND"), QStringLiteral("Family not found"));
        return std::nullopt;
    }
    scope.space = StandinMediaStore::familySpace(familyId);
    scope.familyId = familyId;
    scope.role = *role;
    return scope;
}

std::optional<StandinScope> standinScopeOfMedia(StandinServer& server, const StandinAccount& account,
                                                qint64 mediaId) {
    auto& store = server.state<StandinMediaStore>();
    const auto space = store.spaceOf(mediaId);
    if (!space || !store.find(mediaId))
        return std::nullopt;
    StandinScope scope;
    scope.space = *space;
    // A positive space number is used directly as the family id; any other number must equal the
    // caller's own personal space, which is checked below.
    if (*space > 0) {
        const auto role = server.state<StandinFamiliesStore>().roleOf(*space, account.id);
        if (!role)
            return std::nullopt;
        scope.familyId = *space;
        scope.role = *role;
        return scope;
    }
    if (store.personalSpace(account.id) != *space)
        return std::nullopt;
    return scope;
}

bool standinAllows(StandinServer& server, const StandinScope& scope, const QString& functionCode) {
    if (!scope.familyId)
        return true;
    return server.state<StandinFamiliesStore>().roleAllows(scope.role, functionCode);
}

StandinMediaRecord* standinVisibleMedia(StandinServer& server, const StandinAccount& account, qint64 mediaId,
                                        StandinScope* scope, StandinReply* refusal) {
    const auto found = standinScopeOfMedia(server, account, mediaId);
    if (!found) {
        *refusal = StandinReply::error(404, QStringLiteral("FILE_NOT_FOUND"), QStringLiteral("No such file"));
        return nullptr;
    }
    if (scope)
        *scope = *found;
    return server.state<StandinMediaStore>().find(mediaId);
}

void standinScopedRoutes(StandinServer& server, const QByteArray& method, const QString& path,
                         StandinScopedAnswer answer) {
    // The handler runs after this function has returned, so it captures a pointer to the server,
    // which must outlive the routes.
    StandinServer* s = &server;
    const auto handler = [s, answer](const StandinRequest& r, StandinAccount& account) {
        StandinReply refusal;
        const auto scope = standinScope(*s, r, account, &refusal);
        return scope ? answer(*s, *scope, r) : refusal;
    };
    // Both routes share one handler: without a {family} parameter in the path standinScope picks
    // the personal space.
    server.route(method, path, standinAuthed(server, handler));
    server.route(method, QStringLiteral("/families/{family}") + path, standinAuthed(server, handler));
}
