import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// A sign-in provider button; the loader does not block taps.
AbstractButton {
    id: control
    property string label
    property string iconAsset
    // Transparent (the default) leaves the icon untinted: it keeps its own colours.
    property color iconTint: "transparent"
    property bool loading: false
    signal activated()

    implicitHeight: 48
    implicitWidth: 240
    // The other providers while one sign-in waits.
    opacity: enabled ? 1 : 0.45
    onClicked: activated()
    focusPolicy: Qt.TabFocus
    background: Rectangle {
        color: "transparent"
        radius: Theme.clampRadius(Theme.radius.button, width, height)
        border.color: Theme.colors.line
        border.width: 1
    }
    contentItem: Item {
        LoadIndicateWidget { anchors.centerIn: parent; size: 24; visible: control.loading }
        Row {
            anchors.centerIn: parent
            spacing: 12
            visible: !control.loading
            VectorIcon {
                objectName: "authProviderIcon"
                visible: control.iconAsset !== ""
                source: control.iconAsset
                color: control.iconTint
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
            }
            AppText {
                rawText: control.label
                textStyle: Theme.styles.button
                width: Math.min(implicitWidth, control.width - 64)
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
