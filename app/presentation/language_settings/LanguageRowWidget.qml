import QtQuick
import Quillane

// One language: the code badge, the native name over the name in the interface language, and the
// selection mark. The whole row is the tap target; a tap only calls `tapped`.
Rectangle {
    id: row
    property string badge
    property string title
    property string secondary
    property bool selected: false
    property real markSize: 20
    property real checkSize: 12
    signal tapped()

    implicitHeight: 56
    color: selected ? Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 20 / 255)
                    : hover.hovered ? Theme.colors.lineSoft : "transparent"

    Rectangle {
        id: badgeTile
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32
        radius: Theme.clampRadius(Theme.radius.control, width, height)
        color: Theme.colors.surface2
        AppText {
            anchors.centerIn: parent
            rawText: row.badge
            textStyle: Theme.styles.statLabel
            color: Theme.colors.text
        }
    }
    Column {
        anchors.left: badgeTile.right
        anchors.leftMargin: 14
        anchors.right: mark.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        AppText {
            objectName: "languageRowTitle"
            width: parent.width
            rawText: row.title
            textStyle: Theme.styles.rowTitle
            color: Theme.colors.text
        }
        AppText {
            objectName: "languageRowSecondary"
            width: parent.width
            visible: row.secondary !== ""
            rawText: row.secondary
            upperCase: true
            textStyle: Theme.styles.rowSubtitle
            color: Theme.colors.textDim
        }
    }
    AppearanceSelectionMarkWidget {
        id: mark
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        selected: row.selected
        size: row.markSize
        checkSize: row.checkSize
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: row.tapped() }
}
