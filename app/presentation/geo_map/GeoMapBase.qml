import QtQuick
import Quillane

// What every map of the application shares: web Mercator from zoom 1 to 18 with drag, fling, pinch,
// double-click and wheel zoom (no rotation), the palette's background behind the tiles, the tile
// layer with its tint, then the map's own layers (the children of this item, placed in the
// map's coordinates), and the attribution over it all. The camera is `map`; it reports every change.
Item {
    id: base
    readonly property TiledMapView map: view
    default property alias layers: ownLayers.data
    readonly property alias tileLayer: tiles
    readonly property alias gestures: gestureLayer

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }
    TiledMapView {
        id: view
        objectName: "geoMapView"
        anchors.fill: parent
        minZoom: 1
        maxZoom: 18
        TiledMapGestures {
            id: gestureLayer
            map: view
        }
        GeoMapTileLayer {
            id: tiles
            anchors.fill: parent
        }
        Item {
            id: ownLayers
            anchors.fill: parent
        }
    }
    GeoMapAttribution { }
}
