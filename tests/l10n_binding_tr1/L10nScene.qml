import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// A few real screens' texts from the catalogue of the current language (screenshots).
ApplicationWindow {
    id: win
    width: 1440
    height: 820
    visible: true
    color: Theme.colors.background
    readonly property var t: L10n.current

    ThemedBackground {
        anchors.fill: parent
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            BasicAppBar {
                Layout.fillWidth: true
                title: Component { AppBrandWordmarkWidget {} }
                trailing: Component { AppText { rawText: win.t.settings; upperCase: true; textStyle: Theme.styles.eyebrow; color: Theme.colors.textDim } }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.margins: 24
                spacing: 40
                ColumnLayout {
                    objectName: "signInColumn"
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 380
                    spacing: 14
                    AppText { rawText: win.t.enterYourArchive; upperCase: true; textStyle: Theme.styles.eyebrow; color: Theme.colors.gold }
                    AppText { rawText: win.t.welcomeBack; textStyle: Theme.styles.h1 }
                    AppText { Layout.fillWidth: true; rawText: win.t.signinArchiveSubtitle; wrapMode: Text.WordWrap; textStyle: Theme.styles.body; color: Theme.colors.textDim }
                    GlowingTextField { Layout.fillWidth: true; label: win.t.email; text: "ana@example.org" }
                    GlowingTextField { Layout.fillWidth: true; label: win.t.password; password: true; text: "secret"; errorText: win.t.changePasswordErrorTooShort }
                    AppText { rawText: win.t.forgotPassword; textStyle: Theme.styles.body; color: Theme.colors.gold }
                    AppButton { Layout.fillWidth: true; label: win.t.signIn }
                    AuthOrDivider { Layout.fillWidth: true; text: win.t.authOrDivider }
                    AuthProviderButton { Layout.fillWidth: true; label: win.t.socialContinueWith("Google") }
                    AppText { rawText: win.t.newHere + "  " + win.t.createAccount; textStyle: Theme.styles.body; color: Theme.colors.textDim }
                }
                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 380
                    spacing: 16
                    AppText { rawText: win.t.settingsSectionAppearance; upperCase: true; textStyle: Theme.styles.eyebrow; color: Theme.colors.textDim }
                    RowLayout {
                        spacing: 12
                        AppChip { label: win.t.themeOptionLight; checked: true }
                        AppChip { label: win.t.themeOptionDark }
                        AppChip { label: win.t.settingsThemeAuto }
                    }
                    AppText { Layout.fillWidth: true; rawText: win.t.themeSettingsFooter; wrapMode: Text.WordWrap; textStyle: Theme.styles.body; color: Theme.colors.textDim }
                    RowLayout {
                        spacing: 12
                        HgSwitch { value: true }
                        AppText { rawText: win.t.settingsPushNotifications; textStyle: Theme.styles.body }
                    }
                    AppText { rawText: win.t.familySwitcherMemberCount(3) + " · " + win.t.familySwitcherFamilySubtitle(100); textStyle: Theme.styles.body; color: Theme.colors.textDim }
                    AppText { rawText: win.t.uploadProjectedUsage("42", "100", 42); textStyle: Theme.styles.body; color: Theme.colors.textDim }
                    AppProgressBar { Layout.fillWidth: true; value: 0.42 }
                    SelectionActionColumns {
                        Layout.fillWidth: true
                        buttons: [
                            SelectionActionButton { iconAsset: "assets/vectors/icons/heart.svg"; label: win.t.mediaViewerFavoriteAddTooltip },
                            SelectionActionButton { iconAsset: "assets/vectors/icons/eye_off.svg"; label: win.t.hide },
                            SelectionActionButton { iconAsset: "assets/vectors/icons/database.svg"; label: win.t.selectionArchiveAction },
                            SelectionActionButton { iconAsset: "assets/vectors/icons/close.svg"; label: win.t.delete_; danger: true }
                        ]
                    }
                    GoldCtaButton { Layout.fillWidth: true; label: win.t.localSendToStowen; buttonHeight: 48 }
                }
                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: true
                    spacing: 16
                    Item { id: dialogSlot; Layout.fillWidth: true; Layout.preferredHeight: 420 }
                    RowLayout {
                        spacing: 12
                        DesktopDialogPrimaryButton { label: win.t.partnerShareSave }
                        DesktopDialogSecondaryButton { label: win.t.commonCancel }
                    }
                    AppDialogInfoChip { Layout.fillWidth: true; text: win.t.settingsCacheClearDetail("1,5 GB") }
                }
            }
        }
    }
    AppNoticeHost { id: notices }

    function showSamples() {
        var d = AppDialogs.show([{ label: win.t.profileDeleteKeepAccount, value: 0 },
                                 { label: win.t.profileDeleteConfirmCta, value: 1, primary: true, destructive: true }],
                                dialogSlot, win.t.profileDeleteBody("Anna"), win.t.profileDeleteTitle,
                                { eyebrow: win.t.profileDeleteEyebrow, detail: chipComponent, barrierDismissible: true }, null)
        d.modal = false
        d.closePolicy = 0
        d.parent = dialogSlot
        d.anchors.centerIn = dialogSlot
        notices.show(win.t.moveMediaSuccess(12, "Sommer 2025"))
    }
    Component { id: chipComponent; AppDialogInfoChip { text: win.t.profileDeleteConfirmHint(win.t.profileDeleteConfirmWord) } }
}
