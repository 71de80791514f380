import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// "/social-password": a new social account chooses its password, then home opens.
Page {
    id: page
    property string routeName: ""
    // A SocialPasswordArgs; the route opens this page only with one.
    property var argument: null
    readonly property string providerName: argument ? argument.providerName : ""
    objectName: "socialPasswordPage"
    background: Rectangle { color: Theme.colors.background }

    SocialPasswordBloc {
        id: bloc
        objectName: "socialPasswordBloc"
        ticket: page.argument ? page.argument.ticket : ""
    }

    BasicAppBar {
        id: appBar
        objectName: "socialPasswordAppBar"
        width: parent.width
        stack: page.StackView.view
    }

    Flickable {
        id: scroller
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: Math.max(column.height + 64, scroller.height)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: AppScrollBar { }

        Column {
            id: column
            width: Math.min(scroller.width - 40, 420)
            x: (scroller.width - width) / 2
            y: Math.max(32, (scroller.height - height) / 2)
            spacing: 0

            VectorIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 64
                source: Theme.dark ? "assets/vectors/brand/aperture_dark.svg" : "assets/vectors/brand/aperture_light.svg"
            }
            Item { width: 1; height: 20 }
            AppText {
                objectName: "socialPasswordTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                rawText: L10n.current.socialSetPasswordTitle
                textStyle: Theme.styles.h1
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 10 }
            AppText {
                objectName: "socialPasswordSubtitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                rawText: page.providerName !== "" ? L10n.current.socialSetPasswordSubtitleWith(page.providerName)
                                                  : L10n.current.socialSetPasswordSubtitle
                textStyle: Theme.styles.body
                color: Theme.colors.textDim
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 40 }
            GlowingTextField {
                objectName: "socialPassword"
                width: parent.width
                label: L10n.current.password
                password: true
                errorText: bloc.passwordError
                onEdited: (text) => bloc.changePassword(text)
            }
            Item { width: 1; height: 16 }
            GlowingTextField {
                id: confirmField
                objectName: "socialConfirmPassword"
                width: parent.width
                label: L10n.current.confirmPassword
                password: true
                errorText: bloc.confirmPasswordError
                onEdited: (text) => bloc.changeConfirmPassword(text)
            }
            Item { width: 1; height: 40 }
            AppButton {
                objectName: "socialPasswordSubmit"
                width: parent.width
                label: L10n.current.socialSetPasswordCta
                enabled: bloc.isFormValid
                // The bloc ignores a press while the registration is being completed.
                onActivated: bloc.submit()
            }
        }
    }

    LoadIndicateWidget {
        objectName: "socialPasswordLoader"
        anchors.centerIn: parent
        size: 50
        visible: bloc.isLoading
    }
}
