import QtQuick
import Quillane

// One family of the switcher: avatar, name, role and members (or the status), storage.
Rectangle {
    id: row
    property var family
    property bool selected: false
    signal tapped()

    objectName: "switcherFamilyRow_" + (family ? family.id : 0)
    implicitWidth: 260
    implicitHeight: body.implicitHeight + 20
    radius: Theme.radius.media
    color: selected ? Theme.colors.goldFade : "transparent"
    border.width: 1
    border.color: selected ? Theme.colors.gold : "transparent"

    function roleLabel(code) {
        if (code === "owner") return L10n.current.familyRoleOwner
        if (code === "admin") return L10n.current.familyRoleAdmin
        if (code === "member_view") return L10n.current.familyRoleViewOnlyLabel
        return L10n.current.familyRoleMember
    }
    function statusLabel(code) {
        if (code === "ownership_transfer_pending") return L10n.current.familyStatusTransfer
        if (code === "liquidating") return L10n.current.familyStatusLiquidating
        if (code === "purging" || code === "purged") return L10n.current.familyStatusPurging
        return L10n.current.familyStatusActive
    }

    Column {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        spacing: 8
        Row {
            spacing: 10
            width: parent.width
            Rectangle {
                id: avatar
                width: 32
                height: 32
                radius: 16
                color: Theme.colors.surface2
                border.width: 1
                border.color: Theme.colors.line
                AppText {
                    anchors.centerIn: parent
                    textStyle: Theme.styles.bodyMedium
                    rawText: row.family ? row.family.name.charAt(0).toUpperCase() : ""
                    color: Theme.colors.gold
                }
            }
            Column {
                width: parent.width - avatar.width - 10 - (check.visible ? 26 : 0)
                spacing: 3
                AppText {
                    width: parent.width
                    textStyle: Theme.styles.rowTitle
                    rawText: row.family ? row.family.name : ""
                    color: row.selected ? Theme.colors.gold : Theme.colors.text
                    maximumLineCount: 1
                }
                Row {
                    spacing: 6
                    Rectangle {
                        width: roleText.implicitWidth + 10
                        height: 16
                        radius: Theme.clampRadius(Theme.radius.pill, width, height)
                        color: Theme.colors.goldFade
                        AppText {
                            id: roleText
                            anchors.centerIn: parent
                            textStyle: Theme.styles.statLabel
                            upperCase: true
                            rawText: row.family ? row.roleLabel(row.family.roleCode) : ""
                            color: Theme.colors.goldDeep
                        }
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        textStyle: Theme.styles.rowSubtitle
                        upperCase: true
                        visible: row.family && row.family.isActive
                        rawText: row.family ? L10n.current.familySwitcherMemberCount(row.family.memberCount) : ""
                        color: Theme.colors.textDim
                    }
                    Rectangle {
                        visible: row.family && !row.family.isActive
                        width: statusText.implicitWidth + 10
                        height: 16
                        radius: Theme.clampRadius(Theme.radius.pill, width, height)
                        color: Theme.colors.dangerSoft
                        AppText {
                            id: statusText
                            anchors.centerIn: parent
                            textStyle: Theme.styles.statLabel
                            upperCase: true
                            rawText: row.family ? row.statusLabel(row.family.statusCode) : ""
                            color: Theme.colors.danger
                        }
                    }
                }
            }
        }
        FamilyStorageBar {
            width: parent.width
            usedBytes: row.family ? row.family.storage.usedBytes : 0
            quotaBytes: row.family ? row.family.storage.quotaBytes : 0
        }
    }
    VectorIcon {
        id: check
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: 18
        width: 16
        height: 16
        visible: row.selected
        source: "assets/vectors/icons/check.svg"
        color: Theme.colors.gold
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.tapped()
    }
}
