import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The bar of the track in the preview player: play or pause, its title, the position slider (off
// while the length is unknown) and the two clock texts under it.
Rectangle {
    id: bar
    objectName: "musicPickerPlaybackBar"
    property MusicPickerCubit picker
    implicitHeight: 84
    color: Theme.colors.surface

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.colors.lineSoft
    }
    AbstractButton {
        id: playPause
        objectName: "musicPickerBarPlay"
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 40
        implicitHeight: 40
        focusPolicy: Qt.TabFocus
        onClicked: bar.picker.pauseResume()
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        background: Rectangle {
            radius: 20
            color: Theme.colors.gold
        }
        contentItem: Item {
            VectorIcon {
                anchors.centerIn: parent
                width: 16
                height: 16
                source: bar.picker && bar.picker.isPlaying ? "assets/vectors/icons/pause.svg"
                                                           : "assets/vectors/icons/play.svg"
                color: Theme.colors.ctaText
            }
        }
    }
    Column {
        anchors.left: playPause.right
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        AppText {
            objectName: "musicPickerBarTitle"
            width: parent.width
            rawText: bar.picker ? bar.picker.playingTitle : ""
            textStyle: Theme.styles.rowTitle
            maximumLineCount: 1
        }
        MediaViewerVideoSliderWidget {
            id: slider
            objectName: "musicPickerSlider"
            width: parent.width
            enabled: !!bar.picker && bar.picker.durationMs > 0
            shownValue: bar.picker ? bar.picker.progress : 0
            onMoved: bar.picker.seekToFraction(value)
            background: Rectangle {
                x: slider.leftPadding
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: slider.availableWidth
                height: 3
                radius: 1.5
                color: Theme.colors.line
                Rectangle {
                    width: slider.visualPosition * parent.width
                    height: parent.height
                    radius: 1.5
                    color: Theme.colors.gold
                }
            }
            handle: Rectangle {
                x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: slider.enabled && (slider.pressed || slider.hovered) ? 14 : 10
                height: width
                radius: width / 2
                color: slider.enabled ? Theme.colors.gold : Theme.colors.textFaint
            }
        }
        Item {
            width: parent.width
            height: positionText.implicitHeight
            AppText {
                id: positionText
                objectName: "musicPickerBarPosition"
                rawText: bar.picker ? bar.picker.positionText : ""
                textStyle: Theme.styles.rowSubtitle
                color: Theme.colors.textDim
            }
            AppText {
                objectName: "musicPickerBarDuration"
                anchors.right: parent.right
                rawText: bar.picker ? bar.picker.durationText : ""
                textStyle: Theme.styles.rowSubtitle
                color: Theme.colors.textDim
            }
        }
    }
}
