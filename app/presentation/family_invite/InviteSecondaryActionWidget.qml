import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// A 44 px outlined action with an icon and a capitalised label; `danger` tints it. Disabled it fades
// and takes no taps.
AbstractButton {
    id: action
    property string label
    property string iconAsset
    property bool danger: false
    readonly property color tone: danger ? Theme.colors.danger : Theme.colors.text
    signal activated()

    implicitHeight: 44
    implicitWidth: row.implicitWidth + 24
    opacity: enabled ? 1 : 0.4
    focusPolicy: Qt.TabFocus
    onClicked: activated()
    background: Rectangle {
        radius: Theme.radius.button
        color: action.danger ? Theme.colors.dangerSoft : action.hovered ? Theme.colors.surface2 : "transparent"
        border.width: 1
        border.color: action.danger ? Theme.colors.danger : Theme.colors.line
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            VectorIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                source: action.iconAsset
                color: action.tone
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                rawText: action.label
                upperCase: true
                textStyle: Theme.styles.buttonGold
                color: action.tone
            }
        }
    }
}
