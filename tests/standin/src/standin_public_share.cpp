/*
 * Serves shared links to visitors: the list of a link's items, and the thumbnail and original of
 * each. All three routes go through the same link check, so expiry and password are tested on
 * every request and nothing is remembered between them. The media routes also require the item to
 * belong to the link's target. A separate seed gives the demo account one revoked and one expired
 * link.
 */
#include "standin_public_share.h"

#include "standin_albums.h"
#include "standin_auth.h"
#include "standin_media.h"
#include "standin_media_store.h"
#include "standin_shares.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// Unknown and expired links share this answer, so a visitor can't tell one from the other.
StandinReply unavailable() {
    return StandinReply::error(404, QStringLiteral("SHARE_NOT_FOUND"), QStringLiteral("This link is unavailable"));
}

// The link of the request when a visitor may see it; else the refusal.
StandinShare* visibleLink(StandinServer& server, const StandinRequest& request, StandinReply* refusal) {
    // The pointer leads to the stored share itself, which lets the caller count a view through it.
    // The refusal is written only when null is returned.
    StandinShare* share =
        server.state<StandinSharesStore>().byPublicId(request.params.value(QStringLiteral("publicId")));
    if (!share || share->expired(QDateTime::currentSecsSinceEpoch())) {
        *refusal = unavailable();
        return nullptr;
    }
    if (share->hasPassword()) {
        const QString pw = QStringLiteral("pw");
        // A missing pw asks for the password, while one that is present but empty counts as an
        // attempt and goes on to the comparison.
        if (!request.query.hasQueryItem(pw)) {
            *refusal = StandinReply::error(401, QStringLiteral("PASSWORD_REQUIRED"), QStringLiteral("Password required"));
            return nullptr;
        }
        // Full decoding matters for passwords with reserved characters: "50%" is sent as "50%25"
        // and must be turned back before it is compared.
        if (request.query.queryItemValue(pw, QUrl::FullyDecoded) != share->password) {
            *refusal = StandinReply::error(401, QStringLiteral("WRONG_PASSWORD"), QStringLiteral("Wrong password"));
            return nullptr;
        }
    }
    return share;
}

QString mediaBase(const QString& base, const StandinShare& share, qint64 mediaId) {
    // Encoding keeps the public id a single path segment, as a slash in it would become %2F. The
    // encoded form is pure ASCII, so Latin-1 loses nothing.
    return base + QStringLiteral("/public/media/") + QString::fromLatin1(QUrl::toPercentEncoding(share.publicId)) +
           QLatin1Char('/') + QString::number(mediaId);
}

StandinReply shareAnswer(StandinServer& server, const StandinRequest& request) {
    StandinReply refusal;
    StandinShare* share = visibleLink(server, request, &refusal);
    if (!share)
        return refusal;
    const QString base = standinBaseOf(request);
    auto& media = server.state<StandinMediaStore>();
    // The target is resolved anew for each request instead of being kept with the link.
    const StandinShareTarget target = standinShareTarget(server, nullptr, share->targetType, share->targetId, base);
    QJsonArray items;
    for (const qint64 id : target.mediaIds) {
        // Ids the media store no longer finds are skipped, so the list can be shorter than the
        // target's.
        const StandinMediaRecord* r = media.find(id);
        if (!r)
            continue;
        // Only chosen fields are copied from the full description. The addresses are built on the
        // public routes instead, and they carry no password: for a protected link the visitor has
        // to add pw to each of them.
        const QJsonObject m = standinMediaJson(media, *r, base, StandinMediaRights{false, false});
        const QString at = mediaBase(base, *share, id);
        QJsonObject item{{QStringLiteral("id"), id},
                         {QStringLiteral("file_type"), m.value(QStringLiteral("file_type"))},
                         {QStringLiteral("width"), m.value(QStringLiteral("width"))},
                         {QStringLiteral("height"), m.value(QStringLiteral("height"))},
                         {QStringLiteral("duration_sec"), m.value(QStringLiteral("duration_sec"))},
                         {QStringLiteral("thumb_url"), at + QStringLiteral("/thumb")},
                         {QStringLiteral("original_url"), at + QStringLiteral("/original")}};
        // Without a date as text the key is left out rather than sent as null.
        if (m.value(QStringLiteral("shot_at")).isString())
            item.insert(QStringLiteral("shot_at"), m.value(QStringLiteral("shot_at")));
        items.append(item);
    }
    // Counted only once the list is built, so refused requests add nothing, and neither do the
    // thumbnail and original routes here.
    ++share->viewCount;
    return StandinReply::json(QJsonObject{{QStringLiteral("public_id"), share->publicId},
                                          {QStringLiteral("target_type"), share->targetType},
                                          {QStringLiteral("allow_download"), share->allowDownload},
                                          {QStringLiteral("has_password"), share->hasPassword()},
                                          {QStringLiteral("items"), items}});
}

// The medium of the request when it is one of the link's items.
const StandinMediaRecord* linkMedium(StandinServer& server, const StandinRequest& request, StandinReply* refusal) {
    const StandinShare* share = visibleLink(server, request, refusal);
    if (!share)
        return nullptr;
    // Text that is not a number becomes 0 and is then looked up like any other id.
    const qint64 id = request.params.value(QStringLiteral("mediaId")).toLongLong();
    const StandinShareTarget target =
        standinShareTarget(server, nullptr, share->targetType, share->targetId, standinBaseOf(request));
    // Membership is tested before the store is asked, so a medium that exists outside this link
    // gets the same 404 as one that does not exist.
    const StandinMediaRecord* r = target.mediaIds.contains(id) ? server.state<StandinMediaStore>().find(id) : nullptr;
    if (!r)
        *refusal = StandinReply::error(404, QStringLiteral("FILE_NOT_FOUND"), QStringLiteral("No such item"));
    return r;
}

} // namespace

void registerPublicShareRoutes(StandinServer& server) {
    // The handlers keep this pointer and run later, so the server must outlive its routes.
    StandinServer* s = &server;
    server.route("GET", QStringLiteral("/public/share/{publicId}"),
                 [s](const StandinRequest& request) { return shareAnswer(*s, request); });
    server.route("GET", QStringLiteral("/public/media/{publicId}/{mediaId}/thumb"), [s](const StandinRequest& request) {
        StandinReply refusal;
        const StandinMediaRecord* r = linkMedium(*s, request, &refusal);
        return r ? standinThumbnailReply(*s, *r, request) : refusal;
    });
    server.route("GET", QStringLiteral("/public/media/{publicId}/{mediaId}/original"), [s](const StandinRequest& request) {
        StandinReply refusal;
        const StandinMediaRecord* r = linkMedium(*s, request, &refusal);
        return r ? standinOriginalReply(*s, *r, request) : refusal;
    });
}

// The demo account and an album other than its default one must exist before this seed runs;
// without them it adds nothing.
void registerPublicShareSeed(StandinServer& server) {
    server.addSeed([](StandinServer& seeded) {
        StandinAccount* demo = seeded.state<StandinAuthStore>().byEmail(QStringLiteral("demo@quillane.test"));
        auto& store = seeded.state<StandinSharesStore>();
        auto& seed = seeded.state<StandinPublicShareSeed>();
        // The expired link's id is written last and so marks the seed as done; a second run stops
        // here instead of adding more links.
        if (!demo || !seed.expiredPublicId.isEmpty())
            return;
        const qint64 personal = seeded.state<StandinMediaStore>().personalSpace(demo->id);
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const QList<StandinAlbum*> albums = seeded.state<StandinAlbumsStore>().personalOf(demo->id);
        const StandinAlbum* album = nullptr;
        // There is no break, so the last album that isn't the default is taken.
        for (const StandinAlbum* candidate : albums)
            if (!candidate->isDefault)
                album = candidate;
        if (!album)
            return;
        StandinShare link;
        link.space = personal;
        link.ownerId = demo->id;
        link.targetType = QStringLiteral("album");
        link.targetId = album->id;
        link.createdAt = now - 3 * 86400;
        // Copied before the expiry and view count are set below, so those apply to the expired
        // link alone.
        StandinShare revoked = link;
        seed.revokedPublicId = store.add(revoked).publicId;
        // The public id is kept in the seed after the removal, so that the dead link can still be
        // requested.
        store.remove(store.byPublicId(seed.revokedPublicId)->id);
        // Created three days ago and expired one day ago, so the link had two days of life.
        link.expiresAt = now - 86400;
        link.viewCount = 9;
        seed.expiredPublicId = store.add(link).publicId;
    });
}
