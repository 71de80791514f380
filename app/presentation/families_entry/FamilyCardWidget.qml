import QtQuick
import QtQuick.Layouts
import Quillane

// One family of the lists: avatar, name, role and status badges, members · age and the compact
// storage bar. The whole card is one tap target.
Rectangle {
    id: card
    property var family
    signal tapped()

    function ageText(createdAt) {
        const ago = FamilyFormat.timeAgo(createdAt)
        if (ago.unit === "minutes")
            return L10n.current.familiesTimeAgoMinutes(ago.count)
        if (ago.unit === "hours")
            return L10n.current.familiesTimeAgoHours(ago.count)
        if (ago.unit === "days")
            return L10n.current.familiesTimeAgoDays(ago.count)
        return L10n.current.familiesTimeAgoJustNow
    }

    objectName: "familyCard_" + (family ? family.id : 0)
    implicitWidth: 360
    implicitHeight: body.implicitHeight + 32
    radius: Theme.radius.media
    color: hover.hovered ? Theme.colors.surface2 : Theme.colors.surface
    border.width: 1
    border.color: hover.hovered ? Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.45)
                                : Theme.colors.line

    ColumnLayout {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            FamilyAvatarWidget {
                Layout.alignment: Qt.AlignTop
                name: card.family ? card.family.name : ""
                size: "medium"
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                AppText {
                    objectName: "familyCardName"
                    Layout.fillWidth: true
                    textStyle: Theme.styleWith(Theme.styles.h3, { family: Theme.displayFont, weight: 500, size: 18 })
                    rawText: card.family ? card.family.name : ""
                    color: Theme.colors.text
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 6
                    FamilyRoleBadgeWidget { roleCode: card.family ? card.family.roleCode : "member_view" }
                    FamilyStatusBadgeWidget { statusCode: card.family ? card.family.statusCode : "active" }
                }
            }
        }
        AppText {
            objectName: "familyCardMeta"
            Layout.fillWidth: true
            textStyle: Theme.styles.code
            rawText: card.family ? L10n.current.familiesListMembers(card.family.memberCount, card.family.maxMembers)
                                   + " · " + card.ageText(card.family.createdAt) : ""
            color: Theme.colors.textDim
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        StorageQuotaWidget {
            Layout.fillWidth: true
            compact: true
            usedBytes: card.family ? card.family.storage.usedBytes : 0
            quotaBytes: card.family ? card.family.storage.quotaBytes : 0
        }
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: card.tapped() }
}
