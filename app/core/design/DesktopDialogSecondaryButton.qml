import QtQuick
import Quillane

// The secondary button of a desktop dialog; disabled (enabled: false) it is drawn faint and takes
// no taps.
Item {
    id: root
    property string label
    signal activated()
    implicitHeight: 44
    implicitWidth: Math.max(96, text.implicitWidth + 48)
    opacity: enabled ? 1 : 0.4
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: Theme.radius.control
        border.color: Theme.colors.line
        border.width: 1
    }
    AppText {
        id: text
        anchors.centerIn: parent
        rawText: root.label
        upperCase: true
        textStyle: Theme.styles.buttonGold
        color: Theme.colors.textDim
    }
    HoverHandler { cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.activated() }
}
