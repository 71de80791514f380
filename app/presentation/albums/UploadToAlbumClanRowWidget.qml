import QtQuick
import Quillane

// One uploadable family: radio mark and name.
Item {
    id: row
    property var family
    property bool selected: false
    property bool enabledRow: true
    signal tapped()

    implicitHeight: 44
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: hover.hovered ? Theme.colors.surface2 : "transparent"
    }
    UploadToAlbumRadioWidget {
        id: radio
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        selected: row.selected
    }
    AppText {
        anchors.left: radio.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        rawText: row.family ? row.family.name : ""
        textStyle: Theme.styles.bodyMedium
        maximumLineCount: 1
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; enabled: row.enabledRow; onTapped: row.tapped() }
}
