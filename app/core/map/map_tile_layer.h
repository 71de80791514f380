#pragma once

#include "core/map/map_tile_store.h"
#include "core/map/tiled_map_view.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QRect>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

struct MapTileKey {
    int z = 0;
    int x = 0;
    int y = 0;
    bool operator==(const MapTileKey&) const = default;
};
inline size_t qHash(const MapTileKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.z, key.x, key.y);
}

// The raster tiles of a TiledMapView (its parent, or `map`): the tiles of the rounded zoom (fetched up
// to maxNativeZoom, scaled beyond it), `panBuffer` rows and columns loaded beyond the view and
// `keepBuffer` kept there; tiles of the zoom before stay until the new ones have come. Each tile fades
// in over `fadeDuration` ms. A tile that failed stays blank and is not asked again while it is kept;
// a tile that left the kept area before its download started is not downloaded. Takes no input.
// A pan moves the drawn tiles as a whole; nothing is decoded or read here (MapTileStore does that).
class MapTileLayer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TiledMapView* map READ map WRITE setMap NOTIFY mapChanged)
    Q_PROPERTY(QString urlTemplate READ urlTemplate WRITE setUrlTemplate NOTIFY urlTemplateChanged)
    Q_PROPERTY(QVariantMap headers READ headers WRITE setHeaders NOTIFY headersChanged)
    Q_PROPERTY(int fadeDuration READ fadeDuration WRITE setFadeDuration NOTIFY fadeDurationChanged)
    // A veil over the tiles, its alpha the strength (none when invalid or transparent): drawn into each
    // tile as it is decoded, so the map costs no extra pass for it.
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY tintChanged)
    Q_PROPERTY(int keepBuffer MEMBER m_keepBuffer NOTIFY buffersChanged)
    Q_PROPERTY(int panBuffer MEMBER m_panBuffer NOTIFY buffersChanged)
    Q_PROPERTY(int maxNativeZoom MEMBER m_maxNativeZoom NOTIFY buffersChanged)
    Q_PROPERTY(bool templateAccepted READ templateAccepted NOTIFY urlTemplateChanged)
    Q_PROPERTY(int tileZoom READ tileZoom NOTIFY tilesChanged)
    Q_PROPERTY(int readyTiles READ readyTiles NOTIFY tilesChanged)
    Q_PROPERTY(int failedTiles READ failedTiles NOTIFY tilesChanged)
    Q_PROPERTY(int loadingTiles READ loadingTiles NOTIFY tilesChanged)
public:
    explicit MapTileLayer(QQuickItem* parent = nullptr);
    ~MapTileLayer() override;

    TiledMapView* map() const { return m_map; }
    void setMap(TiledMapView* map);
    QString urlTemplate() const { return m_template; }
    void setUrlTemplate(const QString& urlTemplate);
    QVariantMap headers() const { return m_headers; }
    void setHeaders(const QVariantMap& headers);
    int fadeDuration() const { return m_fadeMs; }
    void setFadeDuration(int ms);
    QColor tint() const { return m_tint; }
    void setTint(const QColor& tint);
    // Tests give a store of their own; otherwise the locator's.
    void setStore(std::shared_ptr<MapTileStore> store);

    bool templateAccepted() const { return m_templateAccepted; }
    int tileZoom() const { return m_tileZoom; }
    int readyTiles() const;
    int failedTiles() const;
    int loadingTiles() const;
    // The state of a tile the layer holds: "ready", "failed", "loading", or empty when it holds none.
    Q_INVOKABLE QString tileState(int z, int x, int y) const;
    // The headers every tile request carries: the given ones, and the User-Agent unless given.
    MapTileStore::Headers requestHeaders() const;

signals:
    void mapChanged();
    void urlTemplateChanged();
    void headersChanged();
    void fadeDurationChanged();
    void tintChanged();
    void buffersChanged();
    void tilesChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    enum class TileStatus { loading, ready, failed };
    struct Tile {
        TileStatus status = TileStatus::loading;
        QImage image;
        qint64 readyAtMs = 0;
        // Alive while the tile is kept: a download not yet started for a tile let go is dropped.
        std::shared_ptr<int> interest;
        quint64 serial = 0;      // of the request whose answer counts
        quint64 imageSerial = 0; // grows when the image is replaced (a new tint)
    };

    void refresh();
    void request(const MapTileKey& key);
    // Asks for a held tile again in the current tint; it keeps its image until the new one comes.
    void requestAgain(const MapTileKey& key, Tile& tile);
    void arrived(const MapTileKey& key, quint64 serial, const QImage& image);
    // The range of tiles of zoom `z` in view, grown by `grow` on every side, within the world.
    QRect tileRange(int z, int grow) const;
    bool levelSettled(int z, const QRect& visible) const;
    void resolveStore();
    double nowMs() const { return double(m_clock.elapsed()); }

    QPointer<TiledMapView> m_map;
    QList<QMetaObject::Connection> m_mapConnections;
    QString m_template;
    bool m_templateAccepted = false;
    QVariantMap m_headers;
    int m_fadeMs = 100;
    QColor m_tint;
    int m_keepBuffer = 2;
    int m_panBuffer = 1;
    int m_maxNativeZoom = 19;
    int m_tileZoom = -1;
    std::shared_ptr<MapTileStore> m_store;
    QHash<MapTileKey, Tile> m_tiles;
    quint64 m_nextSerial = 1;
    bool m_tilesDirty = true;
    QElapsedTimer m_clock;
    QTimer m_fadeTimer;
};
