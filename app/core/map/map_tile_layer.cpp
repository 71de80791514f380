/*
 * Decides which raster tiles a map view needs, gets them from the store and draws them through the
 * scene graph. Camera moves and changes of address, store or window lead to refresh(), which works
 * out tile ranges, requests what is missing and drops what is no longer wanted. Answers come back
 * through arrived(), which runs refresh() again. Both halves meet in m_tiles: the item's side
 * changes it and sets m_tilesDirty, and updatePaintNode() then brings the node tree into line.
 * While the set of tiles stays as it is, a frame only adjusts opacities, matrices and filtering.
 */
#include "core/map/map_tile_layer.h"

#include "core/di/service_locator.h"
#include "core/map/map_tile_source.h"
#include "core/map/tiled_map_view.h"

#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGOpacityNode>
#include <QSGSimpleTextureNode>
#include <QSGTransformNode>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcMapLayer, "quillane.map")

namespace {
// How many tiles from its group's anchor a tile may lie (its rectangle stays within 2^19 pixels).
constexpr int kAnchorReach = 2048;

// The drawn tiles, grouped by zoom; each group is placed by one transform, so a pan or a zoom step
// changes a few matrices and nothing else. Tile rectangles are relative to an anchor tile of their
// group, which keeps them small enough for single-precision coordinates at every zoom.
class TileRootNode : public QSGNode {
public:
    // The pointers here and in Drawn own nothing: the nodes belong to the tree, so an entry must
    // go together with its node. The filtering is the one last given to the group's images, kept
    // so that they are touched only on a change.
    struct Level {
        QSGTransformNode* transform = nullptr;
        QPoint anchor;
        QSGTexture::Filtering filtering = QSGTexture::Linear;
    };
    std::map<int, Level> levels;
    struct Drawn {
        QSGOpacityNode* fade = nullptr;
        // The picture the texture was made from; when the tile's own number differs, the node is
        // built anew.
        quint64 imageSerial = 0;
    };
    QHash<MapTileKey, Drawn> tiles;
    int topLevel = -1;
};
} // namespace

MapTileLayer::MapTileLayer(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
    m_clock.start();
    m_fadeTimer.setInterval(16);
    connect(&m_fadeTimer, &QTimer::timeout, this, [this] {
        // Asked for before the check, so the tick that finds the last fade over still paints it at
        // full opacity.
        update();
        bool fading = false;
        const double now = nowMs();
        for (const Tile& tile : std::as_const(m_tiles))
            fading = fading || (tile.status == TileStatus::ready && now - tile.readyAtMs < m_fadeMs);
        if (!fading)
            m_fadeTimer.stop();
    });
}

MapTileLayer::~MapTileLayer() = default;

void MapTileLayer::setMap(TiledMapView* map) {
    if (m_map == map)
        return;
    for (const QMetaObject::Connection& c : std::as_const(m_mapConnections))
        disconnect(c);
    m_mapConnections.clear();
    m_map = map;
    if (m_map) {
        m_mapConnections.append(connect(m_map, &TiledMapView::cameraChanged, this, &MapTileLayer::refresh));
        m_mapConnections.append(connect(m_map, &TiledMapView::mapReady, this, &MapTileLayer::refresh));
    }
    emit mapChanged();
    // Held tiles are not cleared: their keys name places in the world, not in a view, and
    // refresh() drops those the new map has no use for.
    refresh();
}

void MapTileLayer::setUrlTemplate(const QString& urlTemplate) {
    if (urlTemplate == m_template)
        return;
    m_template = urlTemplate;
    // No address is no tiles; an address that cannot be used is said so.
    const QString refusal = urlTemplate.isEmpty() ? QString() : MapTileSource::refusal(urlTemplate);
    m_templateAccepted = !urlTemplate.isEmpty() && refusal.isEmpty();
    if (!refusal.isEmpty())
        qCCritical(lcMapLayer).noquote() << "map tile address refused (" + refusal + "), no tiles are shown:"
                                         << urlTemplate;
    // Tiles of another source are not these.
    m_tiles.clear();
    // Clearing also lets go of the interest tokens. An answer still on its way finds no tile, or
    // one with another serial, and arrived() ignores it.
    m_tilesDirty = true;
    emit urlTemplateChanged();
    refresh();
}

void MapTileLayer::setHeaders(const QVariantMap& headers) {
    if (headers == m_headers)
        return;
    m_headers = headers;
    emit headersChanged();
}

void MapTileLayer::setFadeDuration(int ms) {
    if (ms == m_fadeMs)
        return;
    m_fadeMs = std::max(0, ms);
    emit fadeDurationChanged();
}

void MapTileLayer::setTint(const QColor& tint) {
    if (tint == m_tint)
        return;
    m_tint = tint;
    emit tintChanged();
    if (!m_store)
        return;
    // requestAgain() changes a tile in place and neither inserts nor erases, so the iterator stays
    // valid. Failed tiles are passed over and stay blank.
    for (auto it = m_tiles.begin(); it != m_tiles.end(); ++it)
        if (it->status != TileStatus::failed)
            requestAgain(it.key(), *it);
}

void MapTileLayer::requestAgain(const MapTileKey& key, Tile& tile) {
    // The new serial makes arrived() ignore an answer in the earlier tint that is still on its
    // way.
    tile.serial = m_nextSerial++;
    const QUrl url = MapTileSource::tileUrl(m_template, key.z, key.x, key.y);
    const QImage remembered = m_store->cached(url, m_tint);
    if (!remembered.isNull()) {
        tile.image = remembered;
        tile.status = TileStatus::ready;
        ++tile.imageSerial;
        m_tilesDirty = true;
        update();
        return;
    }
    const quint64 serial = tile.serial;
    m_store->fetch(url, requestHeaders(), m_tint, tile.interest, this,
                   [this, key, serial](const QImage& image) { arrived(key, serial, image); });
}

void MapTileLayer::setStore(std::shared_ptr<MapTileStore> store) {
    m_store = std::move(store);
    m_tiles.clear();
    m_tilesDirty = true;
    refresh();
}

void MapTileLayer::resolveStore() {
    if (!m_store)
        m_store = sl().get<MapTileStore>();
}

MapTileStore::Headers MapTileLayer::requestHeaders() const {
    MapTileStore::Headers headers;
    bool hasAgent = false;
    for (auto it = m_headers.cbegin(); it != m_headers.cend(); ++it) {
        headers.append({it.key().toUtf8(), it.value().toString().toUtf8()});
        // HTTP header names ignore case, so a given "user-agent" also keeps the default from being
        // added.
        hasAgent = hasAgent || it.key().compare(QLatin1String("User-Agent"), Qt::CaseInsensitive) == 0;
    }
    if (!hasAgent)
        headers.append({QByteArrayLiteral("User-Agent"), MapTileSource::userAgent()});
    return headers;
}

int MapTileLayer::readyTiles() const {
    return int(std::count_if(m_tiles.cbegin(), m_tiles.cend(),
                             [](const Tile& t) { return t.status == TileStatus::ready; }));
}

int MapTileLayer::failedTiles() const {
    return int(std::count_if(m_tiles.cbegin(), m_tiles.cend(),
                             [](const Tile& t) { return t.status == TileStatus::failed; }));
}

int MapTileLayer::loadingTiles() const {
    return int(std::count_if(m_tiles.cbegin(), m_tiles.cend(),
                             [](const Tile& t) { return t.status == TileStatus::loading; }));
}

QString MapTileLayer::tileState(int z, int x, int y) const {
    const auto it = m_tiles.constFind(MapTileKey{z, x, y});
    if (it == m_tiles.cend())
        return {};
    switch (it->status) {
    case TileStatus::loading:
        return QStringLiteral("loading");
    case TileStatus::ready:
        return QStringLiteral("ready");
    case TileStatus::failed:
        return QStringLiteral("failed");
    }
    return {};
}

void MapTileLayer::componentComplete() {
    // The base call comes first: isComponentComplete() is true only after it, and refresh()
    // returns early until then.
    QQuickItem::componentComplete();
    if (!m_map)
        setMap(qobject_cast<TiledMapView*>(parentItem()));
    refresh();
}

void MapTileLayer::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemParentHasChanged && !m_map && isComponentComplete())
        setMap(qobject_cast<TiledMapView*>(value.item));
    // Textures are made by the window, so gaining or losing one starts or empties the layer.
    if (change == ItemSceneChange)
        refresh();
}

// Needs a map with a non-zero world size. Example for columns: at zoom 2 a world 1024 wide has 4
// tiles of 256; with the origin at -300 and a view 512 wide, left is floor(300 / 256) = 1 and
// right is ceil(812 / 256) - 1 = 3. Growing by 1 gives 0 to 4, cut to 0 to 3. The ceil and minus 1
// leave out a tile that only touches the view's edge.
QRect MapTileLayer::tileRange(int z, int grow) const {
    const double tiles = std::exp2(z);
    const double tileSize = m_map->worldSize() / tiles;
    const double ox = m_map->originX(), oy = m_map->originY();
    const double w = m_map->width(), h = m_map->height();
    int left = int(std::floor(-ox / tileSize)) - grow;
    int top = int(std::floor(-oy / tileSize)) - grow;
    int right = int(std::ceil((w - ox) / tileSize)) - 1 + grow;
    int bottom = int(std::ceil((h - oy) / tileSize)) - 1 + grow;
    const int last = int(tiles) - 1;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, last);
    bottom = std::min(bottom, last);
    if (left > right || top > bottom)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// A failed tile counts as settled, or one failure would keep the tiles of the earlier zoom on
// screen; a tile not held counts as still to come.
bool MapTileLayer::levelSettled(int z, const QRect& visible) const {
    for (int y = visible.top(); y <= visible.bottom(); ++y)
        for (int x = visible.left(); x <= visible.right(); ++x) {
            const auto it = m_tiles.constFind(MapTileKey{z, x, y});
            if (it == m_tiles.cend() || it->status == TileStatus::loading)
                return false;
        }
    return true;
}

void MapTileLayer::refresh() {
    if (!isComponentComplete())
        return;
    const bool usable = m_map && m_templateAccepted && m_map->width() > 0 && m_map->height() > 0 && window();
    if (!usable) {
        if (!m_tiles.isEmpty()) {
            m_tiles.clear();
            m_tilesDirty = true;
            emit tilesChanged();
        }
        update();
        return;
    }
    resolveStore();
    // Beyond maxNativeZoom the last fetched level is scaled up: with the limit at 19, a rounded
    // zoom of 21 asks for tiles of 19. The cap of 30 keeps 2^z within an int in tileRange().
    const int z = std::clamp(m_map->roundedZoom(), 0, std::min(m_maxNativeZoom, 30));
    bool changed = z != m_tileZoom;
    m_tileZoom = z;
    const QRect visible = tileRange(z, 0);
    const QRect load = tileRange(z, m_panBuffer);
    // The margin kept must be no narrower than the one loaded, or tiles requested below would be
    // erased in this same call. The gap between them, 1 and 2 by default, lets a small pan go back
    // and forth without requesting tiles twice.
    const QRect keep = tileRange(z, m_keepBuffer);

    // New tiles of the kept area's inner part, nearest the centre of the view first.
    QList<MapTileKey> wanted;
    if (!load.isNull())
        for (int y = load.top(); y <= load.bottom(); ++y)
            for (int x = load.left(); x <= load.right(); ++x)
                if (!m_tiles.contains(MapTileKey{z, x, y}))
                    wanted.append(MapTileKey{z, x, y});
    if (!wanted.isEmpty()) {
        const QPointF middle = visible.isNull() ? QPointF(load.center()) : QRectF(visible).center();
        std::sort(wanted.begin(), wanted.end(), [middle](const MapTileKey& a, const MapTileKey& b) {
            return std::hypot(a.x - middle.x(), a.y - middle.y()) < std::hypot(b.x - middle.x(), b.y - middle.y());
        });
        for (const MapTileKey& key : std::as_const(wanted))
            request(key);
        changed = true;
    }

    // Tiles outside the kept area go; those of another zoom stay only as long as the tiles of this
    // one are still coming and they cover part of the view.
    const bool settled = visible.isNull() || levelSettled(z, visible);
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        const MapTileKey& key = it.key();
        bool drop = false;
        if (key.z == z) {
            drop = keep.isNull() || !keep.contains(key.x, key.y);
        } else {
            // Only a ready tile can stand in for those still coming, and only in the view itself:
            // no margin is kept for another zoom.
            drop = settled || it->status != TileStatus::ready || !tileRange(key.z, 0).contains(key.x, key.y);
        }
        if (drop) {
            it = m_tiles.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    if (changed) {
        m_tilesDirty = true;
        emit tilesChanged();
    }
    // Needed even when no tile changed: the camera may have moved, and the matrices are worked out
    // in updatePaintNode().
    update();
}

void MapTileLayer::request(const MapTileKey& key) {
    Tile tile;
    // The number is never read; the token counts by its lifetime alone, and the store gets just a
    // weak pointer to it.
    tile.interest = std::make_shared<int>(0);
    tile.serial = m_nextSerial++;
    const QUrl url = MapTileSource::tileUrl(m_template, key.z, key.x, key.y);
    const QImage remembered = m_store->cached(url, m_tint);
    if (!remembered.isNull()) {
        // From memory: it still fades in, as a tile loaded again does.
        tile.status = TileStatus::ready;
        tile.image = remembered;
        tile.readyAtMs = qint64(nowMs());
        if (m_fadeMs > 0 && !m_fadeTimer.isActive())
            m_fadeTimer.start();
        m_tiles.insert(key, tile);
        return;
    }
    const quint64 serial = tile.serial;
    const std::weak_ptr<void> interest = tile.interest;
    m_tiles.insert(key, tile);
    m_store->fetch(url, requestHeaders(), m_tint, interest, this,
                   [this, key, serial](const QImage& image) { arrived(key, serial, image); });
}

void MapTileLayer::arrived(const MapTileKey& key, quint64 serial, const QImage& image) {
    const auto it = m_tiles.find(key);
    if (it == m_tiles.end() || it->serial != serial)
        return; // let go meanwhile
    if (image.isNull() && it->status == TileStatus::ready) {
        // A tile asked again in a new tint keeps the picture it has.
    } else if (image.isNull()) {
        // The entry stays in m_tiles, and refresh() requests only keys that are absent, so a
        // failure is not tried again on each pass.
        it->status = TileStatus::failed;
    } else if (it->status == TileStatus::ready) {
        it->image = image; // the same tile in a new tint: no fade
        ++it->imageSerial;
    } else {
        it->status = TileStatus::ready;
        it->image = image;
        ++it->imageSerial;
        it->readyAtMs = qint64(nowMs());
        if (m_fadeMs > 0 && !m_fadeTimer.isActive())
            m_fadeTimer.start();
    }
    m_tilesDirty = true;
    emit tilesChanged();
    // The tiles of the zoom before may go now.
    refresh();
}

QSGNode* MapTileLayer::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    // Qt Quick calls this while the item's thread is held still, so m_tiles can be read without a
    // lock. A null oldNode means there is no tree yet.
    auto* root = static_cast<TileRootNode*>(oldNode);
    if (!root)
        root = new TileRootNode;
    if (!m_map || !window())
        return root;

    if (m_tilesDirty) {
        // The steps below depend on their order: stale nodes leave first, so a tile with a new
        // picture counts as missing and is drawn anew; far groups are taken apart before tiles
        // join; empty groups go last, once new tiles have had the chance to use them.
        m_tilesDirty = false;
        // Tiles no longer held, no longer ready or with a new picture leave the graph.
        for (auto it = root->tiles.begin(); it != root->tiles.end();) {
            const auto tile = m_tiles.constFind(it.key());
            if (tile == m_tiles.cend() || tile->status != TileStatus::ready || tile->imageSerial != it->imageSerial) {
                // Deleting the opacity node also deletes the image node under it and the texture
                // that one owns.
                it->fade->parent()->removeChildNode(it->fade);
                delete it->fade;
                it = root->tiles.erase(it);
            } else {
                ++it;
            }
        }
        // A group whose tiles have wandered far from its anchor (a long pan close in) is made anew
        // around them, before its rectangles lose precision.
        for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
            const auto level = root->levels.find(it.key().z);
            if (it->status != TileStatus::ready || level == root->levels.end())
                continue;
            const QPoint anchor = level->second.anchor;
            if (std::abs(it.key().x - anchor.x()) <= kAnchorReach && std::abs(it.key().y - anchor.y()) <= kAnchorReach)
                continue;
            // Only the entries go here; their nodes are deleted with the transform below. The
            // tiles then count as missing and are drawn again by the next loop.
            for (auto tile = root->tiles.begin(); tile != root->tiles.end();)
                tile = tile.key().z == it.key().z ? root->tiles.erase(tile) : std::next(tile);
            root->removeChildNode(level->second.transform);
            delete level->second.transform;
            root->levels.erase(level);
            root->topLevel = -1;
        }
        // New ready tiles join the group of their zoom.
        for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
            if (it->status != TileStatus::ready || root->tiles.contains(it.key()))
                continue;
            const MapTileKey key = it.key();
            auto level = root->levels.find(key.z);
            if (level == root->levels.end()) {
                TileRootNode::Level made;
                made.transform = new QSGTransformNode;
                made.anchor = QPoint(key.x, key.y);
                root->appendChildNode(made.transform);
                level = root->levels.emplace(key.z, made).first;
                root->topLevel = -1;
            }
            QSGTexture* texture = window()->createTextureFromImage(it->image);
            texture->setFiltering(QSGTexture::Linear);
            auto* image = new QSGSimpleTextureNode;
            image->setTexture(texture);
            image->setOwnsTexture(true);
            image->setFiltering(level->second.filtering);
            const QPoint anchor = level->second.anchor;
            // Relative to an anchor in column 1000, column 1003 starts at 768 and column 998 at
            // -512.
            image->setRect(QRectF((key.x - anchor.x()) * 256.0, (key.y - anchor.y()) * 256.0, 256.0, 256.0));
            auto* fade = new QSGOpacityNode;
            fade->appendChildNode(image);
            level->second.transform->appendChildNode(fade);
            root->tiles.insert(key, TileRootNode::Drawn{fade, it->imageSerial});
        }
        // Empty groups go; the current zoom is drawn over the others.
        for (auto it = root->levels.begin(); it != root->levels.end();) {
            if (it->second.transform->childCount() == 0) {
                root->removeChildNode(it->second.transform);
                delete it->second.transform;
                it = root->levels.erase(it);
                root->topLevel = -1;
            } else {
                ++it;
            }
        }
        // Children are painted in order, so taking a group out and appending it again puts it on
        // top.
        if (root->topLevel != m_tileZoom) {
            const auto top = root->levels.find(m_tileZoom);
            if (top != root->levels.end()) {
                root->removeChildNode(top->second.transform);
                root->appendChildNode(top->second.transform);
            }
            // Set even when this zoom has no group yet: making the group puts topLevel back to -1,
            // and the order is settled then.
            root->topLevel = m_tileZoom;
        }
    }

    const double now = nowMs();
    for (auto it = root->tiles.cbegin(); it != root->tiles.cend(); ++it) {
        const auto tile = m_tiles.constFind(it.key());
        const double age = tile == m_tiles.cend() ? m_fadeMs : now - tile->readyAtMs;
        // 25 ms into a fade of 100 gives 0.25; after 100 ms it stays at 1. A duration of 0 means
        // no fade and no division.
        const double opacity = m_fadeMs > 0 ? std::clamp(age / m_fadeMs, 0.0, 1.0) : 1.0;
        if (it->fade->opacity() != opacity)
            it->fade->setOpacity(opacity);
    }

    const double world = m_map->worldSize();
    const double dpr = window()->effectiveDevicePixelRatio();
    for (auto& [z, level] : root->levels) {
        const double perTile = world / std::exp2(z);
        const double scale = perTile / 256.0;
        // Worked out in double precision: far in, origin and anchor offset are both huge and
        // nearly cancel, and only their small sum is turned into a float below. With the origin at
        // -300, anchor column 3 and tiles of 256, tx is 468.
        double tx = m_map->originX() + level.anchor.x() * perTile;
        double ty = m_map->originY() + level.anchor.y() * perTile;
        // Unscaled tiles sit on whole device pixels and are copied as they are: sharp, and the
        // cheapest draw a software renderer has.
        const bool unscaled = std::fabs(scale - 1.0) < 1e-9 && dpr == 1.0;
        if (unscaled) {
            tx = std::round(tx);
            ty = std::round(ty);
        }
        const QSGTexture::Filtering filtering = unscaled ? QSGTexture::Nearest : QSGTexture::Linear;
        if (filtering != level.filtering) {
            level.filtering = filtering;
            // Relies on the image node being the first child of its opacity node, as it was built
            // above.
            for (auto it = root->tiles.cbegin(); it != root->tiles.cend(); ++it)
                if (it.key().z == z)
                    static_cast<QSGSimpleTextureNode*>(it->fade->firstChild())->setFiltering(filtering);
        }
        QMatrix4x4 matrix;
        // Translation first, then scale: a point is scaled and then moved, so tx and ty stay in
        // item units. The other way round they would be scaled too.
        matrix.translate(float(tx), float(ty));
        matrix.scale(float(scale));
        if (level.transform->matrix() != matrix)
            level.transform->setMatrix(matrix);
    }
    return root;
}
