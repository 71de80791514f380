import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The people search field: the search icon in front, the hint, a border that turns gold while
// focused. `edited(text)` on every change, at once.
Rectangle {
    id: box
    property alias text: input.text
    property alias field: input
    signal edited(string text)
    objectName: "peopleSearchField"
    implicitWidth: 240
    implicitHeight: 36
    radius: Theme.clampRadius(Theme.radius.control, width, height)
    color: Theme.colors.surface
    border.width: 1
    border.color: input.activeFocus ? Theme.colors.gold : Theme.colors.line

    AppIcon {
        id: icon
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: 18
        color: input.activeFocus ? Theme.colors.gold : Theme.colors.textFaint
    }
    TextField {
        id: input
        objectName: "peopleSearchInput"
        anchors.left: icon.right
        anchors.leftMargin: 6
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        background: null
        padding: 0
        color: Theme.colors.text
        font.family: Theme.bodyFont
        font.pixelSize: 13
        placeholderText: L10n.current.peopleSearchHint
        placeholderTextColor: Theme.colors.textFaint
        selectByMouse: true
        onTextEdited: box.edited(text)
    }
}
