import QtQuick
import Quillane

// "or" and one button per provider; the mode is "login" or "register".
Column {
    id: root
    property string mode: "login"
    spacing: 12

    SocialSignInFacade { id: facade }

    Item { width: 1; height: 4 }
    AuthOrDivider {
        width: root.width
        text: L10n.current.authOrDivider
    }
    Item { width: 1; height: 4 }
    Repeater {
        model: [ { code: "google", name: "Google" }, { code: "apple", name: "Apple" } ]
        AuthProviderButton {
            required property var modelData
            objectName: "socialButton_" + modelData.code
            width: root.width
            label: L10n.current.socialContinueWith(modelData.name)
            onActivated: facade.signIn(modelData.code, root.mode)
        }
    }
}
