import QtQuick
import QtQuick.Layouts
import Quillane

// The family's storage: the heading (with "Buy storage" for who manages the family), the quota bar
// and, on the desktop, one usage row per member against the largest user.
ColumnLayout {
    id: storage
    property var family
    property var rows: []
    property bool canBuy: false
    property bool desktop: true
    signal buyTapped()
    objectName: "familyDetailStorage"
    spacing: 12

    FamilyDetailSectionHeaderWidget {
        Layout.fillWidth: true
        desktop: storage.desktop
        title: L10n.current.familyDetailStorageTitle
        actionLabel: storage.canBuy ? L10n.current.familyDetailStorageBuy : ""
        actionName: "familyDetailBuyStorage"
        onActionTapped: storage.buyTapped()
    }
    StorageQuotaWidget {
        Layout.fillWidth: true
        compact: false
        usedBytes: storage.family ? storage.family.storage.usedBytes : 0
        quotaBytes: storage.family ? storage.family.storage.quotaBytes : 0
        showPremium: !storage.desktop && storage.family && storage.family.premium
    }
    Repeater {
        model: storage.desktop ? storage.rows : []
        RowLayout {
            required property var modelData
            objectName: "familyDetailUsageRow"
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                width: 24
                height: 24
                radius: Theme.clampRadius(Theme.radius.control, width, height)
                color: Theme.colors.surface2
                AppText { anchors.centerIn: parent; rawText: modelData.initial; textStyle: Theme.styles.rowTitle }
            }
            AppText {
                Layout.preferredWidth: 160
                rawText: modelData.member.username + (modelData.member.isMe ? " · " + L10n.current.familyMemberYou : "")
                textStyle: Theme.styles.rowTitle
            }
            Rectangle {
                objectName: "familyDetailUsageBar"
                property real fraction: modelData.usage
                Layout.fillWidth: true
                height: 3
                color: Theme.dark ? "#1FFFFFFF" : "#14000000"
                Rectangle { width: parent.width * parent.fraction; height: parent.height; color: Theme.colors.gold }
            }
            AppText {
                Layout.preferredWidth: 56
                horizontalAlignment: Text.AlignRight
                rawText: modelData.usedGb + " " + L10n.current.profileGigabytes
                textStyle: Theme.styles.trailing
                color: Theme.colors.textDim
            }
        }
    }
}
