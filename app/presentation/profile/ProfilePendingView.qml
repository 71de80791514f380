import QtQuick
import Quillane

// Stands in place for a sub-view of the section whose screen has not landed (a family's detail,
// joining, creating): its title and the back action.
Item {
    id: pending
    property string title
    signal back()
    objectName: "profilePendingView"

    BorderedBackButton {
        objectName: "pendingBack"
        x: 32
        y: 24
        hasAction: true
        onActivated: pending.back()
    }
    Column {
        anchors.centerIn: parent
        spacing: 12
        VectorIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 56
            opacity: 0.5
            source: Theme.dark ? "assets/vectors/brand/aperture_dark.svg" : "assets/vectors/brand/aperture_light.svg"
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            textStyle: Theme.styles.h2
            rawText: pending.title
            color: Theme.colors.text
        }
    }
}
