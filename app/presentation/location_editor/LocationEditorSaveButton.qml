import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The editor's save button: the primary gradient while a save is possible, the disabled one with a
// faint label otherwise, and a small loader instead of the label while saving.
AbstractButton {
    id: control
    property bool active: true
    property bool saving: false
    signal activated()

    implicitHeight: 40
    implicitWidth: Math.max(140, label.implicitWidth + 32)
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    onClicked: if (active) activated()
    HoverHandler { cursorShape: control.active ? Qt.PointingHandCursor : Qt.ArrowCursor }

    background: Item {
        GradientBox {
            anchors.fill: parent
            radius: Theme.radius.button
            stops: control.active ? Theme.primaryButtonStops : Theme.primaryButtonDisabledStops
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.clampRadius(Theme.radius.button, width, height)
            color: control.active && control.pressed ? "#1EFFFFFF" : control.active && control.hovered ? "#0DFFFFFF" : "transparent"
        }
    }
    contentItem: Item {
        AppText {
            id: label
            objectName: "locationEditorSaveLabel"
            anchors.centerIn: parent
            visible: !control.saving
            rawText: L10n.current.locationEditorSave
            textStyle: Theme.styles.buttonGold
            color: control.active ? Theme.colors.ctaText : Theme.colors.textFaint
        }
        LoadIndicateWidget {
            objectName: "locationEditorSaveLoader"
            anchors.centerIn: parent
            visible: control.saving
            size: 16
        }
    }
}
