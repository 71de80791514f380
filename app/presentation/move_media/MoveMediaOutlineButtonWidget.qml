import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The sheet's secondary button: 44 px, outlined, the label in capitals in the dim text colour.
AbstractButton {
    id: control
    property string label
    signal activated()

    implicitHeight: 44
    focusPolicy: Qt.TabFocus
    onClicked: activated()
    background: Rectangle {
        radius: Theme.radius.button
        color: control.hovered ? Theme.colors.surface2 : "transparent"
        border.width: 1
        border.color: Theme.colors.line
    }
    contentItem: AppText {
        leftPadding: 16
        rightPadding: 16
        rawText: control.label
        upperCase: true
        textStyle: Theme.styles.button
        color: Theme.colors.textDim
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
