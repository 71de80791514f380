import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// "or" and one button per provider the server offers; nothing at all without providers.
// The mode ("login" or "register") goes to the server as it stands. While a sign-in waits (the
// browser may have been closed), its own button and the Cancel under the buttons give it up.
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
                readonly property bool waiting: root.cubit.busyProviderCode === modelData.code
                loading: waiting
                enabled: !root.cubit.busy || waiting
                onActivated: waiting ? root.cubit.cancel()
                                     : root.cubit.signInWith(L10n.current.socialGenericError, root.mode, modelData.code)
            }
        }
        AbstractButton {
            objectName: "socialCancel"
            visible: root.cubit.busy
            anchors.horizontalCenter: parent.horizontalCenter
            implicitHeight: 32
            implicitWidth: cancelLabel.implicitWidth + 24
            focusPolicy: Qt.TabFocus
            onClicked: root.cubit.cancel()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            background: null
            contentItem: AppText {
                id: cancelLabel
                rawText: L10n.current.commonCancel
                textStyle: Theme.styles.body
                color: Theme.colors.gold
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
