import QtQuick
import Quillane

// One track: a square music-note card (gold tint and border when selected) with the round play or
// pause button in its middle and the selection circle at its top left, then the title on one line
// and the length when it is known. A tap on the card or the circle selects, the button previews.
Item {
    id: tile
    objectName: "musicPickerTrackTile"
    property string trackTitle
    property string trackClock
    property bool selected: false
    property bool playing: false
    signal selectTapped()
    signal playTapped()

    Rectangle {
        id: card
        objectName: "musicPickerTrackCard"
        width: parent.width
        height: width
        radius: Theme.clampRadius(Theme.radius.media, width, height)
        color: Theme.colors.surface
        border.width: tile.selected ? 2 : 1
        border.color: tile.selected ? Theme.colors.gold : Theme.colors.lineSoft
        Rectangle {
            anchors.fill: parent
            anchors.margins: card.border.width
            radius: Math.max(0, card.radius - card.border.width)
            visible: tile.selected
            color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.18)
        }
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: parent.height * 0.1
            name: "music_note"
            size: Math.min(32, parent.width * 0.18)
            color: Theme.colors.textFaint
        }
        // Mouse areas, not tap handlers: the circle and the button take their clicks from the card.
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: tile.selectTapped()
        }

        Rectangle {
            objectName: "musicPickerSelectCircle"
            x: 8
            y: 8
            width: 20
            height: 20
            radius: 10
            color: tile.selected ? Theme.colors.gold : Qt.rgba(0, 0, 0, 0.18)
            border.width: tile.selected ? 0 : 1
            border.color: Qt.rgba(1, 1, 1, 0.7)
            VectorIcon {
                anchors.centerIn: parent
                width: 12
                height: 12
                visible: tile.selected
                source: "assets/vectors/icons/check.svg"
                color: Theme.colors.ctaText
            }
            MouseArea {
                anchors.fill: parent
                anchors.margins: -6
                cursorShape: Qt.PointingHandCursor
                onClicked: tile.selectTapped()
            }
        }

        Rectangle {
            objectName: "musicPickerPlayButton"
            anchors.centerIn: parent
            width: 44
            height: 44
            radius: 22
            color: Theme.colors.surface2
            border.width: 1
            border.color: Theme.colors.gold
            VectorIcon {
                anchors.centerIn: parent
                width: 18
                height: 18
                source: tile.playing ? "assets/vectors/icons/pause.svg" : "assets/vectors/icons/play.svg"
                color: Theme.colors.gold
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: tile.playTapped()
            }
        }
    }
    AppText {
        objectName: "musicPickerTrackTitle"
        anchors.top: card.bottom
        anchors.topMargin: 8
        width: parent.width
        rawText: tile.trackTitle
        textStyle: Theme.styles.rowTitle
        maximumLineCount: 1
        elide: Text.ElideRight
    }
    AppText {
        objectName: "musicPickerTrackClock"
        anchors.top: card.bottom
        anchors.topMargin: 26
        width: parent.width
        visible: tile.trackClock !== ""
        rawText: tile.trackClock
        textStyle: Theme.styles.rowSubtitle
        color: Theme.colors.textDim
    }
}
