import QtQuick
import QtQuick.Controls
import Quillane

// The desktop frame of the sign-in and sign-up screens: the brand panel and the
// form panel side by side; the form column scrolls and stays centred while it fits.
Item {
    id: root
    property string brandEyebrow
    property string version
    property real formWidth: 360
    property bool loading: false
    default property alias formContent: formColumn.data

    Row {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        AuthBrandPanel {
            width: (parent.width - 1) / 2
            height: parent.height
            eyebrow: root.brandEyebrow
            version: root.version
        }
        Rectangle { width: 1; height: parent.height; color: Theme.colors.line }
        Item {
            width: (parent.width - 1) / 2
            height: parent.height
            Flickable {
                id: flick
                anchors.fill: parent
                contentWidth: width
                contentHeight: Math.max(height, formColumn.implicitHeight + 96)
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: AppScrollBar {}
                Column {
                    id: formColumn
                    width: Math.min(root.formWidth, flick.width - 64)
                    x: (flick.width - width) / 2
                    y: Math.max(48, (flick.height - implicitHeight) / 2)
                    spacing: 0
                }
            }
        }
    }

    LoadIndicateWidget {
        objectName: "busyIndicator"
        anchors.centerIn: parent
        size: 50
        visible: root.loading
    }
}
