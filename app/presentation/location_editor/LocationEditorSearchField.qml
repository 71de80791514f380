import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The pickers' search field: a search icon and one line of text, empty when the sheet opens.
Rectangle {
    id: box
    property string hint
    property alias field: input
    signal edited(string text)
    implicitHeight: 44
    radius: Theme.clampRadius(Theme.radius.control, width, height)
    color: Theme.colors.surface2
    border.width: 1
    border.color: input.activeFocus ? Theme.colors.gold : Theme.colors.line
    VectorIcon {
        id: icon
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        source: "assets/vectors/icons/search.svg"
        color: Theme.colors.textDim
    }
    TextField {
        id: input
        objectName: "locationEditorSearchInput"
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        placeholderText: box.hint
        placeholderTextColor: Theme.colors.textFaint
        color: Theme.colors.text
        font.family: Theme.styles.body.family
        font.pixelSize: Theme.styles.body.size
        background: null
        padding: 0
        selectByMouse: true
        onTextEdited: box.edited(text)
    }
}
