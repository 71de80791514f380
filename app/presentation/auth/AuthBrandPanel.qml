import QtQuick
import Quillane

// The left half of the desktop sign-in and sign-up screens: mark, product name, eyebrow, version.
Rectangle {
    id: root
    property string eyebrow
    property string version
    color: Theme.colors.bgDeep

    StartupCornerBracketsWidget { anchors.fill: parent }

    Column {
        anchors.centerIn: parent
        spacing: 0
        VectorIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72
            height: 72
            source: Theme.dark ? "assets/vectors/brand/aperture_dark.svg" : "assets/vectors/brand/aperture_light.svg"
        }
        Item { width: 1; height: 24 }
        AppBrandWordmarkWidget {
            anchors.horizontalCenter: parent.horizontalCenter
            font.pixelSize: Theme.styles.display.size
            font.weight: Theme.styles.display.weight
        }
        Item { width: 1; height: 14 }
        AppText {
            objectName: "brandEyebrow"
            anchors.horizontalCenter: parent.horizontalCenter
            rawText: root.eyebrow
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.textDim
        }
    }

    AppText {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 32
        anchors.bottomMargin: 28
        rawText: root.version
        textStyle: Theme.styles.caption
        color: Theme.colors.textFaint
    }
}
