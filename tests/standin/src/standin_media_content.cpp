/*
 * Serves made-up JPEG pictures for media records over two GET routes, one sized by the query and
 * one at the record's original size with EXIF data. Both go through recordRoute, which settles the
 * id and the caller's access before a handler runs. The handler then works out a cache key, looks
 * in DrawnPictures, and draws and stores the picture only on a miss. The two routes share that
 * cache, so a picture of either kind can push out one of the other.
 */
#include "standin_media_content.h"

#include "standin_access.h"
#include "standin_auth.h"
#include "standin_exif.h"
#include "standin_media_store.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPainter>

#include <list>
#include <utility>

namespace {
constexpr int kMaxWidth = 4000;
constexpr int kMaxHeight = 3000;
// Counts pictures, not bytes: a full-size original takes one slot just as a tiny thumbnail does.
constexpr size_t kCachedPictures = 24;

struct DrawnPictures {
    // Newest first: key, JPEG bytes.
    std::list<std::pair<QString, QByteArray>> entries;

    // A hit moves the entry to the front, which keeps the list in order of last use. The splice
    // relinks the node without copying the bytes. An empty result means a miss, so an empty
    // picture would never count as cached.
    QByteArray take(const QString& key) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->first == key) {
                entries.splice(entries.begin(), entries, it);
                return entries.front().second;
            }
        }
        return {};
    }
    // Doesn't look for an existing entry with the same key, so call it only after take() has
    // missed. The 25th picture drops the one unused for longest.
    void put(const QString& key, const QByteArray& bytes) {
        entries.emplace_front(key, bytes);
        while (entries.size() > kCachedPictures)
            entries.pop_back();
    }
};

// Falls back to 4000 x 3000 unless both sides are positive. Each side is capped on its own, so
// 8000 x 3000 becomes 4000 x 3000 and the proportions change.
QSize originalSize(const StandinMediaRecord& r) {
    if (r.width > 0 && r.height > 0)
        return {qMin<int>(r.width, kMaxWidth), qMin<int>(r.height, kMaxHeight)};
    return {kMaxWidth, kMaxHeight};
}

// A shot time of 0 means unknown and shows as two dashes.
QString shotText(const StandinMediaRecord& r) {
    return r.shotAtSecs ? QDateTime::fromSecsSinceEpoch(r.shotAtSecs, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                        : QStringLiteral("--");
}

// Seven-segment glyphs: the stand-in runs without a GUI application, so it draws no fonts.
// Segments a b c d e f g as bits 0..6.
int segmentsOf(QChar c) {
    static const int digits[] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    if (c.isDigit())
        return digits[c.digitValue()];
    if (c == QLatin1Char('-'))
        return 0x40;
    return 0;
}

// Draws `text` centred on `centreY`, each glyph `height` high.
void drawSegments(QPainter& p, const QString& text, int width, int centreY, int height) {
    const int w = height / 2;
    const int t = qMax(2, height / 9);
    const int advance = w + height / 4;
    // With height 90 a glyph is 45 wide and the advance is 67, so "#12" takes 201 and starts at x
    // = 99 in a width of 400. Text wider than the picture starts at a negative x and is cut off at
    // both ends.
    int x = (width - advance * int(text.size())) / 2;
    const int y = centreY - height / 2;
    for (const QChar c : text) {
        const int s = segmentsOf(c);
        const int h2 = height / 2;
        // The order must match the bits of segmentsOf, since the index is the bit number.
        const QRect segs[] = {{x, y, w, t},           {x + w - t, y, t, h2},      {x + w - t, y + h2, t, h2},
                              {x, y + height - t, w, t}, {x, y + h2, t, h2},        {x, y, t, h2},
                              {x, y + h2 - t / 2, w, t}};
        for (int i = 0; i < 7; ++i)
            if (s & (1 << i))
                p.fillRect(segs[i], Qt::white);
        // Colon and hash have no segment bits, so their shapes are filled in here.
        if (c == QLatin1Char(':')) {
            p.fillRect(QRect(x + w / 2 - t / 2, y + height / 3, t, t), Qt::white);
            p.fillRect(QRect(x + w / 2 - t / 2, y + 2 * height / 3, t, t), Qt::white);
        } else if (c == QLatin1Char('#')) {
            p.fillRect(QRect(x, y + height / 3, w, t), Qt::white);
            p.fillRect(QRect(x, y + 2 * height / 3, w, t), Qt::white);
            p.fillRect(QRect(x + w / 4, y, t, height), Qt::white);
            p.fillRect(QRect(x + 3 * w / 4 - t, y, t, height), Qt::white);
        }
        x += advance;
    }
}

// The tile colour of the medium with its id and shot time written large.
QByteArray draw(const StandinMediaRecord& r, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // 47 shares no factor with 360, so neighbouring ids get clearly different hues: 1 gives 47, 2
    // gives 94.
    image.fill(QColor::fromHsv(int((r.id * 47) % 360), 120, 170));
    QPainter p(&image);
    const int big = qMax(8, size.height() / 6);
    drawSegments(p, QStringLiteral("#%1").arg(r.id), size.width(), size.height() * 2 / 5, big);
    drawSegments(p, shotText(r), size.width(), size.height() * 7 / 10, qMax(6, big / 2));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

StandinReply notFound() {
    return StandinReply::error(404, QStringLiteral("FILE_NOT_FOUND"), QStringLiteral("No such file"));
}

// The record the caller may see, or the refusal.
template <typename F> StandinHandler recordRoute(StandinServer& server, F handler) {
    StandinServer* s = &server;
    return standinAuthed(server, [s, handler](const StandinRequest& request, StandinAccount& account) {
        bool ok = false;
        const qint64 id = request.params.value(QStringLiteral("id")).toLongLong(&ok);
        // Preset to 404 so that an id that isn't a number is refused too; the visibility check
        // gets a pointer to it for its own refusal.
        StandinReply refusal = notFound();
        StandinMediaRecord* record = ok ? standinVisibleMedia(*s, account, id, nullptr, &refusal) : nullptr;
        if (!record)
            return refusal;
        if (record->video)
            return notFound();
        return handler(*s, *record, request);
    });
}

// A missing value and an unparsable one both come back as nullopt, so the caller can answer them
// alike.
std::optional<double> number(const QUrlQuery& q, const QString& key) {
    if (!q.hasQueryItem(key))
        return std::nullopt;
    bool ok = false;
    const double v = q.queryItemValue(key).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}
} // namespace

void registerMediaContentRoutes(StandinServer& server) {
    server.route("GET", QStringLiteral("/gallery/photo/{id}"),
                 recordRoute(server, [](StandinServer& s, const StandinMediaRecord& r, const StandinRequest& request) {
                     const auto w = number(request.query, QStringLiteral("w"));
                     const auto h = number(request.query, QStringLiteral("h"));
                     const auto dpr = number(request.query, QStringLiteral("dpr"));
                     if (!w || !h || !dpr || *w <= 0 || *h <= 0 || *dpr <= 0)
                         return StandinReply::error(400, QStringLiteral("VALIDATION_ERROR"),
                                                    QStringLiteral("w, h and dpr are required numbers"));
                     const QSize limit = originalSize(r);
                     QSize size(qRound(*w * *dpr), qRound(*h * *dpr));
                     // Each side is limited separately, and the lower bound keeps a tiny request
                     // such as 0.2 x 0.2 from rounding to an empty image.
                     size = size.boundedTo(limit).expandedTo(QSize(1, 1));
                     // Built from the final size, so w=400 with dpr=2 and w=800 with dpr=1 share
                     // an entry when the heights agree too. The "p" keeps these keys apart from
                     // the "f" keys of the originals.
                     const QString key = QStringLiteral("p%1:%2x%3").arg(r.id).arg(size.width()).arg(size.height());
                     auto& cache = s.state<DrawnPictures>();
                     QByteArray bytes = cache.take(key);
                     if (bytes.isEmpty()) {
                         bytes = draw(r, size);
                         cache.put(key, bytes);
                     }
                     return StandinReply::bytes(bytes, QByteArrayLiteral("image/jpeg"));
                 }));
    server.route("GET", QStringLiteral("/gallery/file/{id}"),
                 recordRoute(server, [](StandinServer& s, const StandinMediaRecord& r, const StandinRequest&) {
                     const QString key = QStringLiteral("f%1").arg(r.id);
                     auto& cache = s.state<DrawnPictures>();
                     QByteArray bytes = cache.take(key);
                     if (bytes.isEmpty()) {
                         StandinExif exif;
                         if (r.shotAtSecs)
                             exif.capturedAt = QDateTime::fromSecsSinceEpoch(r.shotAtSecs, Qt::UTC);
                         exif.make = QStringLiteral("Harrier");
                         exif.model = QStringLiteral("H-20 Mark II");
                         const QSize size = originalSize(r);
                         exif.width = size.width();
                         exif.height = size.height();
                         // The cached bytes already include the EXIF block, so a hit skips both
                         // drawing and tagging.
                         bytes = standinJpegWithExif(draw(r, size), exif);
                         cache.put(key, bytes);
                     }
                     return StandinReply::bytes(bytes, QByteArrayLiteral("image/jpeg"));
                 }));
}
