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

    // The user's families for the profile and the edit view's roles: made when the profile first
    // shows and loaded at once; it outlives the layout, which is rebuilt on every profile load.
    property FamiliesListBloc families: null
    function ensureFamilies() {
        if (families)
            return
        families = familiesMaker.createObject(view)
        families.load()
    }
    Component {
        id: familiesMaker
        FamiliesListBloc {}
    }
    Connections {
        target: view.families
        function onStateChanged() {
            if (view.families.state.isFailure)
                FamilyNotices.show(view.families.state.errorMessage)
        }
    }

    ProfileSectionNavigation {
        id: nav
        onReloadRequested: {
            if (view.families)
                view.families.load()
            if (view.bloc)
                view.bloc.load()
        }
    }

    Component {
        id: profileLayout
        ProfileDesktopLayout {
            bloc: view.bloc
            profile: view.profile
            families: view.families
            Component.onCompleted: view.ensureFamilies()
            onEditRequested: nav.edit()
            onCreateRequested: nav.create()
            onJoinRequested: nav.join()
            onFamilyOpened: function(familyId) { nav.openFamily(familyId) }
        }
    }
    Component {
        id: editView
        EditProfileDesktopView {
            profile: view.profile
            families: view.families
            Component.onCompleted: view.ensureFamilies()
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
        FamilyDetailDesktopView {
            familyId: nav.openedFamilyId
            onBackRequested: nav.backToProfile()
        }
    }
    Component {
        id: joinView
        FamilyInviteDesktopView {
            onBackRequested: nav.backToProfile()
            onJoined: function(familyId) { nav.openById(familyId) }
        }
    }
    Component {
        id: createView
        CreateFamilyDesktopView {
            onBackRequested: nav.backToProfile()
            onCreated: function(family) { nav.openById(family.id) }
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
