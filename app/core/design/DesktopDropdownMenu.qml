import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Qt5Compat.GraphicalEffects
import Quillane

// A desktop drop-down menu of options {value, label, iconAsset, selected, destructive}, opened below its
// anchor item. finished(chosen, value).
Popup {
    id: menu
    property var options: []
    property bool done: false
    signal finished(bool chosen, var value)

    function optionColor(option) {
        return option.destructive ? Theme.colors.danger : option.selected ? Theme.colors.gold : Theme.colors.text
    }
    function choose(option) {
        if (done) return
        done = true
        finished(true, option.value)
        close()
    }
    onClosed: {
        if (!done) { done = true; finished(false, undefined) }
        destroy()
    }

    y: parent ? parent.height : 0
    x: 0
    // Kept inside the window: near its right or bottom edge the menu moves in rather than being cut off.
    margins: 8
    padding: 0
    modal: false
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    width: Math.max(220, Math.min(320, list.implicitWidth))
    background: Item {
        DropShadow {
            anchors.fill: bg; source: bg; verticalOffset: 6; radius: 12; samples: 25
            color: "#40000000"; transparentBorder: true
        }
        Rectangle { id: bg; anchors.fill: parent; color: Theme.colors.surfaceHi; radius: Theme.radius.control; border.color: Theme.colors.line; border.width: 1 }
    }
    contentItem: Column {
        id: list
        Repeater {
            model: menu.options
            Item {
                required property var modelData
                objectName: "menuOption"
                width: menu.width
                height: 44
                implicitWidth: row.implicitWidth + 24
                Row {
                    id: row
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    VectorIcon {
                        visible: !!modelData.iconAsset
                        source: modelData.iconAsset || ""
                        width: 16; height: 16
                        color: menu.optionColor(modelData)
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    AppText {
                        objectName: "menuOptionLabel"
                        rawText: modelData.label
                        color: menu.optionColor(modelData)
                        width: Math.min(implicitWidth, 320 - 24 - (modelData.iconAsset ? 28 : 0))
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
                Rectangle { anchors.fill: parent; color: hover.hovered ? Theme.colors.goldFade : "transparent"; z: -1 }
                TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: menu.choose(modelData) }
            }
        }
    }
}
