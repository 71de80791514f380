import QtQuick
import QtQuick.Controls
import Quillane

// The memory's music: a gold note badge, the chosen track's title ("Track selected" while its title
// is unknown, the dimmed hint without a track), the server's hint and a chevron. A tap opens the
// music picker.
AbstractButton {
    id: bar
    objectName: "memoryEditorMusicBar"
    property MemoryEditorCubit editor
    readonly property bool hasTrack: !!editor && editor.hasAudioTrack
    readonly property string trackText: !hasTrack ? L10n.current.memoryMusicBarHint
                                                  : (editor.audioTrackTitle.length > 0 ? editor.audioTrackTitle
                                                                                       : L10n.current.memoryMusicSelected)
    implicitHeight: 60
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Rectangle {
        color: bar.hovered ? Theme.colors.surface2 : Theme.colors.surface
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.colors.line
        }
    }
    contentItem: Item {
        Rectangle {
            id: badge
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            radius: Theme.clampRadius(Theme.radius.control, width, height)
            color: Theme.colors.goldFade
            AppIcon {
                anchors.centerIn: parent
                name: "music_note"
                size: 20
                color: Theme.colors.gold
            }
        }
        Column {
            anchors.left: badge.right
            anchors.leftMargin: 12
            anchors.right: chevron.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            AppText {
                objectName: "memoryEditorMusicTitle"
                width: parent.width
                rawText: bar.trackText
                textStyle: Theme.styles.rowTitle
                color: bar.hasTrack ? Theme.colors.text : Theme.colors.textDim
                maximumLineCount: 1
            }
            AppText {
                objectName: "memoryEditorMusicHint"
                width: parent.width
                rawText: L10n.current.memoryMusicBarServerHint
                textStyle: Theme.styles.caption
                color: Theme.colors.textFaint
                maximumLineCount: 1
            }
        }
        AppIcon {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            size: 20
            color: Theme.colors.textFaint
        }
    }
}
