/*
 * Simulates archive exports: one current export per space, cut into numbered parts that are
 * downloaded one by one. A POST creates an export and retires the one it replaces, each GET of the
 * package moves it one step towards its final status, and a part can be fetched once the status is
 * "done". Routes and seeds share StandinArchiveExportsStore, whose `current` is keyed by personal
 * or family space and whose `retired` remembers replaced ids. Part contents are never stored but
 * computed from export id, part index and offset.
 */
#include "standin_exports.h"

#include "standin_auth.h"
#include "standin_body.h"
#include "standin_families.h"

#include <QDateTime>
#include <array>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// Used for an unknown family and for one the caller isn't in, so the reply doesn't tell the two
// apart.
StandinReply familyNotFound() {
    return StandinReply::error(404, QStringLiteral("FAMILY_NOT_FOUND"), QStringLiteral("Family not found"));
}

// The CRC-32 that a gzip trailer carries, taken a byte at a time. The table is built once, on the
// first call, by running each byte value through eight single-bit steps.
quint32 crc32Of(const QByteArray& bytes) {
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starts from all ones and is inverted at the end, as the standard has it; empty input gives
    // 0.
    quint32 crc = 0xFFFFFFFFu;
    for (const char b : bytes)
        crc = table[(crc ^ quint8(b)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Lowest byte first, the order gzip uses for both trailer fields.
void appendLe32(QByteArray& out, quint32 value) {
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// The gzip member of `bytes`: qCompress's zlib stream without its length prefix, header and checksum.
QByteArray gzip(const QByteArray& bytes) {
    const QByteArray zlib = qCompress(bytes, 6);
    // Drops 4 bytes of qCompress length and 2 of zlib header in front, and 4 of Adler-32 at the
    // end. From a 100-byte result, 90 bytes are kept, starting at 6.
    const QByteArray deflated = zlib.mid(4 + 2, zlib.size() - 4 - 2 - 4);
    // The size is given because the header holds zero bytes, at which a plain C string would end.
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    out += deflated;
    appendLe32(out, crc32Of(bytes));
    // The trailer's length field is the uncompressed size modulo 2^32.
    appendLe32(out, quint32(bytes.size()));
    return out;
}

// A part has no status of its own. It reports "done" when the export is done and "pending" in
// every other state, even while the export itself says "processing".
QJsonObject partJson(const StandinArchiveExport& e, const StandinArchivePart& p, const QString& origin) {
    return {{"index", p.index},
            {"status", e.status == QLatin1String("done") ? QStringLiteral("done") : QStringLiteral("pending")},
            {"bytes", p.bytes},
            {"file_count", p.fileCount},
            {"download_count", p.downloadCount},
            {"downloads_left", p.downloadsLeft},
            {"max_downloads", p.maxDownloads},
            {"download_url", origin + standinArchivePartPath(e.id, p.index)}};
}

QJsonObject exportJson(const StandinArchiveExport& e, const QString& origin) {
    QJsonArray parts;
    for (const StandinArchivePart& p : e.parts)
        parts.append(partJson(e, p, origin));
    QJsonObject json{{"id", e.id},
                     {"scope", e.scope},
                     {"status", e.status},
                     {"chunk_bytes", e.chunkBytes},
                     {"part_count", qint64(e.parts.size())},
                     {"total_bytes", e.totalBytes},
                     {"total_files", e.totalFiles},
                     {"parts", parts}};
    // 0 means no expiry, and the field is then left out rather than sent as 0.
    if (e.expiresAt > 0)
        json.insert("expires_at", e.expiresAt);
    return json;
}

// The space a request names, when the caller may export it.
std::optional<QString> scopeKey(StandinServer& server, const QString& scope, const QString& familyIdText,
                                const StandinAccount& me, StandinReply* refusal) {
    // Gives the store key of the space, or nullopt with *refusal filled in; on success *refusal is
    // untouched. An unknown scope or an unreadable family id is a 422, a family the caller doesn't
    // belong to a 404.
    if (scope == QLatin1String("personal"))
        return StandinArchiveExportsStore::personalKey(me.id);
    if (scope != QLatin1String("family")) {
        *refusal = StandinReply::error(422, QStringLiteral("VALIDATION_FAILED"), QStringLiteral("Unknown scope"));
        return std::nullopt;
    }
    // Empty text also fails the conversion, which is how a request without family_id ends up at
    // the 422 below.
    bool ok = false;
    const qint64 id = familyIdText.toLongLong(&ok);
    const StandinFamily* family = ok ? server.state<StandinFamiliesStore>().byId(id) : nullptr;
    if (!ok) {
        *refusal = StandinReply::error(422, QStringLiteral("VALIDATION_FAILED"), QStringLiteral("family_id is required"));
        return std::nullopt;
    }
    if (!family || !family->roles.contains(me.id)) {
        *refusal = familyNotFound();
        return std::nullopt;
    }
    return StandinArchiveExportsStore::familyKey(id);
}

QString originOf(StandinServer& server) {
    const QUrl host = server.state<StandinArchiveExportsStore>().partHost;
    // The part path begins with a slash, so a trailing one is stripped here to avoid a double
    // slash in download_url.
    return (host.isEmpty() ? server.baseUrl() : host).toString(QUrl::StripTrailingSlash);
}

StandinReply packageReply(StandinServer& server, const QString& key) {
    auto& store = server.state<StandinArchiveExportsStore>();
    QJsonArray choices;
    for (const qint64 size : store.chunkChoices)
        choices.append(size);
    QJsonObject body{{"chunk_choices", choices}};
    // A space without an export still gets an answer: the chunk choices, with no "export" member.
    const auto it = store.current.constFind(key);
    if (it != store.current.constEnd())
        body.insert("export", exportJson(*it, originOf(server)));
    return StandinReply::json(body);
}

// One step on the way to the end, for each read.
void advance(StandinArchiveExportsStore& store, StandinArchiveExport& e) {
    // The else-if keeps it to one step per call: after a POST the first GET shows "processing",
    // the second the status in finishAs. An empty finishAs holds the export at "processing", and
    // any other status stays as it is.
    if (e.status == QLatin1String("pending"))
        e.status = QStringLiteral("processing");
    else if (e.status == QLatin1String("processing") && !store.finishAs.isEmpty())
        e.status = store.finishAs;
}

QList<StandinArchivePart> split(const StandinArchiveVolume& volume, qint64 chunkBytes, qint64 maxDownloads) {
    QList<StandinArchivePart> parts;
    qint64 filesGiven = 0;
    // chunkBytes must be positive or the offset would never advance; the POST route checks that. A
    // volume of 0 bytes skips the loop, so the division below can't be by zero, and gives no
    // parts.
    for (qint64 offset = 0; offset < volume.bytes; offset += chunkBytes) {
        StandinArchivePart p;
        // Numbered from 1; this is the {index} of the download path.
        p.index = parts.size() + 1;
        p.bytes = std::min(chunkBytes, volume.bytes - offset);
        // Files are shared out by running total, so rounding never loses one. With 10 bytes, 5
        // files and chunks of 4, the parts hold 4, 4 and 2 bytes; the totals 2, 4 and 5 give them
        // 2, 2 and 1 files.
        const qint64 filesUpTo = volume.files * std::min(volume.bytes, offset + chunkBytes) / volume.bytes;
        p.fileCount = filesUpTo - filesGiven;
        filesGiven = filesUpTo;
        p.downloadsLeft = maxDownloads;
        p.maxDownloads = maxDownloads;
        parts.append(p);
    }
    return parts;
}

StandinReply partReply(StandinServer& server, const StandinRequest& r, StandinAccount& me) {
    auto& store = server.state<StandinArchiveExportsStore>();
    const qint64 id = r.params.value(QStringLiteral("id")).toLongLong();
    // Text that isn't a number becomes 0, which no part has, so it ends in the 404 for parts.
    const qint64 index = r.params.value(QStringLiteral("index")).toLongLong();
    // Asked before byId, which searches only current exports: a replaced one would otherwise
    // answer 404 instead of 410.
    if (store.retired.contains(id))
        return StandinReply::error(410, QStringLiteral("EXPORT_EXPIRED"), QStringLiteral("The export was replaced"));
    StandinArchiveExport* e = store.byId(id);
    if (!e)
        return StandinReply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such export"));
    // Membership is looked up at download time, so someone who has left the family no longer gets
    // its parts. The family's existence is tested first because its roles are read through the
    // returned pointer.
    const bool mine = e->familyId ? server.state<StandinFamiliesStore>().byId(*e->familyId) &&
                                        server.state<StandinFamiliesStore>().byId(*e->familyId)->roles.contains(me.id)
                                  : e->accountId == me.id;
    if (!mine)
        return StandinReply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such export"));
    // Comes before the status test, so an export that expired unfinished answers 410 and not 409.
    if (e->expiresAt > 0 && e->expiresAt < QDateTime::currentSecsSinceEpoch())
        return StandinReply::error(410, QStringLiteral("EXPORT_EXPIRED"), QStringLiteral("The export has expired"));
    if (e->status != QLatin1String("done"))
        return StandinReply::error(409, QStringLiteral("EXPORT_PART_NOT_READY"), QStringLiteral("Not ready yet"));
    // Points into the stored export, so the counters changed below are the ones later replies
    // report.
    StandinArchivePart* part = nullptr;
    for (StandinArchivePart& p : e->parts)
        if (p.index == index)
            part = &p;
    if (!part)
        return StandinReply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such part"));
    if (part->downloadsLeft <= 0)
        return StandinReply::error(403, QStringLiteral("EXPORT_DOWNLOAD_LIMIT_REACHED"),
                                   QStringLiteral("No downloads left"));
    // Counted when the reply is made, whatever amount of the part is then read. With a maximum of
    // 3, the fourth request gets the 403.
    part->downloadsLeft -= 1;
    part->downloadCount += 1;
    // Copied so the generator below holds plain numbers and doesn't depend on `e`, which a later
    // POST may replace.
    const qint64 exportId = e->id;
    // This way the whole part is built and compressed in memory at once, whereas the stream below
    // asks for a stretch at a time.
    if (store.gzipParts)
        return StandinReply::bytes(gzip(standinArchivePartBytes(exportId, index, 0, part->bytes)),
                                   QByteArrayLiteral("application/zip"))
            .withHeader("Content-Encoding", "gzip");
    return StandinReply::stream(StandinBodySource::generated(part->bytes,
                                                             [exportId, index](qint64 offset, qint64 length) {
                                                                 return standinArchivePartBytes(exportId, index,
                                                                                                offset, length);
                                                             }),
                                QByteArrayLiteral("application/zip"));
}

} // namespace

// `current` is keyed by space, so finding an id takes a scan. The pointer leads into the map:
// changes through it last, and it should not be kept across a replacement of that export. Null
// when no current export has the id.
StandinArchiveExport* StandinArchiveExportsStore::byId(qint64 id) {
    for (auto it = current.begin(); it != current.end(); ++it)
        if (it->id == id)
            return &*it;
    return nullptr;
}

StandinArchiveExport& StandinArchiveExportsStore::seedFinished(const QString& key, const QList<qint64>& partSizes,
                                                                const QString& status) {
    // Same rule as in the POST route: the id being replaced is remembered, so its old part links
    // answer 410.
    if (const auto old = current.constFind(key); old != current.constEnd())
        retired.insert(old->id);
    StandinArchiveExport e;
    e.id = nextId++;
    // The owner is read back from the key. mid(7) cuts off "family:", so "family:12" gives 12;
    // mid(9) does the same for the longer personal prefix.
    const bool family = key.startsWith(QLatin1String("family:"));
    e.scope = family ? QStringLiteral("family") : QStringLiteral("personal");
    if (family)
        e.familyId = key.mid(7).toLongLong();
    else
        e.accountId = key.mid(9).toLongLong();
    e.status = status;
    e.expiresAt = QDateTime::currentSecsSinceEpoch() + retentionSecs;
    for (const qint64 size : partSizes) {
        StandinArchivePart p;
        p.index = e.parts.size() + 1;
        p.bytes = size;
        // A flat 10 files per part, so three parts report 30 in total.
        p.fileCount = 10;
        p.downloadsLeft = maxDownloads;
        p.maxDownloads = maxDownloads;
        e.parts.append(p);
        e.totalBytes += size;
        e.totalFiles += p.fileCount;
        // The given sizes may differ, so the largest one is reported as the chunk size.
        e.chunkBytes = std::max(e.chunkBytes, size);
    }
    current.insert(key, e);
    // Returns the stored copy, not the local `e`, so a caller can go on adjusting the export.
    return current[key];
}

QByteArray standinArchivePartBytes(qint64 exportId, qint64 index, qint64 offset, qint64 length) {
    // The seed mixes export and part so that parts differ: export 2, part 3 gives 2 * 7919 + 3 =
    // 15841. Indexes below 7919 can't run into the next export's seeds.
    return StandinBodySource::patternBytes(quint32(exportId * 7919 + index), offset, length);
}

// Has to match the download route pattern, which is written out separately in both places that
// register it.
QString standinArchivePartPath(qint64 exportId, qint64 index) {
    return QStringLiteral("/exports/%1/parts/%2/download").arg(exportId).arg(index);
}

void registerExportsRoutes(StandinServer& server) {
    StandinServer* s = &server;
    server.route("GET", QStringLiteral("/exports"), standinAuthed(server, [s](const StandinRequest& r, StandinAccount& me) {
                     StandinReply refusal;
                     const auto key = scopeKey(*s, r.query.queryItemValue(QStringLiteral("scope")),
                                               r.query.queryItemValue(QStringLiteral("family_id")), me, &refusal);
                     if (!key)
                         return refusal;
                     auto& store = s->state<StandinArchiveExportsStore>();
                     // Reading is what drives the progress, and the step comes before the reply,
                     // so the answer already shows the new status.
                     if (auto it = store.current.find(*key); it != store.current.end())
                         advance(store, *it);
                     return packageReply(*s, *key);
                 }));
    server.route("POST", QStringLiteral("/exports"), standinAuthed(server, [s](const StandinRequest& r, StandinAccount& me) {
                     const QJsonObject body = r.object();
                     const QJsonValue familyId = body.value(QStringLiteral("family_id"));
                     StandinReply refusal;
                     // Only a JSON number counts as family_id. The string "12" turns into empty
                     // text and is refused with 422 in the family scope; the personal scope
                     // ignores the field.
                     const auto key = scopeKey(*s, body.value(QStringLiteral("scope")).toString(),
                                               familyId.isDouble() ? QString::number(familyId.toInteger()) : QString(),
                                               me, &refusal);
                     if (!key)
                         return refusal;
                     const QJsonValue chunk = body.value(QStringLiteral("chunk_bytes"));
                     // Guards the loop in split. A fraction such as 0.5 is refused too, because
                     // toInteger gives 0 for anything but a whole number.
                     if (!chunk.isDouble() || chunk.toInteger() <= 0)
                         return StandinReply::error(422, QStringLiteral("VALIDATION_FAILED"),
                                                    QStringLiteral("chunk_bytes must be a positive number"));
                     auto& store = s->state<StandinArchiveExportsStore>();
                     // Done only after every check has passed, so a refused request leaves the
                     // current export and its links working.
                     if (const auto old = store.current.constFind(*key); old != store.current.constEnd())
                         store.retired.insert(old->id);
                     // A space without a volume of its own uses the default one.
                     const StandinArchiveVolume volume = store.volumes.value(*key, store.defaultVolume);
                     StandinArchiveExport e;
                     e.id = store.nextId++;
                     e.scope = key->startsWith(QLatin1String("family:")) ? QStringLiteral("family")
                                                                         : QStringLiteral("personal");
                     if (e.scope == QLatin1String("family"))
                         e.familyId = key->mid(7).toLongLong();
                     else
                         e.accountId = me.id;
                     e.status = QStringLiteral("pending");
                     e.chunkBytes = chunk.toInteger();
                     e.totalBytes = volume.bytes;
                     e.totalFiles = volume.files;
                     e.expiresAt = QDateTime::currentSecsSinceEpoch() + store.retentionSecs;
                     e.parts = split(volume, e.chunkBytes, store.maxDownloads);
                     // Replaces the space's earlier export. The reply below doesn't advance it, so
                     // the creator first sees "pending".
                     store.current.insert(*key, e);
                     return packageReply(*s, *key);
                 }));
    server.route("GET", QStringLiteral("/exports/{id}/parts/{index}/download"),
                 standinAuthed(server, [s](const StandinRequest& r, StandinAccount& me) { return partReply(*s, r, me); }));
}

void standinServeArchivePartsOn(StandinServer& primary, StandinServer& other) {
    // From here on download_url names the other server. The address is read just once, so `other`
    // must already have its final one.
    primary.state<StandinArchiveExportsStore>().partHost = other.baseUrl();
    StandinServer* s = &primary;
    // Accounts and exports both come from `primary`, so a sign-in there is valid here and
    // downloads count against the same limits. `primary` has to outlive this route, which holds a
    // plain pointer to it.
    other.route("GET", QStringLiteral("/exports/{id}/parts/{index}/download"),
                standinAuthed(primary, [s](const StandinRequest& r, StandinAccount& me) { return partReply(*s, r, me); }));
}

void registerExportsSeed(StandinServer& server) {
    server.addSeed([](StandinServer& seeded) {
        StandinAccount* demo = seeded.state<StandinAuthStore>().byEmail(QStringLiteral("demo@quillane.test"));
        auto& store = seeded.state<StandinArchiveExportsStore>();
        // Needs the demo account to exist already, and leaves a store that holds any export as it
        // is.
        if (!demo || !store.current.isEmpty())
            return;
        // Two equal parts and a smaller odd-sized last one of 1572941 bytes, the shape a real
        // split leaves; the chunk size becomes 3 MiB.
        store.seedFinished(StandinArchiveExportsStore::personalKey(demo->id),
                           {3 * 1024 * 1024, 3 * 1024 * 1024, 1536 * 1024 + 77});
        for (const StandinFamily* family : seeded.state<StandinFamiliesStore>().familiesOf(demo->id)) {
            // Only the first family gets an export. It starts at "processing", so the next GET for
            // that family moves it to finishAs, if one is set.
            store.seedFinished(StandinArchiveExportsStore::familyKey(family->id), {2 * 1024 * 1024, 700 * 1024},
                               QStringLiteral("processing"));
            break;
        }
    });
}
