import QtQuick
import Quillane

// The aperture logo turning once every 2 s while the engine runs; the idle child otherwise.
Item {
    id: indicator
    property real size: 26
    default property alias idle: idleHolder.data
    implicitWidth: size
    implicitHeight: size
    Item {
        id: idleHolder
        anchors.fill: parent
        visible: !SyncBloc.running
    }
    Loader {
        anchors.fill: parent
        active: SyncBloc.running
        sourceComponent: VectorIcon {
            source: Theme.dark ? "assets/vectors/brand/aperture_dark.svg" : "assets/vectors/brand/aperture_light.svg"
            RotationAnimation on rotation { from: 0; to: 360; duration: 2000; loops: Animation.Infinite; running: true }
        }
    }
}
