import QtQuick
import Quillane

// "or" and one button per provider the server offers; nothing at all without providers.
// The mode ("login" or "register") goes to the server as it stands.
Column {
    id: root
    objectName: "authSocialSection"
    required property SocialAuthCubit cubit
    property string mode: "login"
    spacing: 0
    visible: cubit.providers.length > 0
    height: visible ? implicitHeight : 0

    Item { width: 1; height: 24 }
    AuthOrDivider {
        width: root.width
        text: L10n.current.authOrDivider
    }
    Item { width: 1; height: 24 }
    Column {
        width: root.width
        spacing: 12
        Repeater {
            model: root.cubit.providers
            AuthProviderButton {
                required property var modelData
                objectName: "socialButton_" + modelData.code
                width: root.width
                label: L10n.current.socialContinueWith(modelData.name)
                iconAsset: modelData.code === "google" ? "assets/vectors/icons/google.svg"
                                                       : "assets/vectors/icons/apple.svg"
                iconTint: modelData.code === "google" ? "transparent" : Theme.colors.text
                loading: root.cubit.busyProviderCode === modelData.code
                enabled: !root.cubit.busy
                onActivated: root.cubit.signInWith(L10n.current.socialGenericError, root.mode, modelData.code)
            }
        }
    }
}
