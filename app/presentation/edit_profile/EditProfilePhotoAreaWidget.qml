import QtQuick
import Quillane

// The profile photo: the avatar initial on the primary gradient with a camera badge, the accepted
// kinds and two buttons that do nothing yet (the server has no photo of the profile).
Row {
    id: photo
    property string avatarInitial
    spacing: 20
    objectName: "editProfilePhoto"

    Item {
        width: 80
        height: 80
        GradientBox {
            anchors.fill: parent
            radius: Theme.radius.media
            shadow: ({ color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.35), dx: 0, dy: 6, blur: 18 })
        }
        AppText {
            anchors.centerIn: parent
            rawText: photo.avatarInitial
            textStyle: Theme.styleWith(Theme.styles.h1, { size: 32, lineHeight: 0 })
            color: Theme.colors.ctaText
        }
        Rectangle {
            width: 26
            height: 26
            radius: 13
            x: parent.width - 18
            y: parent.height - 18
            color: Theme.colors.surface
            border.width: 1
            border.color: Theme.colors.gold
            VectorIcon {
                anchors.centerIn: parent
                width: 13
                height: 13
                source: "assets/vectors/icons/camera.svg"
                color: Theme.colors.gold
            }
        }
    }
    Column {
        width: parent.width - 100
        spacing: 8
        AppText {
            rawText: L10n.current.editProfilePhotoTitle
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.textDim
        }
        AppText {
            width: parent.width
            rawText: L10n.current.editProfilePhotoHint
            textStyle: Theme.styles.bodySm
            color: Theme.colors.textFaint
            wrapMode: Text.Wrap
        }
        Row {
            spacing: 8
            ProfileOutlinedButton {
                objectName: "photoUpload"
                label: L10n.current.editProfilePhotoUpload
                iconAsset: "assets/vectors/icons/image.svg"
            }
            ProfileOutlinedButton {
                objectName: "photoRemove"
                label: L10n.current.editProfilePhotoRemove
                iconAsset: "assets/vectors/icons/trash.svg"
                tint: Theme.colors.textDim
            }
        }
    }
}
