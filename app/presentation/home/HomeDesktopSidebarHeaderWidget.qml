import QtQuick
import Quillane

// The brand: the aperture mark, and when expanded the wordmark over "Your memories".
Item {
    id: header
    property bool collapsed: false
    implicitHeight: 36
    height: 36

    VectorIcon {
        id: mark
        width: 36
        height: 36
        x: header.collapsed ? (header.width - width) / 2 : 0
        source: Theme.dark ? "assets/vectors/brand/aperture_dark.svg" : "assets/vectors/brand/aperture_light.svg"
    }
    Column {
        visible: !header.collapsed
        anchors.left: mark.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.verticalCenter: mark.verticalCenter
        spacing: 6
        AppBrandWordmarkWidget {
            width: parent.width
            font.pixelSize: 20
        }
        AppText {
            width: parent.width
            textStyle: Theme.styles.eyebrow
            upperCase: true
            rawText: L10n.current.homeGalleryLabel
            color: Theme.colors.textDim
            maximumLineCount: 1
        }
    }
}
