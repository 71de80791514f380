import QtQuick
import QtQuick.Controls
import Quillane

// One frame of the memory: the drag handle, the thumbnail (a play mark on videos), its position from
// 1 with the cover pill on the first, the up and down arrows and the remove button.
Item {
    id: row
    objectName: "memoryEditorFrameTile"
    required property int index
    required property real mediaId
    required property string thumbUrl
    required property bool isVideo
    property int frameCount: 0
    // Where the row is drawn while its handle drags it, from its place in the list.
    property real dragOffset: 0
    readonly property alias handle: handleArea
    signal upTapped()
    signal downTapped()
    signal removeTapped()
    signal dragMoved(real offset)
    signal dropped(real offset)
    implicitHeight: 64

    Rectangle {
        id: face
        y: row.dragOffset
        width: parent.width
        height: parent.height - 6
        z: handleArea.pressed ? 2 : 0
        radius: Theme.clampRadius(Theme.radius.control, width, height)
        color: handleArea.pressed ? Theme.colors.surface2 : Theme.colors.surface
        border.width: 1
        border.color: handleArea.pressed ? Theme.colors.gold : Theme.colors.lineSoft

        Item {
            id: handleBox
            objectName: "memoryEditorFrameHandle"
            width: 32
            height: parent.height
            AppIcon {
                anchors.centerIn: parent
                name: "drag_indicator"
                size: 20
                color: Theme.colors.textFaint
            }
            MouseArea {
                id: handleArea
                anchors.fill: parent
                cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                preventStealing: true
                property real startY: 0
                onPressed: mouse => startY = mapToItem(row, mouse.x, mouse.y).y - row.dragOffset
                onPositionChanged: mouse => {
                    row.dragOffset = mapToItem(row, mouse.x, mouse.y).y - startY
                    row.dragMoved(row.dragOffset)
                }
                onReleased: {
                    const offset = row.dragOffset
                    row.dragOffset = 0
                    row.dropped(offset)
                }
                onCanceled: row.dragOffset = 0
            }
        }
        RoundedClip {
            id: thumb
            anchors.left: handleBox.right
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 48
            radius: Theme.radius.media
            Rectangle { anchors.fill: parent; color: Theme.colors.surface2 }
            CacheWidget {
                anchors.fill: parent
                visible: row.thumbUrl.length > 0
                url: row.thumbUrl
                mediaId: row.mediaId
                fit: Image.PreserveAspectCrop
                errorWidget: Item { }
            }
            AppIcon {
                anchors.centerIn: parent
                visible: row.isVideo
                name: "play_circle"
                size: 22
                color: "white"
            }
        }
        Row {
            anchors.left: thumb.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            AppText {
                objectName: "memoryEditorFramePosition"
                anchors.verticalCenter: parent.verticalCenter
                rawText: String(row.index + 1)
                textStyle: Theme.styles.h3
            }
            Rectangle {
                objectName: "memoryEditorCoverBadge"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.index === 0
                width: coverText.implicitWidth + 14
                height: 18
                radius: 9
                color: Theme.colors.gold
                AppText {
                    id: coverText
                    anchors.centerIn: parent
                    rawText: L10n.current.memoryEditorCoverBadge
                    upperCase: true
                    textStyle: Theme.styles.sectionMeta
                    color: Theme.colors.ctaText
                }
            }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0
            FrameButton {
                objectName: "memoryEditorFrameUp"
                glyph: "arrow_upward"
                enabled: row.index > 0
                onClicked: row.upTapped()
            }
            FrameButton {
                objectName: "memoryEditorFrameDown"
                glyph: "arrow_downward"
                enabled: row.index < row.frameCount - 1
                onClicked: row.downTapped()
            }
            FrameButton {
                objectName: "memoryEditorFrameRemove"
                glyph: "close"
                tip: L10n.current.memoryEditorRemoveFrame
                onClicked: row.removeTapped()
            }
        }
    }

    component FrameButton: AbstractButton {
        id: button
        property string glyph
        property string tip
        implicitWidth: 32
        implicitHeight: 32
        opacity: enabled ? 1 : 0.3
        hoverEnabled: true
        focusPolicy: Qt.TabFocus
        ToolTip.visible: hovered && tip.length > 0
        ToolTip.text: tip
        HoverHandler { cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
        background: Rectangle {
            radius: Theme.clampRadius(Theme.radius.button, width, height)
            color: button.hovered && button.enabled ? Theme.colors.surface2 : "transparent"
        }
        contentItem: Item {
            AppIcon {
                anchors.centerIn: parent
                name: button.glyph
                size: 18
                color: Theme.colors.textDim
            }
        }
    }
}
