import QtQuick
import Quillane

// The veil of the palette's background over the tiles (half in a dark theme, a third in a light one);
// the layer right above the tiles, below the map's own layers. Takes no input.
Rectangle {
    objectName: "geoMapTint"
    color: Theme.colors.background
    opacity: Theme.dark ? 0.5 : 0.32
    enabled: false
}
