import QtQuick
import Quillane

// A full-width family action: the call-to-action gradient when primary, else the raised surface.
Item {
    id: button
    property string label
    property string iconAsset
    property bool primary: false
    signal tapped()

    implicitHeight: 40
    implicitWidth: 200
    readonly property color inkColor: primary ? Theme.colors.ctaText : Theme.colors.textDim

    GradientBox {
        anchors.fill: parent
        visible: button.primary
        radius: Theme.radius.button
        shadow: Theme.goldGlow
    }
    Rectangle {
        anchors.fill: parent
        visible: !button.primary
        radius: Theme.clampRadius(Theme.radius.button, width, height)
        color: Theme.colors.surfaceHi
        border.width: 1
        border.color: Theme.colors.line
    }
    Row {
        anchors.centerIn: parent
        spacing: 8
        VectorIcon {
            width: 14
            height: 14
            anchors.verticalCenter: parent.verticalCenter
            source: button.iconAsset
            color: button.inkColor
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            textStyle: Theme.styles.buttonGold
            upperCase: true
            rawText: button.label
            color: button.inkColor
            maximumLineCount: 1
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.tapped()
    }
}
