import QtQuick
import Quillane

// The turning aperture mark: one clockwise turn every 2 s while shown.
Item {
    id: root
    property real size: 50
    implicitWidth: size
    implicitHeight: size

    VectorIcon {
        id: mark
        anchors.fill: parent
        source: Theme.dark ? "assets/vectors/brand/aperture_dark.svg" : "assets/vectors/brand/aperture_light.svg"
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 2000
            loops: Animation.Infinite
            running: root.visible
        }
    }
}
