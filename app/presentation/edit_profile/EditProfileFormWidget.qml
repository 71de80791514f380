import QtQuick
import Quillane

// The name and e-mail fields, filled once from the profile; each change goes to the form's holder,
// and its errors show under their fields. Enter saves nothing.
Column {
    id: form
    required property EditProfileBloc bloc
    property string initialName
    property string initialEmail
    spacing: 20
    // A pushed page may receive its argument just after it was built.
    onInitialNameChanged: nameField.text = initialName
    onInitialEmailChanged: emailField.text = initialEmail

    GlowingTextField {
        id: nameField
        objectName: "editProfileName"
        width: parent.width
        label: L10n.current.editProfileNameLabel
        errorText: form.bloc.nameErrorKey !== "" ? L10n.current[form.bloc.nameErrorKey] : ""
        onEdited: function(text) { form.bloc.changeName(text) }
        KeyNavigation.tab: emailField.field
        Component.onCompleted: text = form.initialName
    }
    GlowingTextField {
        id: emailField
        objectName: "editProfileEmail"
        width: parent.width
        label: L10n.current.email
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        errorText: form.bloc.emailErrorKey !== "" ? L10n.current[form.bloc.emailErrorKey] : ""
        onEdited: function(text) { form.bloc.changeEmail(text) }
        Component.onCompleted: text = form.initialEmail
    }
}
