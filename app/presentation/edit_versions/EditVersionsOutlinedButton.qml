import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// The small outlined action of the edit history (make active, restore, retry): an icon and a label.
AbstractButton {
    id: control
    property string label
    property string iconAsset
    signal activated()

    implicitHeight: 32
    implicitWidth: row.implicitWidth + 24
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    onClicked: activated()
    background: Rectangle {
        radius: Theme.radius.button
        color: control.hovered ? Theme.colors.goldFade : "transparent"
        border.color: Theme.colors.gold
        border.width: 1
    }
    contentItem: Item {
        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 6
            VectorIcon {
                visible: control.iconAsset !== ""
                Layout.preferredWidth: 14
                Layout.preferredHeight: 14
                source: control.iconAsset
                color: Theme.colors.gold
            }
            AppText {
                rawText: control.label
                upperCase: true
                textStyle: Theme.styles.buttonGold
                color: Theme.colors.gold
            }
        }
    }
}
