import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// A dialog around the month calendar: one day (or, with rangeMode, a first and a last day) between
// firstDate and lastDate. finished(value) gets the chosen Date, {start, end} in range mode, or
// undefined when dismissed. Open it through AppPickers.
DesktopDialog {
    id: dialog
    objectName: "datePickerDialog"
    property bool rangeMode: false
    property date firstDate: new Date(NaN)
    property date lastDate: new Date(NaN)
    property date initialDate: new Date()
    property date initialStart: new Date(NaN)
    property date initialEnd: new Date(NaN)
    property var result: undefined
    property bool reported: false
    readonly property var picker: pickerItem
    readonly property bool hasChoice: rangeMode ? pickerItem.valid(pickerItem.rangeStart) && pickerItem.valid(pickerItem.rangeEnd)
                                                : pickerItem.valid(pickerItem.selectedDate)
    signal finished(var value)

    title: rangeMode ? L10n.current.filterCustomRange : L10n.current.batchEditPickDate
    maximumWidth: 440
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    function confirm() {
        if (!hasChoice)
            return
        result = rangeMode ? { start: pickerItem.rangeStart, end: pickerItem.rangeEnd } : pickerItem.selectedDate
        close()
    }
    onClosed: if (!reported) { reported = true; finished(result) }

    AppDatePicker {
        id: pickerItem
        visible: false
        rangeMode: dialog.rangeMode
        firstDate: dialog.firstDate
        lastDate: dialog.lastDate
        selectedDate: dialog.rangeMode ? new Date(NaN) : dialog.initialDate
        rangeStart: dialog.initialStart
        rangeEnd: dialog.initialEnd
    }
    body: Component {
        Item {
            implicitHeight: holder.implicitHeight + 32
            Item {
                id: holder
                x: 24
                y: 16
                width: parent.width - 48
                implicitHeight: pickerItem.implicitHeight
                Component.onCompleted: {
                    pickerItem.parent = holder
                    pickerItem.width = Qt.binding(function() { return holder.width })
                    pickerItem.visible = true
                }
            }
        }
    }
    actions: Component {
        RowLayout {
            spacing: 12
            Item { Layout.fillWidth: true }
            DesktopDialogSecondaryButton {
                objectName: "datePickerCancel"
                label: L10n.current.commonCancel
                onActivated: dialog.close()
            }
            DesktopDialogPrimaryButton {
                objectName: "datePickerConfirm"
                label: L10n.current.commonOk
                buttonEnabled: dialog.hasChoice
                onActivated: dialog.confirm()
            }
        }
    }
}
