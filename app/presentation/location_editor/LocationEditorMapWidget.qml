import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The editor's map: the application's map with a gold pin fixed at its centre (its tip on the
// point), the hint at the top, the coordinates at the bottom left and the recentre button at the
// bottom right. The camera starts on the pin, at zoom 11 for a known place and 2 otherwise, and from
// then on only the user moves it: every change reports the new centre, and the state never moves
// the map back. A single click changes nothing.
Item {
    id: root
    objectName: "locationEditorMap"
    property double pinLat: 20.0
    property double pinLon: 0.0
    property bool hasInitialLocation: false
    property string coordinatesText
    property string hintText
    signal moved(double latitude, double longitude)
    readonly property TiledMapView map: base.map

    // Fixed at the first build.
    property double initialLat: 0
    property double initialLon: 0
    property double initialZoom: 2
    // Where the camera says it is on the initial point: the projection gives back a hair off the
    // numbers it was given, and that point is reported as the numbers themselves.
    property double homeLat: 0
    property double homeLon: 0
    property bool started: false

    function recentre() {
        base.map.moveTo(initialLat, initialLon, initialZoom)
    }
    function report() {
        if (base.map.latitude === homeLat && base.map.longitude === homeLon)
            root.moved(initialLat, initialLon)
        else
            root.moved(base.map.latitude, base.map.longitude)
    }
    Component.onCompleted: {
        initialLat = pinLat
        initialLon = pinLon
        initialZoom = hasInitialLocation ? 11 : 2
        base.map.moveTo(initialLat, initialLon, initialZoom)
        homeLat = base.map.latitude
        homeLon = base.map.longitude
        started = true
    }

    GeoMapBase {
        id: base
        anchors.fill: parent
    }
    Connections {
        target: base.map
        enabled: root.started
        function onCameraChanged() { root.report() }
    }

    VectorIcon {
        objectName: "locationEditorPin"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -height / 2
        width: 36
        height: 36
        source: "assets/vectors/icons/map_pin.svg"
        color: Theme.colors.gold
        enabled: false
    }
    LocationEditorMapPill {
        objectName: "locationEditorMapHint"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 14
        iconAsset: "assets/vectors/icons/map_pin.svg"
        text: root.hintText
        upperCase: true
        textStyle: Theme.styles.eyebrow
    }
    LocationEditorMapPill {
        objectName: "locationEditorMapCoordinates"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 14
        anchors.bottomMargin: 20
        iconAsset: "assets/vectors/icons/globe.svg"
        text: root.coordinatesText
    }
    AbstractButton {
        id: recentreButton
        objectName: "locationEditorRecentre"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 14
        anchors.bottomMargin: 20
        width: 36
        height: 36
        hoverEnabled: true
        focusPolicy: Qt.TabFocus
        onClicked: root.recentre()
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        background: Rectangle {
            radius: width / 2
            color: recentreButton.hovered ? Theme.colors.surfaceHi : Theme.colors.surface
            border.width: 1
            border.color: Theme.colors.gold
        }
        contentItem: Item {
            VectorIcon {
                anchors.centerIn: parent
                width: 18
                height: 18
                source: "assets/vectors/icons/map_pin.svg"
                color: Theme.colors.gold
            }
        }
    }
}
