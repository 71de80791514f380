import QtQuick
import QtQuick.Controls
import Quillane

// The password change as a pushed screen: the form, then the success layout whose Done closes it.
AppPage {
    id: page
    readonly property alias bloc: passwordBloc
    objectName: "changePasswordPage"

    ChangePasswordBloc {
        id: passwordBloc
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.height + 8 + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            x: 22
            y: 8
            width: scroller.width - 44
            spacing: 0
            Column {
                visible: !passwordBloc.succeeded
                width: parent.width
                spacing: 0
                BorderedBackButton {
                    objectName: "changePasswordBack"
                    hasAction: true
                    onActivated: page.back()
                }
                Item { width: 1; height: 16 }
                AppText {
                    rawText: L10n.current.changePasswordEyebrow
                    upperCase: true
                    textStyle: Theme.styles.eyebrow
                    color: Theme.colors.gold
                }
                Item { width: 1; height: 8 }
                AppText {
                    width: parent.width
                    rawText: L10n.current.changePasswordTitle
                    textStyle: Theme.styles.h1
                    color: Theme.colors.text
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: 8 }
                AppText {
                    rawText: L10n.current.changePasswordHint
                    textStyle: Theme.styles.body
                    color: Theme.colors.textDim
                }
                Item { width: 1; height: 40 }
                ChangePasswordFieldsWidget {
                    width: parent.width
                    bloc: passwordBloc
                }
                Item { width: 1; height: 40 }
                AppButton {
                    objectName: "changePasswordSubmit"
                    width: parent.width
                    label: L10n.current.changePasswordSubmit
                    enabled: passwordBloc.canSubmit
                    onActivated: if (!passwordBloc.submitting) passwordBloc.submit()
                }
            }
            Column {
                visible: passwordBloc.succeeded
                width: parent.width
                spacing: 0
                Item { width: 1; height: 40 }
                ChangePasswordSuccessWidget { width: parent.width }
                Item { width: 1; height: 40 }
                AppButton {
                    objectName: "changePasswordDone"
                    width: parent.width
                    label: L10n.current.changePasswordDone
                    onActivated: page.closeWith(true)
                }
            }
        }
    }
}
