import QtQuick
import QtQuick.Controls
import Quillane

// The profile section on the desktop: the profile in two columns (stacked below 900 px), and in its
// place the edit form, the password change and the families' sub-views, each with its back action.
Item {
    id: view
    required property ProfileBloc bloc
    readonly property alias navigation: nav
    readonly property var profile: bloc ? bloc.profile : ({})
    readonly property Item current: content.item
    objectName: "profileDesktopView"

    ProfileSectionNavigation {
        id: nav
        onReloadRequested: {
            // The families list reloads here too once it lands.
            if (view.bloc)
                view.bloc.load()
        }
    }

    Component {
        id: profileLayout
        ProfileDesktopLayout {
            bloc: view.bloc
            profile: view.profile
            onEditRequested: nav.edit()
            onCreateRequested: nav.create()
            onJoinRequested: nav.join()
        }
    }
    Component {
        id: editView
        EditProfileDesktopView {
            profile: view.profile
            onBack: nav.backToProfile()
            onChangePasswordRequested: nav.changePassword()
        }
    }
    Component {
        id: passwordView
        ChangePasswordDesktopView {
            onBack: nav.backToEdit()
        }
    }
    Component {
        id: familyView
        ProfilePendingView {
            title: L10n.current.familiesListTitle
            onBack: nav.backToProfile()
        }
    }
    Component {
        id: joinView
        ProfilePendingView {
            title: L10n.current.profileFamiliesJoin
            onBack: nav.backToProfile()
        }
    }
    Component {
        id: createView
        ProfilePendingView {
            title: L10n.current.familiesListNewFamily
            onBack: nav.backToProfile()
        }
    }

    LoadIndicateWidget {
        objectName: "profileLoading"
        anchors.centerIn: parent
        size: 50
        visible: nav.view === ProfileSectionNavigation.Profile && !(view.bloc && view.bloc.loaded)
    }
    Loader {
        id: content
        anchors.fill: parent
        active: nav.view !== ProfileSectionNavigation.Profile || (view.bloc && view.bloc.loaded)
        sourceComponent: {
            switch (nav.view) {
            case ProfileSectionNavigation.FamilyDetail: return familyView
            case ProfileSectionNavigation.Join: return joinView
            case ProfileSectionNavigation.Create: return createView
            case ProfileSectionNavigation.ChangePassword: return passwordView
            case ProfileSectionNavigation.Edit: return editView
            }
            return profileLayout
        }
    }
}
