import QtQuick
import QtQuick.Controls
import Quillane

// The profile section laid out narrow: hero, Edit profile, dossier, partners and the account, in one
// scrolling column. It keeps its own profile holder; edit and partners open as pushed screens.
Item {
    id: page
    readonly property alias bloc: ownBloc
    readonly property alias account: accountSection
    objectName: "profilePage"

    ProfileBloc {
        id: ownBloc
        Component.onCompleted: load()
    }

    function openEdit() {
        Navigation.open("/edit-profile", { userName: ownBloc.profile.userName, email: ownBloc.profile.email, avatarInitial: ownBloc.profile.avatarInitial }, function(value) {
            if (value === true)
                ownBloc.load()
        })
    }

    LoadIndicateWidget {
        anchors.centerIn: parent
        size: 50
        visible: !ownBloc.loaded
    }
    Flickable {
        id: scroller
        visible: ownBloc.loaded
        anchors.fill: parent
        contentHeight: column.height + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            x: 22
            y: 8
            width: scroller.width - 44
            spacing: 22
            ProfileHeroWidget {
                width: parent.width
                profile: ownBloc.profile
            }
            GoldCtaButton {
                objectName: "profileEditButton"
                width: parent.width
                label: L10n.current.profileEditProfile
                leadingAsset: "assets/vectors/icons/edit.svg"
                onActivated: page.openEdit()
            }
            ProfileDossierWidget {
                width: parent.width
                profile: ownBloc.profile
            }
            ProfilePartnersRowWidget {
                width: parent.width
            }
            ProfileAccountSectionWidget {
                id: accountSection
                width: parent.width
                profile: ownBloc.profile
                ownedFamilies: -1
                onSignOutConfirmed: ownBloc.signOut()
                onDeleteConfirmed: ownBloc.deleteAccount()
            }
        }
    }
}
