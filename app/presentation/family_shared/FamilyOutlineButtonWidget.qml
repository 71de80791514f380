import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// An outlined button with an optional icon and an upper-case label; `gold` gives the gold-faded
// look with a gold outline, `danger` the danger colour for label and outline.
AbstractButton {
    id: control
    property string label
    property string iconAsset
    property bool gold: false
    property bool danger: false
    property real buttonHeight: 34
    property var textStyle: Theme.styles.buttonGold
    signal activated()

    readonly property color tone: danger ? Theme.colors.danger : gold ? Theme.colors.gold : Theme.colors.text
    implicitHeight: buttonHeight
    implicitWidth: row.implicitWidth + 28
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    onClicked: activated()

    background: Rectangle {
        radius: Theme.clampRadius(Theme.radius.button, width, height)
        color: control.gold ? Theme.colors.goldFade
             : control.pressed ? Theme.colors.surface2 : control.hovered ? Theme.colors.surface : "transparent"
        border.width: 1
        border.color: control.danger ? Theme.colors.danger : control.gold ? Theme.colors.gold : Theme.colors.line
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            VectorIcon {
                visible: control.iconAsset !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                source: control.iconAsset
                color: control.tone
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                rawText: control.label
                upperCase: true
                textStyle: control.textStyle
                color: control.tone
                wrapMode: Text.NoWrap
            }
        }
    }
}
