import QtQuick
import Quillane

// Rule, "OR", rule.
Item {
    id: root
    property string text: "or"
    implicitHeight: label.implicitHeight
    implicitWidth: 240
    Rectangle { anchors.left: parent.left; anchors.right: label.left; anchors.rightMargin: 12; anchors.verticalCenter: parent.verticalCenter; height: 1; color: Theme.colors.line }
    AppText {
        id: label
        anchors.centerIn: parent
        rawText: root.text
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textDim
    }
    Rectangle { anchors.left: label.right; anchors.leftMargin: 12; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; height: 1; color: Theme.colors.line }
}
