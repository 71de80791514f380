import QtQuick
import Quillane

// The raster base of every map of the application: the application's "{z}/{x}/{y}.png" tiles,
// fetched up to zoom 19 and scaled beyond, two rows and columns kept beyond the view and one loaded
// ahead, each tile fading in over 100 ms and drawn in the muted map colours. The first layer of a
// TiledMapView.
MapTileLayer {
    objectName: "geoMapTileLayer"
    urlTemplate: MapTileSettings.urlTemplate
    fadeDuration: 100
    keepBuffer: 2
    panBuffer: 1
    maxNativeZoom: 19
}
