import QtQuick
import QtQuick.Controls
import Quillane

// Editing the name and e-mail in place of the profile: a card of at most 560 in corner brackets with
// the photo, the form, the family roles, the password entry and Cancel / Save.
Item {
    id: view
    // ProfileBloc.profile of the loaded profile.
    property var profile: ({})
    // The profile section's families list, for the roles.
    property FamiliesListBloc families: null
    readonly property alias bloc: editBloc
    signal back()
    signal changePasswordRequested()
    objectName: "editProfileDesktopView"

    EditProfileBloc {
        id: editBloc
        Component.onCompleted: init(view.profile.userName || "", view.profile.email || "")
        onSaved: view.back()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.height + 24 + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar {}
        Column {
            id: column
            x: 32
            y: 24
            width: scroller.width - 64
            spacing: 16
            BorderedBackButton {
                objectName: "editProfileBack"
                size: 36
                iconSize: 18
                hasAction: true
                onActivated: view.back()
            }
            AppText {
                rawText: L10n.current.profileEditProfile
                textStyle: Theme.styles.h1
                color: Theme.colors.text
            }
            Item { width: 1; height: 8 }
            PortraitCornerBracketsWidget {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(560, parent.width - 12)
                height: card.height
                Rectangle {
                    id: card
                    width: parent.width
                    height: cardColumn.height + 56
                    radius: Theme.radius.media
                    color: Theme.colors.surface
                    border.width: 1
                    border.color: Theme.colors.line
                    Column {
                        id: cardColumn
                        x: 28
                        y: 28
                        width: parent.width - 56
                        spacing: 24
                        EditProfilePhotoAreaWidget {
                            width: parent.width
                            avatarInitial: view.profile.avatarInitial || ""
                        }
                        AppDivider { width: parent.width }
                        EditProfileFormWidget {
                            width: parent.width
                            bloc: editBloc
                            initialName: view.profile.userName || ""
                            initialEmail: view.profile.email || ""
                        }
                        EditProfileRolesWidget {
                            width: parent.width
                            bloc: view.families
                        }
                        EditProfilePasswordEntryWidget {
                            width: parent.width
                            onActivated: view.changePasswordRequested()
                        }
                        Row {
                            width: parent.width
                            spacing: 12
                            DesktopDialogSecondaryButton {
                                objectName: "editProfileCancel"
                                width: (parent.width - 12) / 3
                                height: 48
                                label: L10n.current.createFamilyCancel
                                onActivated: view.back()
                            }
                            AppButton {
                                objectName: "editProfileSave"
                                width: (parent.width - 12) * 2 / 3
                                label: L10n.current.editProfileSave
                                enabled: editBloc.canSave
                                onActivated: if (!editBloc.submitting) editBloc.submit()
                            }
                        }
                    }
                }
            }
        }
    }
}
