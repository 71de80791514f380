import QtQuick
import Quillane

// The user's role in each of their families: the title and the loader while the list is read,
// nothing for no family, else one row per family with its role badge. A failed reload keeps the rows.
Column {
    id: roles
    property FamiliesListBloc bloc: null
    readonly property bool busy: !bloc || bloc.state.isBusy
    objectName: "editProfileRoles"
    spacing: 12
    visible: busy || bloc.state.familyCount > 0

    AppText {
        rawText: L10n.current.editProfileRolesTitle
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textDim
    }
    Item {
        width: parent.width
        height: 50
        visible: roles.busy
        LoadIndicateWidget {
            objectName: "editProfileRolesLoading"
            anchors.centerIn: parent
            size: 50
        }
    }
    Repeater {
        model: roles.busy ? [] : roles.bloc.state.families
        Item {
            objectName: "editProfileRoleRow"
            width: roles.width
            height: Math.max(name.implicitHeight, badge.implicitHeight)
            AppText {
                id: name
                objectName: "editProfileRoleName"
                anchors.left: parent.left
                anchors.right: badge.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                rawText: modelData.name
                textStyle: Theme.styles.body
                color: Theme.colors.text
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            FamilyRoleBadgeWidget {
                id: badge
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                roleCode: modelData.roleCode
            }
        }
    }
}
