import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The outlined chip at the top right of a sheet that leaves it without a result ("Close",
// "Cancel"); the sheet connects onClicked to its own close().
AbstractButton {
    id: chip
    property string label
    implicitHeight: 30
    implicitWidth: chipText.implicitWidth + 24
    focusPolicy: Qt.TabFocus
    background: Rectangle {
        radius: Theme.radius.button
        color: chip.hovered ? Theme.colors.surface2 : "transparent"
        border.color: Theme.colors.line
        border.width: 1
    }
    contentItem: AppText {
        id: chipText
        rawText: chip.label
        upperCase: true
        textStyle: Theme.styles.buttonGold
        color: Theme.colors.textDim
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
