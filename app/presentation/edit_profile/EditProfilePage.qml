import QtQuick
import QtQuick.Controls
import Quillane

// The edit form as a pushed screen: closes with true after a save; Back closes it without a value.
// The argument: {userName, email, avatarInitial}.
AppPage {
    id: page
    readonly property var profile: argument || ({})
    readonly property alias bloc: editBloc
    // Its own families list for the roles, read at once.
    FamiliesListBloc {
        id: familiesBloc
        Component.onCompleted: load()
    }
    objectName: "editProfilePage"

    EditProfileBloc {
        id: editBloc
        Component.onCompleted: init(page.profile.userName || "", page.profile.email || "")
        onSaved: page.closeWith(true)
    }
    // The navigator may hand the argument in just after the page was built.
    onProfileChanged: editBloc.init(profile.userName || "", profile.email || "")

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.height + 8 + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            x: 22
            y: 8
            width: scroller.width - 44
            spacing: 0
            BorderedBackButton {
                objectName: "editProfileBack"
                hasAction: true
                onActivated: page.back()
            }
            Item { width: 1; height: 16 }
            AppText {
                rawText: L10n.current.editProfileBreadcrumb
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.gold
            }
            Item { width: 1; height: 8 }
            AppText {
                rawText: L10n.current.profileEditProfile
                textStyle: Theme.styles.h1
                color: Theme.colors.text
            }
            Item { width: 1; height: 32 }
            EditProfilePhotoAreaWidget {
                width: parent.width
                avatarInitial: page.profile.avatarInitial || ""
            }
            Item { width: 1; height: 32 }
            EditProfileFormWidget {
                width: parent.width
                bloc: editBloc
                initialName: page.profile.userName || ""
                initialEmail: page.profile.email || ""
            }
            Item { width: 1; height: roles.visible ? 32 : 0 }
            EditProfileRolesWidget {
                id: roles
                width: parent.width
                bloc: familiesBloc
            }
            Item { width: 1; height: 24 }
            EditProfilePasswordEntryWidget {
                width: parent.width
                onActivated: Navigation.open("/change-password")
            }
            Item { width: 1; height: 40 }
            AppButton {
                objectName: "editProfileSave"
                width: parent.width
                label: L10n.current.editProfileSave
                enabled: editBloc.canSave
                onActivated: editBloc.submit()
            }
        }
    }
}
