import QtQuick
import Quillane

// The map of places of one space: the bar with the title, its summary line and help, the space
// selector, and the map area: the map, the loader while the first clusters come, the empty message,
// and the veil that takes all input while a tapped cluster's photos load.
Item {
    id: screen
    property var familyId: null
    property var scope: null
    property bool embedded: false
    readonly property GeoMapBloc bloc: blocProvider.holder
    readonly property int clusterCount: bloc ? bloc.clusterCount : 0
    readonly property string summary: bloc && clusterCount > 0 ? GeoMapFormat.summaryLine(L10n.current, bloc.photoCount, clusterCount) : ""
    readonly property alias mapView: mapView
    signal back()
    objectName: "geoMapScreen"

    property double shownFailureSeq: 0

    StateHolderProvider { id: blocProvider; type: "GeoMapBloc"; argument: screen.familyId; active: false }
    function start() {
        if (blocProvider.active)
            return
        blocProvider.active = true
        mapView.reportViewport()
    }
    Component.onCompleted: Qt.callLater(start)

    // Each failed request is noticed once; photos to open open the viewer.
    Connections {
        target: screen.bloc
        function onStateChanged() {
            const bloc = screen.bloc
            if (bloc.status === "failure" && bloc.failureSeq !== screen.shownFailureSeq) {
                screen.shownFailureSeq = bloc.failureSeq
                bloc.showNotice(L10n.current.geoMapError)
            }
            if (bloc.hasPhotosToOpen)
                bloc.openPhotos()
        }
    }

    BasicAppBar {
        id: appBar
        width: parent.width
        toolbarHeight: 64
        hideBackButton: screen.embedded
        hasBackAction: true
        onBack: screen.back()
        title: Component {
            Column {
                spacing: 4
                CoachMark.key: CoachMarkKeys.geoTitleKey
                AppText {
                    objectName: "geoMapTitle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    rawText: L10n.current.geoMapTitle
                    textStyle: Theme.styles.h2
                }
                AppText {
                    objectName: "geoMapTitleLine"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: screen.clusterCount > 0
                    rawText: screen.summary
                    textStyle: Theme.styles.eyebrow
                    color: Theme.colors.gold
                }
            }
        }
        trailing: Component {
            CoachMarkHelpButtonWidget {
                objectName: "geoMapHelpButton"
                size: 34
                targets: function() {
                    return [{ key: CoachMarkKeys.geoTitleKey, title: L10n.current.coachMapTitle,
                              body: L10n.current.coachMapDesc }]
                }
            }
        }
    }

    ArchiveScopeSelectorWidget {
        id: selector
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.leftMargin: 16
    }

    Item {
        id: mapArea
        objectName: "geoMapArea"
        anchors.top: selector.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true

        GeoMapViewWidget {
            id: mapView
            anchors.fill: parent
            clusters: screen.bloc ? screen.bloc.clusters : null
            clusterCount: screen.clusterCount
            summary: screen.summary
            onViewportChanged: (west, south, east, north, zoom) => {
                if (screen.bloc)
                    screen.bloc.viewportChanged(west, south, east, north, zoom)
            }
            onMarkerTapped: row => {
                if (screen.bloc)
                    screen.bloc.clusterTapped(row)
            }
        }
        LoadIndicateWidget {
            objectName: "geoMapLoading"
            anchors.centerIn: parent
            size: 50
            visible: screen.bloc !== null && screen.bloc.status === "loading" && screen.clusterCount === 0
        }
        GeoMapEmptyWidget {
            anchors.centerIn: parent
            visible: screen.bloc !== null && screen.bloc.status === "loaded" && screen.clusterCount === 0
        }
        // While a tapped cluster's photos load nothing on the map can be tapped or moved.
        Rectangle {
            objectName: "geoMapOpeningVeil"
            anchors.fill: parent
            visible: screen.bloc !== null && screen.bloc.isOpeningCluster
            color: Qt.rgba(Theme.colors.bgDeep.r, Theme.colors.bgDeep.g, Theme.colors.bgDeep.b, 0.6)
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                preventStealing: true
                acceptedButtons: Qt.AllButtons
                onWheel: wheel => wheel.accepted = true
            }
            LoadIndicateWidget { anchors.centerIn: parent; size: 50 }
        }
    }
}
