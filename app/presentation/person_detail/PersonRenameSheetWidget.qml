import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// The narrow rename of a person: the name field (focused, starting with the current name), "Reset
// name", which empties it, and Save (or Enter), which closes the sheet with the text trimmed, also
// when that is empty. Cancel and a tap beside the sheet close it with nothing. There is no on-screen
// keyboard on this desktop: the sheet keeps a fixed margin at the bottom.
AppBottomSheet {
    id: sheet
    property string name: ""
    objectName: "personRenameSheet"
    maximumWidth: 560

    function save() { sheet.closeWith(field.text.trim()) }

    Component.onCompleted: field.text = name
    onOpened: field.field.forceActiveFocus()

    ColumnLayout {
        width: parent.width
        spacing: 0
        AppSheetGrabber { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 10 }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 18
            AppText {
                Layout.fillWidth: true
                rawText: L10n.current.peopleRenameTitle
                textStyle: Theme.styleWith(Theme.styles.h2, { size: 22 })
            }
            AbstractButton {
                objectName: "personRenameCancel"
                implicitHeight: 30
                implicitWidth: cancelText.implicitWidth + 24
                focusPolicy: Qt.TabFocus
                onClicked: sheet.close()
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                background: Rectangle {
                    radius: height / 2
                    color: parent.hovered ? Theme.colors.surface2 : "transparent"
                    border.color: Theme.colors.line
                    border.width: 1
                }
                contentItem: AppText {
                    id: cancelText
                    rawText: L10n.current.commonCancel
                    upperCase: true
                    textStyle: Theme.styles.buttonGold
                    color: Theme.colors.textDim
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
        GlowingTextField {
            id: field
            objectName: "personRenameField"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 20
            label: L10n.current.peopleRenameHint
            field.placeholderText: L10n.current.peopleRenameHint
            field.placeholderTextColor: Theme.colors.textFaint
            onAccepted: sheet.save()
        }
        AppText {
            objectName: "personRenameReset"
            Layout.leftMargin: 24
            Layout.topMargin: 12
            rawText: L10n.current.peopleRenameReset
            textStyle: Theme.styles.bodyMedium
            color: Theme.colors.gold
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: field.text = ""
            }
        }
        AppButton {
            objectName: "personRenameSave"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 22
            Layout.bottomMargin: 32
            label: L10n.current.peopleRenameSave
            onActivated: sheet.save()
        }
    }
}
