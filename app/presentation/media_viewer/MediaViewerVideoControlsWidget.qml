import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The controls over a playing video: the round play/pause button in the centre and the bar at the
// bottom (seek slider; play/pause, times, volume, quality, fullscreen) over a dark gradient. The
// layer fades out 3 s after it shows; the centre button then ignores input, the bar keeps taking it.
Item {
    id: root
    property string mediaId: ""
    property AppVideoController controller: null
    property bool isFullscreen: false
    property bool hasQuality: false
    readonly property alias logic: controls
    signal openQuality()
    signal toggleFullscreen()
    objectName: "controls_" + mediaId

    MediaViewerVideoControls {
        id: controls
        controller: root.controller
    }

    Item {
        id: layer
        objectName: "videoControlsLayer"
        anchors.fill: parent
        opacity: controls.shown ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 240 } }

        AbstractButton {
            objectName: "videoCenterButton"
            anchors.centerIn: parent
            width: 64
            height: 64
            enabled: controls.shown
            onClicked: controls.togglePlayPause()
            background: Rectangle { radius: 32; color: Qt.rgba(0, 0, 0, 0.55) }
            contentItem: Item {
                AppIcon {
                    anchors.centerIn: parent
                    visible: controls.playing
                    name: "pause"
                    size: 30
                    color: "white"
                }
                VectorIcon {
                    anchors.centerIn: parent
                    anchors.horizontalCenterOffset: 2
                    visible: !controls.playing
                    width: 26
                    height: 26
                    source: "assets/vectors/icons/play.svg"
                    color: "white"
                }
            }
        }

        Rectangle {
            id: bar
            objectName: "videoControlsBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 88
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.75) }
            }
            // The bar keeps its input while faded: a click in it shows the controls again, and never
            // reaches the picture below.
            MouseArea {
                anchors.fill: parent
                onClicked: controls.show()
            }

            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                anchors.bottomMargin: 10
                spacing: 2

                MediaViewerVideoSliderWidget {
                    id: seek
                    objectName: "videoSeekSlider"
                    width: parent.width
                    shownValue: controls.sliderValue
                    onPressedChanged: pressed ? controls.seekStart(value) : controls.seekEnd(value)
                    onMoved: controls.seekChanged(value)
                }
                Item {
                    width: parent.width
                    height: 36
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        MediaViewerVideoBarButton {
                            objectName: "videoPlayPause"
                            iconName: controls.playing ? "pause" : ""
                            vectorSource: controls.playing ? "" : "assets/vectors/icons/play.svg"
                            onClicked: controls.togglePlayPause()
                        }
                        AppText {
                            objectName: "videoPosition"
                            anchors.verticalCenter: parent.verticalCenter
                            rawText: controls.positionText
                            textStyle: Theme.styleWith(Theme.styles.code, { size: 12 })
                            color: "white"
                        }
                        AppText {
                            objectName: "videoDuration"
                            anchors.verticalCenter: parent.verticalCenter
                            rawText: "/ " + controls.durationText
                            textStyle: Theme.styleWith(Theme.styles.code, { size: 12 })
                            color: Qt.rgba(1, 1, 1, 0.6)
                        }
                    }
                    Row {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        MediaViewerVideoVolumeWidget {
                            anchors.verticalCenter: parent.verticalCenter
                            logic: controls
                        }
                        MediaViewerVideoBarButton {
                            objectName: "videoQualityButton"
                            visible: root.hasQuality
                            iconName: "tune"
                            onClicked: root.openQuality()
                        }
                        MediaViewerVideoBarButton {
                            objectName: "videoFullscreenButton"
                            iconName: root.isFullscreen ? "fullscreen_exit" : "fullscreen"
                            onClicked: root.toggleFullscreen()
                        }
                    }
                }
            }
        }
    }
}
