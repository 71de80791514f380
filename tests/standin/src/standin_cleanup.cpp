/*
 * Serves the clean-up review of a media space: figures, a stack of suggested files, a decision on
 * one of them, and its undo. Each route first resolves the signed-in account and the space it may
 * review, then works on the clean-up store, where suggestions are listed per space and decisions
 * are kept by media id. Suggestions stay listed after a decision; the stack and the figures are
 * worked out anew from both on each request. Trashing and undoing also write to the media record
 * itself. The seed fills the lists through the same function that tests can call.
 */
#include "standin_cleanup.h"

#include "standin_access.h"
#include "standin_albums.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_media.h"
#include "standin_media_ops.h"
#include "standin_media_store.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

namespace {
// The space a clean-up request names by "ctx" and "family_id", with the right to review it.
std::optional<StandinScope> cleanupScope(StandinServer& server, const StandinAccount& account, const QString& ctx,
                                         qint64 familyId, StandinReply* refusal) {
    // Anything but "family", a missing value included, means the account's own space, which needs
    // no further check of rights.
    if (ctx != u"family") {
        StandinScope scope;
        scope.space = server.state<StandinMediaStore>().personalSpace(account.id);
        return scope;
    }
    // An unknown family and one the account does not belong to get the same 404, so the answer
    // does not reveal which it was. Only a member can get the 403 below.
    const StandinFamily* family = server.state<StandinFamiliesStore>().byId(familyId);
    if (!family || !family->roles.contains(account.id)) {
        *refusal = StandinReply::error(404, QStringLiteral("FAMILY_NOT_FOUND"), QStringLiteral("Family not found"));
        return std::nullopt;
    }
    // The role travels in the scope because standinAllows judges the right from it.
    StandinScope scope{StandinMediaStore::familySpace(familyId), familyId, family->roles.value(account.id)};
    if (!standinAllows(server, scope, QStringLiteral("cleanup_media"))) {
        *refusal = StandinReply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Not allowed"));
        return std::nullopt;
    }
    return scope;
}

// A "family_id" that is missing or not a number reads as 0 and then goes through the family lookup
// like any other id.
std::optional<StandinScope> queryScope(StandinServer& server, const StandinRequest& request,
                                       const StandinAccount& account, StandinReply* refusal) {
    return cleanupScope(server, account, request.query.queryItemValue(QStringLiteral("ctx")),
                        request.query.queryItemValue(QStringLiteral("family_id")).toLongLong(), refusal);
}

// Here "family_id" must be a JSON number: toInteger turns the text "5" into 0.
std::optional<StandinScope> bodyScope(StandinServer& server, const StandinRequest& request,
                                      const StandinAccount& account, StandinReply* refusal) {
    const QJsonObject body = request.object();
    return cleanupScope(server, account, body.value(QStringLiteral("ctx")).toString(),
                        body.value(QStringLiteral("family_id")).toInteger(), refusal);
}

// The suggestions of a space still waiting for an answer, in stack order.
QList<StandinMediaRecord*> pending(StandinServer& server, qint64 space) {
    auto& store = server.state<StandinMediaStore>();
    const auto& cleanup = server.state<StandinCleanupStore>();
    QList<StandinMediaRecord*> out;
    // The list itself is not shortened, only filtered: records that are gone, in the trash or
    // already decided are skipped. An undone decision therefore puts the file back at its old
    // place in the stack.
    for (const qint64 id : cleanup.suggestions.value(space)) {
        StandinMediaRecord* r = store.find(id);
        if (r && !r->trashed() && !cleanup.decisions.contains(id))
            out.append(r);
    }
    return out;
}

// Open suggestions come from pending(), reviewed ones from the decisions. With three files of 2
// MB, one kept, one trashed and one open, this gives 1 candidate with 2 MB, 1 kept, 1 trashed and
// 2 MB to free.
QJsonObject statsOf(StandinServer& server, qint64 space) {
    auto& store = server.state<StandinMediaStore>();
    const auto& cleanup = server.state<StandinCleanupStore>();
    qint64 bytes = 0;
    const auto waiting = pending(server, space);
    for (const StandinMediaRecord* r : waiting)
        bytes += standinMediaSizeBytes(*r);
    qint64 kept = 0, trashed = 0, freed = 0;
    // Decisions are not split by space, so the walk over this space's suggestions is what keeps
    // other spaces out of the counts.
    for (const qint64 id : cleanup.suggestions.value(space)) {
        // An undecided id gives an empty text and falls through both branches.
        const QString decision = cleanup.decisions.value(id);
        if (decision == u"keep") {
            ++kept;
        } else if (decision == u"trash") {
            ++trashed;
            // A record that no longer exists still counts as trashed but adds no bytes.
            if (const StandinMediaRecord* r = store.find(id))
                freed += standinMediaSizeBytes(*r);
        }
    }
    return {{QStringLiteral("candidates_count"), waiting.size()},
            {QStringLiteral("candidates_bytes"), bytes},
            {QStringLiteral("reviewed_kept"), kept},
            {QStringLiteral("reviewed_trashed"), trashed},
            {QStringLiteral("potential_free_bytes"), freed},
            {QStringLiteral("quota_used"), standinSpaceUsed(server, space)},
            {QStringLiteral("quota_total"), standinSpaceQuota(server, space)}};
}

QJsonObject fileJson(StandinServer& server, const StandinMediaRecord& r, const QString& base) {
    const auto& store = server.state<StandinMediaStore>();
    const bool absolute = server.state<StandinCleanupStore>().absolutePreviews.contains(r.id);
    // Relative addresses come in both forms the server uses: with and without a leading "/".
    const auto& overrides = server.state<StandinCleanupStore>().previewOverrides;
    // An override wins over the absolute form, and that over the relative ones. Of those, id 7
    // gets "/media/7/photo?size=1280" and id 8 the same without the leading slash.
    const QString preview = overrides.contains(r.id) ? overrides.value(r.id)
                            : absolute ? base + QStringLiteral("/media/%1/original").arg(r.id)
                            : r.id % 2 ? QStringLiteral("/media/%1/photo?size=1280").arg(r.id)
                                       : QStringLiteral("media/%1/photo?size=1280").arg(r.id);
    // The score depends on the id alone, so it is stable between requests and lies from 0.50 to
    // 0.99: id 120 leaves 20, which gives 0.70. A shot time of 0 is sent as null.
    return {{QStringLiteral("id"), r.id},
            {QStringLiteral("file_hash"), store.fileHash(r)},
            {QStringLiteral("file_type"), r.video ? QStringLiteral("video") : QStringLiteral("image")},
            {QStringLiteral("width"), r.width},
            {QStringLiteral("height"), r.height},
            {QStringLiteral("file_size"), standinMediaSizeBytes(r)},
            {QStringLiteral("shot_at"), r.shotAtSecs ? QJsonValue(QDateTime::fromSecsSinceEpoch(r.shotAtSecs, Qt::UTC)
                                                                      .toString(Qt::ISODate))
                                                     : QJsonValue()},
            {QStringLiteral("junk_score"), 0.5 + double(r.id % 50) / 100.0},
            {QStringLiteral("reasons"), QJsonArray{QStringLiteral("blurry")}},
            {QStringLiteral("thumb_url"), QStringLiteral("/media/%1/thumb").arg(r.id)},
            {QStringLiteral("preview_url"), preview}};
}

using Action = std::function<StandinReply(StandinServer&, const StandinRequest&, StandinAccount&,
                                          const StandinScope&)>;
// Puts the shared checks in front of an action: sign-in first, then the scope, from the body or
// the query as `scopeInBody` says. The action runs only when both are settled, so it can use the
// space without checking it again.
void cleanupRoute(StandinServer& server, const char* method, const QString& path, bool scopeInBody, Action action) {
    // The handler runs long after this function has returned, so it captures a pointer to the
    // server, which must outlive its routes.
    StandinServer* s = &server;
    server.route(method, path, standinAuthed(server, [s, scopeInBody, action](const StandinRequest& request,
                                                                               StandinAccount& account) {
                     // Filled in by the scope lookup only when that returns no scope.
                     StandinReply refusal;
                     const auto scope = scopeInBody ? bodyScope(*s, request, account, &refusal)
                                                    : queryScope(*s, request, account, &refusal);
                     if (!scope)
                         return refusal;
                     return action(*s, request, account, *scope);
                 }));
}

// A large photo (4000 × 3000) made once per variant and kept in the stand-in's cache folder.
QString largePicture(int variant) {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                        QStringLiteral("/quillane-standin/cleanup-1");
    const QString path = dir + QStringLiteral("/large-%1.jpg").arg(variant);
    // The file is found by its name alone, so a change to the drawing below shows only once the
    // old files are gone or the folder name changes.
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(dir);
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 4000, 3000);
    sky.setColorAt(0, QColor::fromHsv((variant * 67) % 360, 120, 230));
    sky.setColorAt(1, QColor::fromHsv((variant * 67 + 150) % 360, 200, 60));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    // Positions, sizes and colours come from `i` and `variant` without any randomness, so a
    // variant looks the same on each machine. Ellipse 11, for example, has its centre at x = 4367
    // % 4000 = 367.
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor::fromHsv((variant * 31 + i * 23) % 360, 160, 200, 150));
        p.drawEllipse(QPoint((i * 397) % 4000, (i * 211) % 3000), 120 + (i * 37) % 300, 120 + (i * 53) % 300);
    }
    // The painter has to let go of the image before it is saved.
    p.end();
    // Written under another name and then renamed, so that a save broken off halfway leaves
    // nothing under the final name, where the check above would take it for a finished picture.
    const QString partial = path + QStringLiteral(".part");
    if (image.save(partial, "JPEG", 90))
        QFile::rename(partial, path);
    return path;
}

// The answer of decide and undo while the store's `refuse` is set; it carries no figures.
StandinReply refused() {
    return StandinReply::json(QJsonObject{{QStringLiteral("success"), false}});
}
} // namespace

// `count` is the length the list may reach, not the number to add, so a list already that long
// gets nothing more. The first `large` entries get a big original and an absolute preview address.
void standinSuggestCleanup(StandinServer& server, qint64 space, int count, int large) {
    auto& store = server.state<StandinMediaStore>();
    auto& cleanup = server.state<StandinCleanupStore>();
    QList<qint64>& list = cleanup.suggestions[space];
    int seen = 0;
    QList<qint64> resized;
    for (const StandinMediaRecord& r : store.space(space)) {
        if (list.size() >= count)
            break;
        // The counter comes last in the condition, so it moves only for visible photos outside the
        // trash. Of those, the 1st, 4th, 7th and so on are suggested, and the rest of the library
        // stays out of the stack.
        if (r.trashed() || r.hidden || r.video || ++seen % 3 != 1)
            continue;
        list.append(r.id);
        // The size already includes the entry just added, so `large` = 2 marks the first two.
        if (list.size() <= large) {
            cleanup.absolutePreviews.insert(r.id);
            resized.append(r.id);
        }
    }
    // The records are changed only after the walk over the space has ended. Ids are spread over
    // three variants, so at most three pictures are drawn however many files use them.
    for (const qint64 id : resized) {
        store.extra(id).originalPath = largePicture(int(id % 3));
        StandinMediaRecord* r = store.find(id);
        // The record has to state the size of the new original, since fileJson reports width and
        // height from here.
        r->width = 4000;
        r->height = 3000;
    }
}

void registerCleanupRoutes(StandinServer& server) {
    cleanupRoute(server, "GET", QStringLiteral("/cleanup/stats"), false,
                 [](StandinServer& s, const StandinRequest&, StandinAccount&, const StandinScope& scope) {
                     return StandinReply::json(statsOf(s, scope.space));
                 });
    cleanupRoute(server, "GET", QStringLiteral("/cleanup/stack"), false,
                 [](StandinServer& s, const StandinRequest& request, StandinAccount&, const StandinScope& scope) {
                     // A missing or unreadable limit reads as 0 and becomes 1; 500 becomes 100.
                     // The answer repeats the limit that was applied.
                     const qint64 limit = std::clamp<qint64>(
                         request.query.queryItemValue(QStringLiteral("limit")).toLongLong(), 1, 100);
                     const QString base = standinBaseOf(request);
                     QJsonArray files;
                     // There is no offset: the next files move up once those in front have been
                     // decided.
                     for (const StandinMediaRecord* r : pending(s, scope.space)) {
                         if (files.size() >= limit)
                             break;
                         files.append(fileJson(s, *r, base));
                     }
                     return StandinReply::json(QJsonObject{{QStringLiteral("files"), files},
                                                           {QStringLiteral("limit"), limit}});
                 });
    cleanupRoute(server, "POST", QStringLiteral("/cleanup/decide"), true,
                 [](StandinServer& s, const StandinRequest& request, StandinAccount&, const StandinScope& scope) {
                     auto& cleanup = s.state<StandinCleanupStore>();
                     // Checked before anything is read or stored, so a refused call changes no
                     // state and leaves no line in the log.
                     if (cleanup.refuse)
                         return refused();
                     const QJsonObject body = request.object();
                     const qint64 id = body.value(QStringLiteral("media_id")).toInteger();
                     const QString decision = body.value(QStringLiteral("decision")).toString();
                     StandinMediaRecord* r = s.state<StandinMediaStore>().find(id);
                     // The id must be suggested in the space that was just checked; otherwise a
                     // right in one space would reach files of another. An unknown decision word
                     // gets the same 404.
                     if (!r || !cleanup.suggestions.value(scope.space).contains(id) ||
                         (decision != u"keep" && decision != u"trash"))
                         return StandinReply::error(404, QStringLiteral("FILE_NOT_FOUND"), QStringLiteral("Not found"));
                     cleanup.decisions.insert(id, decision);
                     if (decision == u"trash")
                         r->trashedAtSecs = QDateTime::currentSecsSinceEpoch();
                     cleanup.log.append(QStringLiteral("decide %1 %2").arg(id).arg(decision));
                     // The figures are taken after the change, so they already include this
                     // decision.
                     return StandinReply::json(
                         QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("stats"), statsOf(s, scope.space)}});
                 });
    cleanupRoute(server, "POST", QStringLiteral("/cleanup/undo"), true,
                 [](StandinServer& s, const StandinRequest& request, StandinAccount&, const StandinScope& scope) {
                     auto& cleanup = s.state<StandinCleanupStore>();
                     if (cleanup.refuse)
                         return refused();
                     const qint64 id = request.object().value(QStringLiteral("media_id")).toInteger();
                     // Takes the decision out and returns it, which makes the file pending again.
                     // Without a decision the text is empty and no record is touched, yet the call
                     // is logged and answered with success.
                     const QString decision = cleanup.decisions.take(id);
                     // Only "trash" altered the record; after "keep", removing the decision is
                     // enough.
                     if (decision == u"trash")
                         if (StandinMediaRecord* r = s.state<StandinMediaStore>().find(id))
                             r->trashedAtSecs = 0;
                     cleanup.log.append(QStringLiteral("undo %1").arg(id));
                     return StandinReply::json(
                         QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("stats"), statsOf(s, scope.space)}});
                 });
}

void registerCleanupSeed(StandinServer& server) {
    server.addSeed([](StandinServer& seeded) {
        // The demo account has to exist by now, or nothing is seeded; the seeds for accounts,
        // media and families must therefore have run before this one. Suggestions already present,
        // in whatever space, are left as they are.
        StandinAccount* demo = seeded.state<StandinAuthStore>().byEmail(QStringLiteral("demo@quillane.test"));
        if (!demo || !seeded.state<StandinCleanupStore>().suggestions.isEmpty())
            return;
        auto& store = seeded.state<StandinMediaStore>();
        // One photo in three is taken, so a full list of 70 needs at least 208 eligible photos (69
        // × 3 + 1); a smaller library gives a shorter list.
        standinSuggestCleanup(seeded, store.personalSpace(demo->id), 70, 6);
        for (const StandinFamily* family : seeded.state<StandinFamiliesStore>().familiesOf(demo->id))
            if (family->ownerId == demo->id) {
                // Only the first family that the demo account owns gets suggestions; being a mere
                // member is not enough.
                standinSuggestCleanup(seeded, StandinMediaStore::familySpace(family->id), 20, 2);
                break;
            }
    });
}
