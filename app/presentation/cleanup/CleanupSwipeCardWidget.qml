import QtQuick
import Qt5Compat.GraphicalEffects
import Quillane

// One suggestion as a large black card: its preview fitted inside, the size badge, and the trash
// and keep stamps whose opacity follows the drag.
Item {
    id: card
    property var file: null
    property real trashProgress: 0
    property real keepProgress: 0
    property bool showBadge: true
    property bool showStamps: true
    objectName: "cleanupSwipeCard"

    readonly property color trashColor: Theme.colors.danger
    readonly property color keepColor: Theme.colors.success

    DropShadow {
        anchors.fill: frame
        source: frame
        verticalOffset: 12
        radius: 24
        samples: 33
        color: Qt.rgba(0, 0, 0, 0.25)
        transparentBorder: true
        // The shadow's source never changes: drawn once, then moved with the card.
        cached: true
    }
    Rectangle {
        id: frame
        anchors.fill: parent
        radius: Theme.radius.media
        color: "black"
    }
    // Not clipped: the fitted picture never leaves its box, and a clip on the tilted front card
    // would be a stencil pass over the whole card in every frame of its flight.
    Item {
        anchors.fill: parent
        CacheWidget {
            objectName: "cleanupPreview"
            anchors.fill: parent
            anchors.margins: Theme.radius.media > 8 ? 4 : 0
            url: card.file ? card.file.previewUrl : ""
            mediaId: card.file ? card.file.id : 0
            fit: Image.PreserveAspectFit
            maxRetries: 3
            // The next card shows this picture at the same size: decoded once.
            keepDecoded: true
            errorWidget: Component { Item {} }
        }
    }

    // The size, and the dimensions when both are known.
    Row {
        objectName: "cleanupSizeBadge"
        visible: card.showBadge && card.file !== null
        x: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        spacing: 8
        layer.enabled: true
        layer.effect: Glow { radius: 6; samples: 13; color: Qt.rgba(0, 0, 0, 0.7); spread: 0.3 }
        AppText {
            objectName: "cleanupSizeText"
            rawText: card.file ? Validators.bytes(card.file.fileSize) : ""
            textStyle: Theme.styles.bodyMedium
            color: "white"
        }
        AppText {
            objectName: "cleanupDimensionsText"
            anchors.baseline: parent.children[0].baseline
            visible: card.file !== null && card.file.width >= 1 && card.file.height >= 1
            rawText: card.file ? card.file.width + "×" + card.file.height : ""
            textStyle: Theme.styles.rowSubtitle
            color: Qt.rgba(1, 1, 1, 0.7)
        }
    }

    component Stamp: Rectangle {
        property alias label: stampText.rawText
        property color tone
        width: stampText.implicitWidth + 24
        height: stampText.implicitHeight + 12
        color: "transparent"
        radius: Theme.clampRadius(Theme.radius.button, width, height)
        border.width: 3
        border.color: tone
        AppText {
            id: stampText
            anchors.centerIn: parent
            upperCase: true
            textStyle: Theme.styleWith(Theme.styles.button, { size: 20 })
            color: parent.tone
        }
    }
    Stamp {
        objectName: "cleanupTrashStamp"
        visible: card.showStamps
        x: 20
        y: 20
        rotation: -0.22 * 180 / Math.PI
        label: L10n.current.cleanupStampTrash
        tone: card.trashColor
        opacity: card.trashProgress
    }
    Stamp {
        objectName: "cleanupKeepStamp"
        visible: card.showStamps
        x: card.width - width - 20
        y: 20
        rotation: 0.22 * 180 / Math.PI
        label: L10n.current.cleanupStampKeep
        tone: card.keepColor
        opacity: card.keepProgress
    }
}
