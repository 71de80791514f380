import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// What to change on every selected file: the capture date and time, the description, or both.
// Closes with the operations ({setShotAt, shotAt, setDescription, description}) only through Apply.
AppBottomSheet {
    id: sheet
    objectName: "batchEditSheet"
    readonly property GalleryBatchEditForm form: formHolder
    GalleryBatchEditForm { id: formHolder }

    function pickDateAndTime() {
        AppPickers.pickDate(sheet.parent, { firstDate: AppPickers.localDay(form.firstDate), lastDate: AppPickers.localDay(form.lastDate),
                                            initialDate: AppPickers.localDay(form.initialDate) },
                            function(day) {
            if (day === undefined || !sheet.visible)
                return
            AppPickers.pickTime(sheet.parent, { hour: form.initialHour, minute: form.initialMinute }, function(time) {
                if (!sheet.visible)
                    return
                // A dismissed time picker leaves the day at midnight.
                form.pick(day, time === undefined ? -1 : time.hour, time === undefined ? 0 : time.minute)
            })
        })
    }

    component ToggleRow: Item {
        id: row
        property string label
        property bool value
        signal toggled(bool newValue)
        Layout.fillWidth: true
        implicitHeight: Math.max(labelText.implicitHeight, toggle.implicitHeight) + 24
        AppText {
            id: labelText
            anchors.left: parent.left
            anchors.right: toggle.left
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            rawText: row.label
            textStyle: Theme.styles.body
            color: Theme.colors.text
        }
        // The row's tap is the switch's too: with a handler of its own a click on the switch would
        // toggle twice.
        HgSwitch {
            id: toggle
            objectName: row.objectName + "Switch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            value: row.value
            enabled: false
        }
        TapHandler { onTapped: row.toggled(!row.value) }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }

    ColumnLayout {
        x: 16
        width: parent.width - 32
        spacing: 0
        Item { Layout.preferredHeight: 16 }
        AppText {
            rawText: L10n.current.batchEditTitle
            textStyle: Theme.styles.h2
            color: Theme.colors.text
        }
        Item { Layout.preferredHeight: 16 }
        ToggleRow {
            objectName: "batchEditDateRow"
            label: L10n.current.batchEditSetDate
            value: form.dateOn
            onToggled: newValue => form.dateOn = newValue
        }
        AbstractButton {
            id: pickButton
            objectName: "batchEditPickButton"
            visible: form.dateOn
            Layout.alignment: Qt.AlignLeft
            implicitHeight: 36
            implicitWidth: pickText.implicitWidth + 16
            onClicked: sheet.pickDateAndTime()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            background: Rectangle {
                radius: Theme.clampRadius(Theme.radius.button, width, height)
                color: pickButton.hovered ? Theme.colors.goldFade : "transparent"
            }
            contentItem: AppText {
                id: pickText
                rawText: form.hasPicked ? form.pickedText : L10n.current.batchEditPickDate
                textStyle: Theme.styles.bodyMedium
                color: Theme.colors.gold
                verticalAlignment: Text.AlignVCenter
                leftPadding: 8
            }
        }
        ToggleRow {
            objectName: "batchEditDescriptionRow"
            label: L10n.current.batchEditSetDescription
            value: form.descriptionOn
            onToggled: newValue => form.descriptionOn = newValue
        }
        Rectangle {
            visible: form.descriptionOn
            Layout.fillWidth: true
            // At most three lines.
            Layout.preferredHeight: Math.min(descriptionField.implicitHeight, 3 * 21 + 20)
            radius: Theme.clampRadius(Theme.radius.control, width, height)
            color: "transparent"
            border.width: 1
            border.color: descriptionField.activeFocus ? Theme.colors.gold : Theme.colors.line
            ScrollView {
                anchors.fill: parent
                TextArea {
                    id: descriptionField
                    objectName: "batchEditDescription"
                    text: form.description
                    onTextChanged: form.description = text
                    placeholderText: L10n.current.batchEditDescriptionHint
                    placeholderTextColor: Theme.colors.textFaint
                    color: Theme.colors.text
                    font.family: Theme.styles.body.family
                    font.pixelSize: 14
                    wrapMode: TextEdit.Wrap
                    padding: 10
                    background: null
                }
            }
        }
        Item { Layout.preferredHeight: 16 }
        AbstractButton {
            id: applyButton
            objectName: "batchEditApply"
            Layout.fillWidth: true
            implicitHeight: 48
            enabled: form.canApply
            onClicked: if (form.canApply) sheet.closeWith(form.ops())
            HoverHandler { cursorShape: applyButton.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
            background: Rectangle {
                radius: Theme.clampRadius(Theme.radius.button, width, height)
                color: applyButton.enabled ? Theme.colors.gold : Theme.colors.surface
                border.width: applyButton.enabled ? 0 : 1
                border.color: Theme.colors.line
            }
            contentItem: AppText {
                rawText: L10n.current.batchEditApply
                textStyle: Theme.styles.bodyMedium
                color: applyButton.enabled ? Theme.colors.ctaText : Theme.colors.textFaint
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
        // No on-screen keyboard on this desktop: a fixed bottom margin.
        Item { Layout.preferredHeight: 16 }
    }
}
