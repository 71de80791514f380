import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The map of places: the shared map base with one marker per cluster (a 64 × 64 box centred on the
// cluster's position, never rotated), the summary pill and the reset button. The camera starts at
// 20° N, 0°, zoom 2; the visible bounds and the rounded zoom are reported once the map is ready and
// at every change of the camera.
Item {
    id: view
    property var clusters: null // a GeoMapClusterModel
    property int clusterCount: 0
    property string summary: ""
    signal viewportChanged(real west, real south, real east, real north, int zoom)
    signal markerTapped(int row)
    readonly property TiledMapView map: base.map
    readonly property MapTileLayer tileLayer: base.tileLayer
    objectName: "geoMapViewWidget"

    function reportViewport() {
        if (base.map.ready)
            view.viewportChanged(base.map.west, base.map.south, base.map.east, base.map.north, base.map.roundedZoom)
    }
    function reset() {
        base.map.moveTo(20.0, 0.0, 2)
    }
    Component.onCompleted: reset()

    GeoMapBase {
        id: base
        anchors.fill: parent

        Item {
            id: markerLayer
            objectName: "geoMapMarkerLayer"
            x: base.map.layerX
            y: base.map.layerY
            Repeater {
                model: view.clusters
                delegate: Item {
                    id: slot
                    required property int index
                    required property double unitX
                    required property double unitY
                    required property string label
                    required property int circleSize
                    required property int labelSize
                    required property bool singlePhoto
                    required property string thumbUrl
                    objectName: "geoMapMarkerSlot"
                    width: 64
                    height: 64
                    x: (unitX - base.map.layerUnitX) * base.map.worldSize - 32
                    y: (unitY - base.map.layerUnitY) * base.map.worldSize - 32

                    GeoMapClusterMarkerWidget {
                        anchors.centerIn: parent
                        visible: !slot.singlePhoto
                        enabled: visible
                        label: slot.label
                        circleSize: slot.circleSize
                        labelSize: slot.labelSize
                        onTapped: view.markerTapped(slot.index)
                    }
                    Loader {
                        anchors.centerIn: parent
                        active: slot.singlePhoto
                        sourceComponent: GeoMapSingleMarkerWidget {
                            thumbUrl: slot.thumbUrl
                            onTapped: view.markerTapped(slot.index)
                        }
                    }
                }
            }
        }
    }

    Connections {
        target: base.map
        function onMapReady() { view.reportViewport() }
        function onCameraChanged() { view.reportViewport() }
    }

    Rectangle {
        id: pill
        objectName: "geoMapSummaryPill"
        visible: view.clusterCount > 0
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.bottomMargin: 24
        height: 28
        width: pillText.implicitWidth + 28
        radius: Theme.clampRadius(Theme.radius.pill, width, height)
        color: Theme.colors.surface
        border.width: 1
        border.color: Theme.colors.line
        AppText {
            id: pillText
            objectName: "geoMapSummaryPillText"
            anchors.centerIn: parent
            rawText: view.summary
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.gold
        }
    }

    AbstractButton {
        id: resetButton
        objectName: "geoMapResetButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: 24
        width: 40
        height: 40
        hoverEnabled: true
        focusPolicy: Qt.TabFocus
        onClicked: view.reset()
        ToolTip.visible: hovered
        ToolTip.text: L10n.current.geoMapResetTooltip
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        background: Rectangle {
            radius: width / 2
            color: resetButton.hovered ? Theme.colors.surfaceHi : Theme.colors.surface
            border.width: 1
            border.color: Theme.colors.gold
        }
        contentItem: Item {
            VectorIcon {
                anchors.centerIn: parent
                width: 18
                height: 18
                source: "assets/vectors/icons/globe.svg"
                color: Theme.colors.gold
            }
        }
    }
}
