import QtQuick
import QtQuick.Layouts
import Quillane

// Title, folder statistics, view toggle, the select or cancel pill and the help tour over the
// backup status the statistics tell.
Item {
    id: header
    property LocalGalleryDesktopController controller
    implicitHeight: 84

    ColumnLayout {
        objectName: "localHeaderTitleBlock"
        CoachMark.key: CoachMarkKeys.localDesktopBackupKey
        anchors.left: parent.left
        anchors.leftMargin: 28
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        RowLayout {
            spacing: 12
            AppText {
                textStyle: Theme.styles.h2
                rawText: L10n.current.localFilesTitle
            }
            Rectangle {
                visible: header.controller.selectionMode && header.controller.selectedCount > 0
                objectName: "localSelectedBadge"
                radius: Theme.radius.pill
                color: "transparent"
                border.color: Theme.colors.gold
                implicitWidth: badge.implicitWidth + 16
                implicitHeight: 22
                AppText {
                    id: badge
                    anchors.centerIn: parent
                    textStyle: Theme.styles.mini
                    color: Theme.colors.gold
                    rawText: L10n.current.localSelectedCount(header.controller.selectedCount).toUpperCase()
                }
            }
        }
        AppText {
            objectName: "localStatisticsLine"
            visible: header.controller.mediaLoaded
            textStyle: Theme.styles.caption
            color: Theme.colors.gold
            rawText: header.controller.statisticsLine
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 28
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        LocalGalleryDesktopViewToggleWidget {
            visible: header.controller.mediaLoaded
            anchors.verticalCenter: parent.verticalCenter
            controller: header.controller
        }
        LocalGalleryPillButton {
            visible: header.controller.mediaLoaded
            anchors.verticalCenter: parent.verticalCenter
            objectName: header.controller.selectionMode ? "localCancelPill" : "localSelectPill"
            label: header.controller.selectionMode ? L10n.current.commonCancel : L10n.current.localSelect
            accent: !header.controller.selectionMode
            onActivated: header.controller.selectionMode ? header.controller.exitSelection()
                                                         : header.controller.enterSelection()
        }
        CoachMarkHelpButtonWidget {
            objectName: "localGalleryHelpButton"
            anchors.verticalCenter: parent.verticalCenter
            size: 34
            targets: function() {
                return [{ key: CoachMarkKeys.localDesktopBackupKey, title: L10n.current.coachUploadBackupTitle,
                          body: L10n.current.coachUploadBackupDesc }]
            }
        }
    }
}
