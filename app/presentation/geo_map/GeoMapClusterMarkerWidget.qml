import QtQuick
import QtQuick.Window
import Quillane

// A cluster's count in a gold-ringed circle (36, 44 or 54 px as the count grows) with a soft shadow,
// drawn as one picture (see GeoMapMarkerImageProvider).
Item {
    id: marker
    property string label
    property int circleSize: 36
    property int labelSize: 13
    signal tapped()
    objectName: "geoMapClusterMarker"
    width: circleSize
    height: circleSize

    function hex(c) {
        return c.toString().substring(1)
    }

    Image {
        anchors.centerIn: parent
        width: marker.circleSize + 12
        height: width
        smooth: false
        source: "image://geomapmarker/count/" + marker.circleSize + "/" + marker.labelSize + "/"
                + marker.hex(Theme.colors.surfaceHi) + "/" + marker.hex(Theme.colors.gold) + "/"
                + marker.hex(Theme.colors.text) + "/" + Screen.devicePixelRatio + "/" + marker.label
    }
    TapHandler { onTapped: marker.tapped() }
}
