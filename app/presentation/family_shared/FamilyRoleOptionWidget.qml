import QtQuick
import QtQuick.Layouts
import Quillane

// One row of a role picker: the role's icon, its name and what it may do, and a round selection
// marker. Holds no selection of its own: the caller passes `selected`.
Rectangle {
    id: option
    property string roleCode
    property string title
    readonly property string subtitle: roleCode === "admin" ? L10n.current.familyMemberActionsRoleAdminDesc
                                     : roleCode === "member_full" ? L10n.current.familyMemberActionsRoleMemberDesc
                                     : roleCode === "member_view" ? L10n.current.familyMemberActionsRoleViewerDesc
                                     : ""
    readonly property string icon: roleCode === "owner" ? "assets/vectors/icons/ic_crown.svg"
                                 : roleCode === "admin" ? "assets/vectors/icons/ic_shield.svg"
                                 : "assets/vectors/icons/user.svg"
    property bool selected: false
    signal tapped()

    implicitWidth: 320
    implicitHeight: Math.max(48, content.implicitHeight + 24)
    radius: Theme.radius.control
    color: selected ? Theme.colors.goldFade : Theme.colors.surface
    border.width: 1
    border.color: selected ? Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.45)
                           : Theme.colors.line

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 12
        VectorIcon {
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            source: option.icon
            color: option.selected ? Theme.colors.gold : Theme.colors.textDim
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            AppText {
                Layout.fillWidth: true
                textStyle: Theme.styles.rowTitle
                rawText: option.title
                color: option.selected ? Theme.colors.gold : Theme.colors.text
            }
            AppText {
                Layout.fillWidth: true
                visible: option.subtitle !== ""
                textStyle: Theme.styleWith(Theme.styles.rowSubtitle, { size: 11 })
                rawText: option.subtitle
                color: Theme.colors.textDim
            }
        }
        Rectangle {
            objectName: "roleOptionMarker"
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            radius: 10
            color: option.selected ? Theme.colors.gold : "transparent"
            border.width: 1
            border.color: option.selected ? Theme.colors.gold : Theme.colors.line
            VectorIcon {
                visible: option.selected
                anchors.centerIn: parent
                width: 11
                height: 11
                source: "assets/vectors/icons/check.svg"
                color: Theme.colors.ctaText
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: option.tapped()
    }
}
