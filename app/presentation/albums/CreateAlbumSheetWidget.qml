import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// Creates an album (in the personal space, or in the family of familyId) or renames `initial`.
// finished(album) carries the saved albumEntity, or undefined when closed without a save.
AppBottomSheet {
    id: sheet
    property real familyId: 0     // 0: the personal space
    property var initial: null    // an albumEntity to rename
    readonly property bool renaming: initial !== null && initial !== undefined

    CreateAlbumBloc { id: bloc }

    Component.onCompleted: {
        if (renaming) {
            bloc.initWithAlbum(initial)
            field.text = initial.name
        }
    }
    onOpened: if (!renaming) field.field.forceActiveFocus()

    Connections {
        target: bloc
        function onStateChanged() {
            if (bloc.state.isSuccess)
                sheet.closeWith(bloc.state.savedAlbum)
        }
    }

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
                objectName: "title"
                Layout.fillWidth: true
                rawText: bloc.state.isRename ? L10n.current.renameAlbumTitle : L10n.current.createAlbumTitle
                textStyle: Theme.styleWith(Theme.styles.h2, { size: 22 })
            }
            AppSheetCloseChip {
                objectName: "cancelButton"
                label: L10n.current.createAlbumCancel
                onClicked: sheet.close()
            }
        }
        GlowingTextField {
            id: field
            objectName: "nameField"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 20
            label: L10n.current.createAlbumNameLabel
            field.placeholderText: L10n.current.createAlbumNameHint
            field.placeholderTextColor: Theme.colors.textFaint
            onEdited: function(text) { bloc.changeName(text) }
            onAccepted: bloc.submitIn(sheet.familyId)
        }
        AppText {
            objectName: "errorLine"
            visible: bloc.state.isFailure
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 10
            rawText: bloc.state.errorMessage !== "" ? bloc.state.errorMessage : L10n.current.createAlbumError
            textStyle: Theme.styles.bodySm
            color: Theme.colors.danger
            wrapMode: Text.Wrap
        }
        AbstractButton {
            id: submit
            objectName: "submitButton"
            readonly property bool active: bloc.state.isValid && !bloc.state.isSubmitting
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 22
            Layout.bottomMargin: 24
            implicitHeight: 48
            focusPolicy: Qt.TabFocus
            opacity: active || bloc.state.isSubmitting ? 1 : 0.4
            onClicked: if (active) bloc.submitIn(sheet.familyId)
            background: GradientBox {
                radius: Theme.radius.button
                stops: submit.active ? Theme.primaryButtonStops : Theme.primaryButtonDisabledStops
                shadow: submit.active ? Theme.goldGlow : null
            }
            contentItem: Item {
                LoadIndicateWidget {
                    anchors.centerIn: parent
                    size: 20
                    visible: bloc.state.isSubmitting
                }
                AppText {
                    anchors.fill: parent
                    visible: !bloc.state.isSubmitting
                    rawText: bloc.state.isRename ? L10n.current.renameAlbumSubmit : L10n.current.createAlbumSubmit
                    upperCase: true
                    textStyle: Theme.styles.button
                    color: submit.active ? Theme.colors.ctaText : Theme.colors.textDim
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
