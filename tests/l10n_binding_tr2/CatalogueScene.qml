import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// A few screens' worth of catalogue texts in the current language, drawn with the design controls.
ApplicationWindow {
    id: win
    width: 1440
    height: 820
    visible: true
    color: Theme.colors.background
    readonly property var t: L10n.current

    ThemedBackground {
        anchors.fill: parent
        RowLayout {
            anchors.fill: parent
            anchors.margins: 32
            spacing: 40
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 360
                spacing: 14
                AppText { rawText: win.t.personalMediaServer; upperCase: true; textStyle: Theme.styles.eyebrow; color: Theme.colors.gold }
                AppText { rawText: win.t.welcomeBack; textStyle: Theme.styles.h1 }
                AppText { Layout.fillWidth: true; rawText: win.t.signinArchiveSubtitle; wrapMode: Text.WordWrap; textStyle: Theme.styles.body; color: Theme.colors.textDim }
                GlowingTextField { Layout.fillWidth: true; label: win.t.email; text: "anna@example.org" }
                GlowingTextField { Layout.fillWidth: true; label: win.t.password; password: true; text: "secret" }
                AppText { rawText: win.t.forgotPassword; textStyle: Theme.styles.body; color: Theme.colors.gold }
                AppButton { Layout.fillWidth: true; label: win.t.signIn }
                AuthProviderButton { Layout.fillWidth: true; label: win.t.socialContinueWith("Google") }
                GoldCtaButton { Layout.fillWidth: true; label: win.t.createAccount; buttonHeight: 48 }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 440
                Layout.maximumWidth: 440
                spacing: 14
                AppText { rawText: win.t.settingsEyebrow; upperCase: true; textStyle: Theme.styles.eyebrow; color: Theme.colors.gold }
                AppText { rawText: win.t.settings; textStyle: Theme.styles.h2 }
                AppText { rawText: win.t.settingsSectionNotifications; textStyle: Theme.styles.h3 }
                RowLayout {
                    spacing: 12
                    HgSwitch { value: true }
                    ColumnLayout {
                        spacing: 2
                        AppText { rawText: win.t.settingsPushNotifications; textStyle: Theme.styles.body }
                        AppText { rawText: win.t.settingsPushNotificationsSub; textStyle: Theme.styles.code; color: Theme.colors.textDim }
                    }
                }
                AppText { Layout.fillWidth: true; wrapMode: Text.WordWrap; rawText: win.t.settingsCacheSize + " · " + win.t.settingsCacheClearDetail("1,2 ГБ"); textStyle: Theme.styles.body; color: Theme.colors.textDim }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    AppChip { label: win.t.peoplePhotosCount(21); checked: true }
                    AppChip { label: win.t.familySwitcherMemberCount(3) }
                    AppChip { label: win.t.shareViewsCount(11) }
                    AppChip { label: win.t.cleanupJunkFilesCount(22) }
                    AppChip { label: win.t.memoryEditorFramesCount(5) }
                    AppChip { label: win.t.getDayOfWeekName("3") + ", " + win.t.getMonthName("5") }
                }
                AppText { rawText: win.t.syncUploadProgress(12, 30); textStyle: Theme.styles.code; color: Theme.colors.textDim }
                AppProgressBar { Layout.fillWidth: true; value: 0.4 }
                AppText { rawText: win.t.storageQuotaUsage("48", "100"); textStyle: Theme.styles.code; color: Theme.colors.textDim }
                SelectionActionColumns {
                    Layout.fillWidth: true
                    buttons: [
                        SelectionActionButton { iconAsset: "assets/vectors/icons/heart.svg"; label: win.t.mediaViewerFavoriteAddTooltip },
                        SelectionActionButton { iconAsset: "assets/vectors/icons/database.svg"; label: win.t.selectionArchiveAction },
                        SelectionActionButton { iconAsset: "assets/vectors/icons/close.svg"; label: win.t.commonDelete; danger: true }
                    ]
                }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 16
                AppCard {
                    Layout.fillWidth: true
                    Layout.preferredHeight: cardColumn.implicitHeight + 40
                    ColumnLayout {
                        id: cardColumn
                        anchors.fill: parent
                        anchors.margins: 20
                        spacing: 12
                        AppText { rawText: win.t.coachTrashEmptyTitle; upperCase: true; textStyle: Theme.styles.eyebrow; color: Theme.colors.danger }
                        AppText { Layout.fillWidth: true; rawText: win.t.trashEmptyConfirmTitle; textStyle: Theme.styles.h3 }
                        AppText { Layout.fillWidth: true; rawText: win.t.trashEmptyConfirmBody(128); wrapMode: Text.WordWrap; textStyle: Theme.styles.body; color: Theme.colors.textDim }
                        AppDialogInfoChip { Layout.fillWidth: true; text: win.t.trashAutoEmptyNotice(21) }
                        RowLayout {
                            spacing: 12
                            DesktopDialogSecondaryButton { label: win.t.commonCancel }
                            DesktopDialogPrimaryButton { label: win.t.trashEmptyAction }
                        }
                    }
                }
                AppText { Layout.fillWidth: true; rawText: win.t.ownershipAcceptBody("Ивановы"); wrapMode: Text.WordWrap; textStyle: Theme.styles.body }
                AppText { rawText: win.t.ownershipPendingDaysLeft(21); textStyle: Theme.styles.code; color: Theme.colors.gold }
                RowLayout {
                    spacing: 12
                    DesktopDialogSecondaryButton { label: win.t.profileDeleteKeepAccount }
                    DesktopDialogPrimaryButton { label: win.t.profileDeleteConfirmCta }
                }
                AppText { rawText: win.t.profileDeleteConfirmHint(win.t.profileDeleteConfirmWord); textStyle: Theme.styles.body; color: Theme.colors.textDim }
            }
        }
    }
}
