import QtQuick
import Qt5Compat.GraphicalEffects
import Quillane

// One memory of the strip, as a row of the memories model: its cover (the cover file, else the first
// file), and at the bottom the caption of its kind over a dark gradient. It reacts to a tap only when
// the memory has files.
Item {
    id: card
    objectName: "memoryCard"
    width: 116
    height: 150

    required property double memoryId
    required property var memory
    required property string coverUrl
    // 0 no caption, 1 the title, 2 "On this day" over the years ago (MemoryEntity::Caption).
    required property int caption
    required property string title
    required property int yearsAgo
    required property bool hasFiles
    signal tapped()

    readonly property string firstLine: caption === 2 ? L10n.current.memoriesOnThisDay
                                      : caption === 1 ? title : ""
    readonly property string secondLine: caption === 2 ? L10n.current.memoriesYearsAgo(yearsAgo) : ""

    Item {
        id: face
        anchors.fill: parent
        layer.enabled: true
        layer.effect: OpacityMask {
            maskSource: Rectangle { width: face.width; height: face.height; radius: Theme.radius.media }
        }

        // The plain fill shows while the cover loads, when it fails, and without a cover.
        Rectangle {
            anchors.fill: parent
            color: Theme.colors.surface2
        }
        CacheWidget {
            objectName: "memoryCover"
            anchors.fill: parent
            visible: card.coverUrl !== ""
            url: card.coverUrl
            fit: Image.PreserveAspectCrop
            maxRetries: 2
            retryInterval: 3000
            errorWidget: Component { Item { } }
        }
        Rectangle {
            objectName: "memoryCaptionShade"
            visible: card.firstLine !== ""
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.height * 0.6
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.72) }
            }
        }
        Column {
            visible: card.firstLine !== ""
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            spacing: 2
            AppText {
                objectName: "memoryCaptionFirst"
                width: parent.width
                rawText: card.firstLine
                upperCase: true
                wrapMode: Text.Wrap
                maximumLineCount: 2
                textStyle: Theme.styleWith(Theme.styles.rowTitle, { spacing: 0.6 })
                color: "white"
            }
            AppText {
                objectName: "memoryCaptionSecond"
                visible: card.secondLine !== ""
                width: parent.width
                rawText: card.secondLine
                maximumLineCount: 1
                textStyle: Theme.styles.caption
                color: Qt.rgba(1, 1, 1, 0.75)
            }
        }
    }

    // A mouse area, not a tap handler: a tap handler here also took clicks meant for a sheet above it.
    MouseArea {
        anchors.fill: parent
        enabled: card.hasFiles
        cursorShape: Qt.PointingHandCursor
        onClicked: card.tapped()
    }
}
