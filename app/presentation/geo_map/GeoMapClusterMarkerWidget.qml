import QtQuick
import Quillane

// A cluster's count in a gold-ringed circle (36, 44 or 54 px as the count grows).
Item {
    id: marker
    property string label
    property int circleSize: 36
    property int labelSize: 13
    signal tapped()
    objectName: "geoMapClusterMarker"
    width: circleSize
    height: circleSize

    // A soft shadow: two faint rings below the circle.
    Rectangle {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: 2
        width: marker.circleSize + 6
        height: width
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.08)
    }
    Rectangle {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: 2
        width: marker.circleSize + 2
        height: width
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.14)
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.colors.surfaceHi
        border.width: 1.5
        border.color: Theme.colors.gold
    }
    AppText {
        objectName: "geoMapClusterLabel"
        anchors.centerIn: parent
        rawText: marker.label
        textStyle: Theme.styleWith(Theme.styles.code, { size: marker.labelSize, weight: 600 })
        color: Theme.colors.text
    }
    TapHandler { onTapped: marker.tapped() }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
