import QtQuick
import Quillane

// E-mail, password, the inert "Forgot Password?" link and the sign-in button.
Column {
    id: root
    required property SigninBloc bloc
    spacing: 0
    visible: bloc.ready

    GlowingTextField {
        objectName: "signinEmail"
        // A layout change rebuilds the form: it starts from the typed values.
        Component.onCompleted: text = root.bloc.email
        width: root.width
        label: L10n.current.email
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        onEdited: (text) => root.bloc.changeEmail(text)
    }
    Item { width: 1; height: 16 }
    GlowingTextField {
        objectName: "signinPassword"
        Component.onCompleted: text = root.bloc.password
        width: root.width
        label: L10n.current.password
        password: true
        onEdited: (text) => root.bloc.changePassword(text)
    }
    Item { width: 1; height: 12 }
    Item {
        width: root.width
        height: forgot.implicitHeight
        AppText {
            id: forgot
            objectName: "forgotPassword"
            anchors.right: parent.right
            rawText: L10n.current.forgotPassword
            textStyle: Theme.styles.bodySm
            color: Theme.colors.gold
            // There is no password reset: the link does nothing.
            TapHandler {}
        }
    }
    Item { width: 1; height: 24 }
    AppButton {
        objectName: "signinButton"
        width: root.width
        label: L10n.current.signIn
        onActivated: root.bloc.submit()
    }
}
