import QtQuick
import Quillane

// A bar button of the trash: a 16 px icon and a one-line label in its accent colour inside a 1 px
// frame of it. Disabled, it is drawn at 40 % and ignores clicks, with the arrow cursor.
Rectangle {
    id: button
    property string iconAsset
    property string label
    property color accent: Theme.colors.gold
    signal tapped()

    implicitHeight: 44
    implicitWidth: 16 + 8 + text.implicitWidth + 40
    radius: Theme.clampRadius(Theme.radius.button, width, height)
    color: hover.hovered && enabled ? Qt.rgba(accent.r, accent.g, accent.b, 0.08) : "transparent"
    border.width: 1
    border.color: accent
    opacity: enabled ? 1 : 0.4

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        VectorIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            source: button.iconAsset
            color: button.accent
        }
        AppText {
            id: text
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, button.width - 64)
            rawText: button.label
            textStyle: Theme.styles.button
            upperCase: true
            color: button.accent
            maximumLineCount: 1
        }
    }
    HoverHandler {
        id: hover
        cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    TapHandler {
        enabled: button.enabled
        onTapped: button.tapped()
    }
}
