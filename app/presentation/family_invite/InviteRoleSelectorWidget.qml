import QtQuick
import QtQuick.Layouts
import Quillane

// One role option per role, in the given order; the one with the selected code is marked. A tap
// reports the role's code.
ColumnLayout {
    id: selector
    property var roles: []
    property string selectedCode
    signal roleChosen(string code)

    spacing: 8

    Repeater {
        model: selector.roles
        FamilyRoleOptionWidget {
            objectName: "inviteRole_" + modelData.code
            Layout.fillWidth: true
            roleCode: modelData.code
            title: modelData.name
            selected: modelData.code === selector.selectedCode
            onTapped: selector.roleChosen(modelData.code)
        }
    }
}
