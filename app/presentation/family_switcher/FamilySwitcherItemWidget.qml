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
            FamilyAvatarWidget {
                id: avatar
                name: row.family ? row.family.name : ""
                size: "small"
            }
            Column {
                width: parent.width - avatar.width - 10 - (check.visible ? 26 : 0)
                spacing: 4
                AppText {
                    width: parent.width
                    textStyle: Theme.styles.rowTitle
                    rawText: row.family ? row.family.name : ""
                    color: row.selected ? Theme.colors.gold : Theme.colors.text
                    maximumLineCount: 1
                }
                Flow {
                    width: parent.width
                    spacing: 6
                    FamilyRoleBadgeWidget { roleCode: row.family ? row.family.roleCode : "member_view" }
                    FamilyStatusBadgeWidget {
                        visible: row.family && !row.family.isActive && row.family.statusCode !== "purged"
                        statusCode: row.family ? row.family.statusCode : "active"
                    }
                    AppText {
                        height: 16
                        verticalAlignment: Text.AlignVCenter
                        textStyle: Theme.styles.rowSubtitle
                        upperCase: true
                        visible: row.family && row.family.isActive
                        rawText: row.family ? L10n.current.familySwitcherMemberCount(row.family.memberCount) : ""
                        color: Theme.colors.textDim
                    }
                }
            }
        }
        StorageQuotaWidget {
            width: parent.width
            compact: true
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
