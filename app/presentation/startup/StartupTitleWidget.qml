import QtQuick
import Quillane

// The hairline, the product name and the tagline of the start page.
Column {
    id: root
    // The width the block may use; the hairline takes 55 % of it.
    property real availableWidth: width

    Rectangle {
        objectName: "startupHairline"
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.availableWidth * 0.55
        height: 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 0.2; color: Qt.rgba(root.goldR, root.goldG, root.goldB, 153 / 255) }
            GradientStop { position: 0.5; color: Theme.colors.gold }
            GradientStop { position: 0.8; color: Qt.rgba(root.goldR, root.goldG, root.goldB, 153 / 255) }
            GradientStop { position: 1.0; color: "transparent" }
        }
    }
    readonly property real goldR: Theme.colors.gold.r
    readonly property real goldG: Theme.colors.gold.g
    readonly property real goldB: Theme.colors.gold.b

    Item { width: 1; height: 24 }

    AppText {
        objectName: "startupTitle"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, root.availableWidth)
        horizontalAlignment: Text.AlignHCenter
        rawText: L10n.current.appBrandTitle
        textStyle: Theme.styles.display
        color: Theme.colors.text
    }

    Item { width: 1; height: 10 }

    AppText {
        objectName: "startupTagline"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, root.availableWidth)
        horizontalAlignment: Text.AlignHCenter
        rawText: L10n.current.personalMediaServer
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textDim
    }
}
