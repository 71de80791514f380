import QtQuick
import QtQuick.Layouts
import Quillane

// A section's title, upper-cased, with a rule fading to the right on the desktop and an optional
// action at the end.
Item {
    id: header
    property string title
    property string actionLabel
    property string actionName
    property bool desktop: true
    signal actionTapped()
    implicitHeight: 28

    RowLayout {
        anchors.fill: parent
        spacing: 12
        AppText {
            rawText: header.title
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.textDim
        }
        Rectangle {
            visible: header.desktop
            Layout.fillWidth: true
            height: 1
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.colors.line }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        Item { visible: !header.desktop; Layout.fillWidth: true }
        AppText {
            objectName: header.actionName
            visible: header.actionLabel !== ""
            rawText: header.actionLabel
            upperCase: true
            textStyle: Theme.styles.buttonGold
            color: Theme.colors.gold
            TapHandler { onTapped: header.actionTapped() }
        }
    }
}
