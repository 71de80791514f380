import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The theme's check box: circular, gold when checked.
CheckBox {
    id: control
    focusPolicy: Qt.TabFocus
    indicator: Rectangle {
        implicitWidth: 18
        implicitHeight: 18
        x: control.leftPadding
        y: (control.height - height) / 2
        radius: width / 2
        color: control.checked ? Theme.colors.gold : "transparent"
        border.width: control.checked ? 0 : 1.5
        border.color: Theme.colors.textFaint
        AppIcon { anchors.centerIn: parent; visible: control.checked; name: "check"; size: 14; color: Theme.colors.ctaText }
    }
    contentItem: AppText {
        leftPadding: control.indicator.width + 8
        rawText: control.text
        textStyle: Theme.styleWith(Theme.styles.body, { lineHeight: 0 })
        verticalAlignment: Text.AlignVCenter
    }
}
