import QtQuick
import Quillane

// The raster base of every map of the application: the application's "{z}/{x}/{y}.png" tiles,
// fetched up to zoom 19 and scaled beyond, two rows and columns kept beyond the view and one loaded
// ahead, each tile fading in over 100 ms and drawn in the muted map colours, under the tint of the
// palette's background (half of it in a dark theme, a third in a light one). The tint is drawn into
// the tiles: the map shows that same colour around them, so this is the picture a veil over the whole
// map gives, without a blend of the whole map every frame. The first layer of a TiledMapView.
MapTileLayer {
    objectName: "geoMapTileLayer"
    tint: Qt.rgba(Theme.colors.background.r, Theme.colors.background.g, Theme.colors.background.b,
                  Theme.dark ? 0.5 : 0.32)
    urlTemplate: MapTileSettings.urlTemplate
    fadeDuration: 100
    keepBuffer: 2
    panBuffer: 1
    maxNativeZoom: 19
}
