import QtQuick
import Quillane

// The new password and its confirmation, obscured with the show/hide toggle; errors show only after
// the first submit. Enter submits nothing. `hint` sits under the first field (the desktop card).
Column {
    id: fields
    required property ChangePasswordBloc bloc
    property string hint
    spacing: 16

    GlowingTextField {
        id: newField
        objectName: "newPasswordField"
        width: parent.width
        password: true
        label: L10n.current.changePasswordNewLabel
        errorText: fields.bloc.newPasswordErrorKey !== "" ? L10n.current[fields.bloc.newPasswordErrorKey] : ""
        onEdited: function(text) { fields.bloc.changeNewPassword(text) }
        KeyNavigation.tab: confirmField.field
    }
    AppText {
        visible: fields.hint !== ""
        rawText: fields.hint
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textFaint
    }
    GlowingTextField {
        id: confirmField
        objectName: "confirmPasswordField"
        width: parent.width
        password: true
        label: L10n.current.changePasswordConfirmLabel
        errorText: fields.bloc.confirmPasswordErrorKey !== "" ? L10n.current[fields.bloc.confirmPasswordErrorKey] : ""
        onEdited: function(text) { fields.bloc.changeConfirmPassword(text) }
    }
}
