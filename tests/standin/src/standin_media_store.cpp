/*
 * Keeps media records in spaces, where a positive key is a family and zero or a negated account id
 * is a personal space. Each list is kept in newerFirst() order, with an id index beside it that is
 * rebuilt on demand. addMedia() and generate() bring records in; a lookup goes from id to space
 * through spaceOf(), then to a row through positionOf(). Code that inserts, removes or reorders
 * rows must set indexDirty, or lookups land on the wrong row. Details, hashes and album links hang
 * on the media id, so they survive a move between spaces.
 */
#include "standin_media_store.h"

#include "standin_media_pool.h"
#include "standin_places.h"

#include <QDateTime>

#include <algorithm>

namespace {

quint32 mix(quint32 x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// An invertible 64-bit scramble: generated media get hashes that lead back to their ids.
constexpr quint64 kMulA = 0xbf58476d1ce4e5b9ULL;
constexpr quint64 kMulB = 0x94d049bb133111ebULL;
// Newton's iteration for the inverse modulo 2^64. An odd number times itself is 1 modulo 8, so the
// start value is right in 3 bits, and each round doubles that: 6, 12, 24, 48, 96. An even number
// has no inverse.
quint64 inverseOf(quint64 odd) {
    quint64 inv = odd;
    for (int i = 0; i < 5; ++i)
        inv *= 2 - odd * inv;
    return inv;
}
quint64 scramble(quint64 x) {
    x ^= x >> 30;
    x *= kMulA;
    x ^= x >> 27;
    x *= kMulB;
    x ^= x >> 31;
    return x;
}
// Undoes scramble() in reverse order. A shift-xor by 31 is undone with shifts of 31 and 62, since
// the next one, 93, would leave the word; 27 pairs with 54 and 30 with 60 likewise.
quint64 unscramble(quint64 x) {
    x ^= (x >> 31) ^ (x >> 62);
    x *= inverseOf(kMulB);
    x ^= (x >> 27) ^ (x >> 54);
    x *= inverseOf(kMulA);
    x ^= (x >> 30) ^ (x >> 60);
    return x;
}

// Gives 64 hex digits in four blocks. The first block is the scrambled id, zero-padded so that
// findByHash() can cut off exactly 16 digits and unscramble them; the others are chained from it.
QString generatedHash(qint64 id) {
    const quint64 head = scramble(quint64(id));
    QString text = QString::number(head, 16).rightJustified(16, QLatin1Char('0'));
    quint64 tail = head;
    for (int i = 0; i < 3; ++i) {
        tail = scramble(tail ^ 0x5bd1e995ULL);
        text += QString::number(tail, 16).rightJustified(16, QLatin1Char('0'));
    }
    return text;
}

// Ids break ties, so records with distinct ids have just one possible order.
bool newerFirst(const StandinMediaRecord& a, const StandinMediaRecord& b) {
    if ((a.shotAtSecs == 0) != (b.shotAtSecs == 0))
        return b.shotAtSecs == 0; // undated last
    if (a.shotAtSecs != b.shotAtSecs)
        return a.shotAtSecs > b.shotAtSecs;
    return a.id > b.id;
}

const QVector<StandinMediaRecord> kNoMedia;
const QList<qint64> kNoIds;

} // namespace

bool standinIsVideoName(const QString& fileName) {
    static const QStringList kVideo{QStringLiteral("mp4"),  QStringLiteral("mov"), QStringLiteral("mkv"),
                                    QStringLiteral("webm"), QStringLiteral("m4v"), QStringLiteral("avi")};
    return kVideo.contains(fileName.section(QLatin1Char('.'), -1).toLower());
}

StandinMediaStore::StandinMediaStore() = default;

// Space 0 goes to the first account that asks while it exists, provided that account has no space
// under its negated id. If account 5 asks first it gets 0, and account 9 then gets -9. The claim
// lasts until clear(), so the order of first calls matters.
qint64 StandinMediaStore::personalSpace(qint64 accountId) {
    if (accountId <= 0)
        return 0;
    if (m_claimedBy == accountId)
        return 0;
    if (m_claimedBy == 0 && m_spaces.contains(0) && !m_spaces.contains(-accountId)) {
        m_claimedBy = accountId;
        return 0;
    }
    return -accountId;
}

StandinMediaStore::Space& StandinMediaStore::spaceFor(qint64 key) {
    return m_spaces[key];
}

// A batch costs one range entry instead of one hash entry per id, which is why generate() must
// hand out its ids without gaps.
void StandinMediaStore::noteSpace(qint64 firstId, qint64 lastId, qint64 space) {
    if (firstId == lastId)
        m_spaceOfId.insert(firstId, space);
    else
        m_idRanges[firstId] = {lastId, space};
}

qint64 StandinMediaStore::addMedia(qint64 space, StandinMediaRecord record) {
    if (record.id <= 0)
        record.id = m_nextId;
    // Keeps the counter above ids chosen by the caller: after a record with id 500, the next free
    // id is at least 501.
    m_nextId = std::max(m_nextId, record.id + 1);
    if (space > 0)
        record.familyId = qint32(space);
    else if (space < 0 && record.ownerId == 0)
        record.ownerId = qint32(-space);
    Space& s = spaceFor(space);
    // The binary search needs a list that is already sorted; a date changed through find() must be
    // followed by resort() first.
    const auto at = std::upper_bound(s.media.begin(), s.media.end(), record, newerFirst);
    s.media.insert(at, record);
    s.indexDirty = true;
    m_spaceOfId.insert(record.id, space);
    return record.id;
}

void StandinMediaStore::generate(qint64 space, int count, const QDate& newest, int years, quint32 seed,
                                 bool rich) {
    if (count <= 0)
        return;
    Space& s = spaceFor(space);
    const qint64 end = QDateTime(newest, QTime(20, 0), Qt::UTC).toSecsSinceEpoch();
    const qint64 begin =
        QDateTime(newest.addYears(-std::max(1, years)), QTime(8, 0), Qt::UTC).toSecsSinceEpoch();
    // With 731 records over one 365-day year the span is 365.5 days and the step 43200 seconds.
    // Record 2 with a jitter of 500 then lies 86400 + 19440 seconds before the end, still short of
    // record 3 at 129600.
    const double step = double(end - begin) / count;
    const qint64 firstId = m_nextId;
    s.media.reserve(s.media.size() + count);
    qint32 stack = 0;
    int stackLeft = 0;
    for (int i = 0; i < count; ++i) {
        // The values depend on seed and index alone, so the same arguments give the same pattern
        // again; the unsigned product may wrap.
        const quint32 h = mix(seed * 2654435761U + quint32(i));
        const quint32 g = mix(h ^ 0x9e3779b9U);
        StandinMediaRecord r;
        r.id = m_nextId++;
        // Each record keeps to its own slice of time, so the list stays sorted newest first; days
        // get uneven counts from the jitter.
        if (h % 250 != 7)
            r.shotAtSecs = end - qint64(step * i + (h % 1000) / 1000.0 * step * 0.9);
        r.video = h % 9 == 0;
        if (r.video) {
            r.pool = quint8((h >> 16) % StandinMediaPool::kClips);
            r.durationSec = StandinMediaPool::clipDurationSec(r.pool);
        } else {
            r.pool = quint8((h >> 16) % StandinMediaPool::kPhotos);
        }
        r.favorite = (h >> 8) % 23 == 0;
        r.hidden = (h >> 12) % 97 == 0;
        r.mine = space <= 0 || (h >> 4) % 3 == 0;
        if (space > 0)
            r.familyId = qint32(space);
        if (rich) {
            r.archived = g % 61 == 3;
            if (g % 151 == 5)
                r.trashedAtSecs = QDateTime::currentSecsSinceEpoch() - qint64(g % 25) * 86400;
            if (!r.video && g % 3 == 0) {
                // Around the cities of the table of places.
                const StandinPlace& p = standinPlaces().at(int((g >> 8) % kStandinGeneratorPlaces));
                // The offset runs from -0.05 to 0.0495 degrees: a remainder of 150 gives 50 /
                // 2000, or 0.025.
                r.latitude = float(p.lat) + float(int((g >> 12) % 200) - 100) / 2000.0f;
                r.longitude = float(p.lon) + float(int((g >> 20) % 200) - 100) / 2000.0f;
            }
            // Now and then a burst of three or four photos shot together forms a stack.
            if (stackLeft > 0 && !r.video) {
                r.stackId = stack;
                --stackLeft;
            } else if (!r.video && g % 173 == 11) {
                // The first photo's id names the stack. Videos in between neither join nor use up
                // a place, and a stack begun near the end of the batch may stay short, so sizes
                // are counted afterwards.
                stack = qint32(r.id);
                stackLeft = 2 + int(g % 2);
                r.stackId = stack;
            }
        }
        s.media.append(r);
    }
    noteSpace(firstId, m_nextId - 1, space);
    if (rich) {
        // Every member tells how big its stack is.
        QHash<qint32, quint16> sizes;
        // The new batch is the tail of the list only until the sort below, so the counting has to
        // come first.
        for (qsizetype i = s.media.size() - count; i < s.media.size(); ++i)
            if (s.media.at(i).stackId)
                ++sizes[s.media.at(i).stackId];
        for (qsizetype i = s.media.size() - count; i < s.media.size(); ++i)
            if (s.media.at(i).stackId)
                s.media[i].stackCount = sizes.value(s.media.at(i).stackId);
    }
    std::stable_sort(s.media.begin(), s.media.end(), newerFirst);
    s.indexDirty = true;
}

// The id counter is left alone, so ids handed out before are not given out again.
void StandinMediaStore::clear() {
    m_spaces.clear();
    m_idRanges.clear();
    m_spaceOfId.clear();
    m_extras.clear();
    m_idByHash.clear();
    m_albums.clear();
    m_albumsOfMedia.clear();
    m_claimedBy = 0;
}

const QVector<StandinMediaRecord>& StandinMediaStore::space(qint64 key) const {
    const auto it = m_spaces.constFind(key);
    return it == m_spaces.constEnd() ? kNoMedia : it->media;
}

// Single entries are asked before ranges, so a generated record that has moved is found in its new
// space. For ranges, the last one starting at or below the id is checked: with 100 to 199 stored,
// 150 matches and 200 does not.
std::optional<qint64> StandinMediaStore::spaceOf(qint64 id) const {
    if (const auto single = m_spaceOfId.constFind(id); single != m_spaceOfId.constEnd())
        return single.value();
    auto range = m_idRanges.upper_bound(id);
    if (range == m_idRanges.begin())
        return std::nullopt;
    --range;
    if (id > range->second.first)
        return std::nullopt;
    return range->second.second;
}

// byId holds list positions sorted by media id. It is rebuilt on the first lookup after a change,
// so a run of inserts pays for one sort.
qint32 StandinMediaStore::positionOf(const Space& s, qint64 id) const {
    if (s.indexDirty) {
        s.byId.resize(size_t(s.media.size()));
        for (qint32 i = 0; i < qint32(s.media.size()); ++i)
            s.byId[size_t(i)] = i;
        std::sort(s.byId.begin(), s.byId.end(),
                  [&s](qint32 a, qint32 b) { return s.media.at(a).id < s.media.at(b).id; });
        s.indexDirty = false;
    }
    const auto it = std::lower_bound(s.byId.begin(), s.byId.end(), id,
                                     [&s](qint32 pos, qint64 value) { return s.media.at(pos).id < value; });
    return it != s.byId.end() && s.media.at(*it).id == id ? *it : -1;
}

// The pointer leads into the space's list and is good only until that list next changes.
StandinMediaRecord* StandinMediaStore::find(qint64 id) {
    const auto key = spaceOf(id);
    if (!key)
        return nullptr;
    auto it = m_spaces.find(*key);
    if (it == m_spaces.end())
        return nullptr;
    const qint32 pos = positionOf(*it, id);
    return pos < 0 ? nullptr : &it->media[pos];
}

bool StandinMediaStore::moveToSpace(qint64 id, qint64 target) {
    const auto key = spaceOf(id);
    StandinMediaRecord* record = find(id);
    if (!record || !key)
        return false;
    // Copied before the removal, which would leave the pointer dangling. The id stays the same,
    // and addMedia() overwrites the entry that says where it lives.
    StandinMediaRecord copy = *record;
    Space& from = m_spaces[*key];
    from.media.removeAt(positionOf(from, id));
    from.indexDirty = true;
    copy.familyId = target > 0 ? qint32(target) : 0;
    if (target < 0)
        copy.ownerId = qint32(-target);
    addMedia(target, copy);
    return true;
}

bool StandinMediaStore::remove(qint64 id) {
    const auto key = spaceOf(id);
    if (!key || !find(id))
        return false;
    Space& s = m_spaces[*key];
    s.media.removeAt(positionOf(s, id));
    s.indexDirty = true;
    m_spaceOfId.remove(id);
    if (const auto* extra = extraOf(id); extra && !extra->fileHash.isEmpty())
        m_idByHash.remove(extra->fileHash);
    m_extras.remove(id);
    // Both directions of the album link must go, or albums would keep listing the id.
    for (const qint64 album : m_albumsOfMedia.take(id))
        m_albums[album].removeAll(id);
    // A generated id keeps its range entry; find() reports it missing from then on.
    return true;
}

void StandinMediaStore::resort(qint64 key) {
    auto it = m_spaces.find(key);
    if (it == m_spaces.end())
        return;
    std::stable_sort(it->media.begin(), it->media.end(), newerFirst);
    it->indexDirty = true;
}

QString StandinMediaStore::fileHash(const StandinMediaRecord& record) const {
    if (const auto* extra = extraOf(record.id); extra && !extra->fileHash.isEmpty())
        return extra->fileHash;
    return generatedHash(record.id);
}

StandinMediaRecord* StandinMediaStore::findByHash(const QString& hash) {
    if (const auto it = m_idByHash.constFind(hash); it != m_idByHash.constEnd())
        return find(it.value());
    if (hash.size() != 64)
        return nullptr;
    bool ok = false;
    const quint64 head = hash.left(16).toULongLong(&ok, 16);
    if (!ok)
        return nullptr;
    // Any 16 hex digits unscramble to some number, so the record found must also have the whole
    // hash. This also rejects a generated hash once another one was set for the record.
    const qint64 id = qint64(unscramble(head));
    StandinMediaRecord* record = find(id);
    return record && fileHash(*record) == hash.toLower() ? record : nullptr;
}

// The copy gets its own id and the same hash, leaves its stack and joins no album. Clearing the
// owner lets addMedia() fill it in from a personal target space. Returns 0 for an unknown id.
qint64 StandinMediaStore::addCopy(qint64 id, qint64 space) {
    const StandinMediaRecord* original = find(id);
    if (!original)
        return 0;
    const QString hash = fileHash(*original);
    StandinMediaRecord twin = *original;
    twin.id = 0;
    twin.familyId = 0;
    twin.ownerId = 0;
    twin.stackId = 0;
    twin.stackCount = 1;
    const StandinMediaExtra details = extra(id);
    const qint64 copy = addMedia(space, twin);
    extra(copy) = details;
    extra(copy).fileHash.clear();
    setFileHash(copy, hash);
    return copy;
}

// An empty hash puts the record back on its generated one. When two records share a hash, the
// index leads to the one set last.
void StandinMediaStore::setFileHash(qint64 id, const QString& hash) {
    StandinMediaExtra& e = m_extras[id];
    if (!e.fileHash.isEmpty())
        m_idByHash.remove(e.fileHash);
    e.fileHash = hash;
    if (!hash.isEmpty())
        m_idByHash.insert(hash, id);
}

const StandinMediaExtra* StandinMediaStore::extraOf(qint64 id) const {
    const auto it = m_extras.constFind(id);
    return it == m_extras.constEnd() ? nullptr : &it.value();
}

// A medium's albums are kept in ascending order, an album's media with the latest addition first.
// Adding 5 to albums 3 and 9 gives 3, 5, 9; adding it again changes nothing.
void StandinMediaStore::addToAlbum(qint64 albumId, qint64 mediaId) {
    QList<qint64>& albums = m_albumsOfMedia[mediaId];
    if (albums.contains(albumId))
        return;
    albums.insert(std::lower_bound(albums.begin(), albums.end(), albumId), albumId);
    m_albums[albumId].prepend(mediaId);
}

bool StandinMediaStore::removeFromAlbum(qint64 albumId, qint64 mediaId) {
    auto it = m_albums.find(albumId);
    if (it == m_albums.end() || it->removeAll(mediaId) == 0)
        return false;
    m_albumsOfMedia[mediaId].removeAll(albumId);
    return true;
}

void StandinMediaStore::dropAlbum(qint64 albumId) {
    for (const qint64 mediaId : m_albums.take(albumId))
        m_albumsOfMedia[mediaId].removeAll(albumId);
}

const QList<qint64>& StandinMediaStore::albumMedia(qint64 albumId) const {
    const auto it = m_albums.constFind(albumId);
    return it == m_albums.constEnd() ? kNoIds : it.value();
}

QList<qint64> StandinMediaStore::albumsOf(qint64 mediaId) const {
    return m_albumsOfMedia.value(mediaId);
}
