import QtQuick
import QtQuick.Controls
import Quillane

// The password change in place, wherever the desktop opens it (the profile's edit view, settings):
// the back control, the title "Settings", and a card of at most 520 with the form or, after the
// change, the success card. `back()` returns to where it was opened from.
Item {
    id: view
    readonly property alias bloc: passwordBloc
    signal back()
    objectName: "changePasswordDesktopView"

    ChangePasswordBloc {
        id: passwordBloc
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.height + 24 + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar {}
        Column {
            id: column
            x: 32
            y: 24
            width: scroller.width - 64
            spacing: 16
            BorderedBackButton {
                objectName: "changePasswordBack"
                size: 36
                iconSize: 18
                hasAction: true
                onActivated: view.back()
            }
            AppText {
                objectName: "changePasswordViewTitle"
                rawText: L10n.current.settings
                textStyle: Theme.styles.h1
                color: Theme.colors.text
            }
            Item { width: 1; height: 8 }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(520, parent.width)
                height: (passwordBloc.succeeded ? successCard.height : formCard.height) + 48
                color: Theme.colors.surface
                radius: Theme.radius.media
                border.width: 1
                border.color: Theme.colors.line
                Column {
                    id: formCard
                    visible: !passwordBloc.succeeded
                    x: 24
                    y: 24
                    width: parent.width - 48
                    spacing: 10
                    AppText {
                        rawText: L10n.current.changePasswordEyebrow
                        upperCase: true
                        textStyle: Theme.styles.eyebrow
                        color: Theme.colors.gold
                    }
                    AppText {
                        width: parent.width
                        rawText: L10n.current.changePasswordTitle
                        textStyle: Theme.styles.h2
                        color: Theme.colors.text
                        wrapMode: Text.Wrap
                    }
                    AppText {
                        width: parent.width
                        rawText: L10n.current.changePasswordSubtitle
                        textStyle: Theme.styles.body
                        color: Theme.colors.textDim
                        wrapMode: Text.Wrap
                    }
                    Item { width: 1; height: 12 }
                    ChangePasswordFieldsWidget {
                        width: parent.width
                        bloc: passwordBloc
                        hint: L10n.current.changePasswordHint
                    }
                    Item { width: 1; height: 16 }
                    Row {
                        width: parent.width
                        spacing: 12
                        DesktopDialogSecondaryButton {
                            objectName: "changePasswordCancel"
                            width: (parent.width - 12) / 3
                            height: 48
                            label: L10n.current.createFamilyCancel
                            onActivated: view.back()
                        }
                        AppButton {
                            objectName: "changePasswordSubmit"
                            width: (parent.width - 12) * 2 / 3
                            label: L10n.current.changePasswordSubmit
                            enabled: passwordBloc.canSubmit
                            onActivated: if (!passwordBloc.submitting) passwordBloc.submit()
                        }
                    }
                }
                Column {
                    id: successCard
                    visible: passwordBloc.succeeded
                    x: 24
                    y: 24
                    width: parent.width - 48
                    spacing: 24
                    ChangePasswordSuccessWidget { width: parent.width }
                    AppButton {
                        objectName: "changePasswordDone"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 220
                        label: L10n.current.changePasswordDone
                        onActivated: view.back()
                    }
                }
            }
        }
    }
}
