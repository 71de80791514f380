import QtQuick
import QtQuick.Layouts
import Quillane

// The family's bar: back, the avatar, the name with its role, status and premium badges, and Invite
// for who may; its bottom border turns to the danger colour while the family is being deleted.
Item {
    id: bar
    property var family
    property bool canInvite: false
    property bool liquidating: false
    signal backTapped()
    signal inviteTapped()
    objectName: "familyDetailTopbar"
    implicitHeight: 72

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        spacing: 14
        BorderedBackButton {
            objectName: "familyDetailBack"
            size: 32
            iconSize: 16
            hasAction: true
            onActivated: bar.backTapped()
        }
        FamilyAvatarWidget { name: bar.family ? bar.family.name : ""; size: "medium" }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            AppText {
                objectName: "familyDetailName"
                Layout.fillWidth: true
                rawText: bar.family ? bar.family.name : ""
                textStyle: Theme.styles.h2
                maximumLineCount: 1
            }
            Row {
                spacing: 6
                FamilyRoleBadgeWidget { roleCode: bar.family ? bar.family.roleCode : "member_view" }
                FamilyStatusBadgeWidget { statusCode: bar.family ? bar.family.statusCode : "active" }
                PremiumBadgeWidget { visible: !!bar.family && bar.family.premium }
            }
        }
        FamilyOutlineButtonWidget {
            objectName: "familyDetailInvite"
            visible: bar.canInvite
            gold: true
            label: L10n.current.familyDetailInvite
            iconAsset: "assets/vectors/icons/plus.svg"
            onActivated: bar.inviteTapped()
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: bar.liquidating ? Qt.rgba(Theme.colors.danger.r, Theme.colors.danger.g, Theme.colors.danger.b, 0.35)
                               : Theme.colors.line
    }
}
