#pragma once

#include "standin_auth.h"
#include "standin_server.h"

#include <QList>
#include <QString>

#include <optional>

// One public link, filed under the space its create request named (the personal space of its maker,
// or the family of "family_id").
struct StandinShare {
    qint64 id = 0;       // 0 when added: the next free id
    QString publicId;    // empty when added: a new unguessable one
    qint64 space = 0;    // the media store's space key
    std::optional<qint64> familyId;
    qint64 ownerId = 0;  // the account that made it
    QString targetType;  // "album", "file" or "memory"
    qint64 targetId = 0;
    QString password;    // as the client sent it; empty: none
    std::optional<qint64> expiresAt; // seconds since the epoch
    bool allowDownload = true;
    qint64 viewCount = 0;
    qint64 createdAt = 0;

    bool hasPassword() const { return !password.isEmpty(); }
    bool expired(qint64 nowSecs) const { return expiresAt && *expiresAt <= nowSecs; }
};

// What a link points at, as the server finds it now.
struct StandinShareTarget {
    bool exists = false;
    std::optional<QString> title;
    std::optional<QString> coverThumbUrl;
    QList<qint64> mediaIds; // what the link shows, in order (not in the trash)
};

struct StandinSharesStore {
    QList<StandinShare> shares; // creation order
    qint64 nextId = 1;

    StandinShare& add(StandinShare share);
    StandinShare* byId(qint64 id);
    StandinShare* byPublicId(const QString& publicId);
    // A space's links, newest first (the order the list answers in).
    QList<const StandinShare*> inSpace(qint64 space) const;
    bool remove(qint64 id);

    // 22 characters of a cryptographic random source.
    static QString newPublicId();
    static QString shareUrl(const QString& base, const QString& publicId) {
        return base + QStringLiteral("/s/") + publicId;
    }
};

// The album, file or memory a link points at, for `account` (null: whoever made the link); an
// album of another account or a family the caller is not in does not exist for it.
StandinShareTarget standinShareTarget(StandinServer& server, const StandinAccount* account,
                                      const QString& targetType, qint64 targetId, const QString& base);
// The wire form of a link: "expires_at", "title" and "cover_thumb_url" only when set.
QJsonObject standinShareJson(StandinServer& server, const StandinShare& share, const QString& base);

// GET "/shares" (query "family_id" for a family: 404 FAMILY_NOT_FOUND for one the caller is not in),
// POST "/shares" (404 for an unknown target, 400 for a memory without files, 403 when the family of
// the request or of the target does not grant "share_media", 422 for an unreadable body) and DELETE
// "/shares/{id}" (404 for a link the caller cannot see).
void registerSharesRoutes(StandinServer& server);

// The demo's links (after the media, albums and memories): three personal ones (an album behind a
// password, a file with an expiry, a memory) and one in the first family where it may share.
void registerSharesSeed(StandinServer& server);
