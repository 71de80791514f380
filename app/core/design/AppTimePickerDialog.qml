import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// A dialog around the hour and minute wheels. finished(value) gets {hour, minute}, or undefined
// when dismissed. Open it through AppPickers.
DesktopDialog {
    id: dialog
    objectName: "timePickerDialog"
    property int initialHour: 0
    property int initialMinute: 0
    property var result: undefined
    property bool reported: false
    readonly property var picker: wheels
    signal finished(var value)

    title: L10n.current.timePickerTitle
    maximumWidth: 320
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    function confirm() {
        result = { hour: wheels.hour, minute: wheels.minute }
        close()
    }
    onClosed: if (!reported) { reported = true; finished(result) }

    AppTimePicker {
        id: wheels
        visible: false
        hour: dialog.initialHour
        minute: dialog.initialMinute
    }
    body: Component {
        Item {
            id: holder
            implicitHeight: wheels.implicitHeight + 32
            Component.onCompleted: {
                wheels.parent = holder
                wheels.anchors.centerIn = holder
                wheels.visible = true
            }
        }
    }
    actions: Component {
        RowLayout {
            spacing: 12
            Item { Layout.fillWidth: true }
            DesktopDialogSecondaryButton {
                objectName: "timePickerCancel"
                label: L10n.current.commonCancel
                onActivated: dialog.close()
            }
            DesktopDialogPrimaryButton {
                objectName: "timePickerConfirm"
                label: L10n.current.commonOk
                onActivated: dialog.confirm()
            }
        }
    }
}
