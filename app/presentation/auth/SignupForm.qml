import QtQuick
import Quillane

// Display name, e-mail, password and confirmation, each checked as it changes. On the desktop the
// button always sends the form, for the server to judge; on the phone layout it waits for a
// complete, valid form.
Column {
    id: root
    required property SignupBloc bloc
    property bool desktop: false
    spacing: 0
    visible: bloc.ready

    GlowingTextField {
        objectName: "signupDisplayName"
        // A layout change rebuilds the form: it starts from the typed values.
        Component.onCompleted: text = root.bloc.displayName
        width: root.width
        label: L10n.current.displayName
        errorText: root.bloc.displayNameError
        onEdited: (text) => root.bloc.changeDisplayName(text)
    }
    Item { width: 1; height: 16 }
    GlowingTextField {
        objectName: "signupEmail"
        Component.onCompleted: text = root.bloc.email
        width: root.width
        label: L10n.current.email
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        errorText: root.bloc.emailError
        onEdited: (text) => root.bloc.changeEmail(text)
    }
    Item { width: 1; height: 16 }
    GlowingTextField {
        objectName: "signupPassword"
        Component.onCompleted: text = root.bloc.password
        width: root.width
        label: L10n.current.password
        password: true
        errorText: root.bloc.passwordError
        onEdited: (text) => root.bloc.changePassword(text)
    }
    Item { width: 1; height: 16 }
    GlowingTextField {
        objectName: "signupConfirmPassword"
        Component.onCompleted: text = root.bloc.confirmPassword
        width: root.width
        label: L10n.current.confirmPassword
        password: true
        errorText: root.bloc.confirmPasswordError
        onEdited: (text) => root.bloc.changeConfirmPassword(text)
    }
    Item { width: 1; height: 24 }
    AppButton {
        objectName: "signupButton"
        width: root.width
        label: L10n.current.createAccount
        enabled: root.desktop || root.bloc.isFormValid
        onActivated: root.bloc.submit()
    }
    Item { width: 1; height: 14 }
    AppText {
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        rawText: L10n.current.termsAndPrivacy
        textStyle: Theme.styles.caption
        color: Theme.colors.textDim
        wrapMode: Text.Wrap
    }
}
