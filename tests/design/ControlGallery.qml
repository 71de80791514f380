import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// Every control of the design system in one window (tests and screenshots).
ApplicationWindow {
    id: win
    width: 1280
    height: 860
    visible: true
    color: Theme.colors.background
    property alias noticeHost: notices
    property alias gallerySwitch: sw
    property bool switchValue: true
    property var lastSwitchRequest

    ThemedBackground {
        anchors.fill: parent
        DismissKeyboard {
        anchors.fill: parent
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            DesktopWindowChromeWidget { Layout.fillWidth: true; Layout.preferredHeight: 44; Layout.alignment: Qt.AlignTop; objectName: "chrome" }
            BasicAppBar {
                Layout.fillWidth: true
                title: Component { AppBrandWordmarkWidget {} }
                trailing: Component { AppText { rawText: "Settings"; upperCase: true; textStyle: Theme.styles.eyebrow; color: Theme.colors.textDim } }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.margins: 24
                spacing: 40
                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 340
                    spacing: 14
                    AppText { rawText: "Display"; textStyle: Theme.styles.display }
                    AppText { rawText: "Heading one"; textStyle: Theme.styles.h1 }
                    AppText { rawText: "Heading two"; textStyle: Theme.styles.h2 }
                    AppText { rawText: "Heading three"; textStyle: Theme.styles.h3 }
                    AppText { rawText: "Body text reads like this, 14 on 1.5."; textStyle: Theme.styles.body; color: Theme.colors.textDim }
                    AppText { rawText: "Eyebrow label"; upperCase: true; textStyle: Theme.styles.eyebrow; color: Theme.colors.gold }
                    AppText { rawText: "code 12:45 · " + Validators.bytes(104805172); textStyle: Theme.styles.code; color: Theme.colors.textDim }
                    AppButton { Layout.fillWidth: true; label: "Sign in"; objectName: "signIn" }
                    AppButton { Layout.fillWidth: true; label: "Disabled"; enabled: false }
                    GoldCtaButton { Layout.fillWidth: true; label: "Start backup"; buttonHeight: 48 }
                    AuthProviderButton {
                        Layout.fillWidth: true
                        objectName: "providerWithIcon"
                        label: "Continue with Google"
                        iconAsset: "assets/vectors/brand/aperture_dark.svg"
                    }
                    AuthOrDivider { Layout.fillWidth: true }
                    RowLayout {
                        spacing: 12
                        AppCheckBox { text: "Wi-Fi only"; checked: true }
                        AppCheckBox { text: "Videos" }
                        AppChip { label: "2024"; checked: true }
                        AppChip { label: "Albums" }
                    }
                    AppProgressBar { Layout.fillWidth: true; value: 0.6 }
                }
                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 340
                    spacing: 16
                    GlowingTextField { Layout.fillWidth: true; label: "Email"; text: "ana@example.org"; objectName: "emailField" }
                    GlowingTextField { Layout.fillWidth: true; label: "Password"; password: true; text: "secret"; errorText: Validators.password("secret") }
                    RowLayout {
                        spacing: 16
                        HgSwitch { id: sw; value: win.switchValue; onToggleRequested: function(v) { win.lastSwitchRequest = v } }
                        HgSwitch { value: false }
                        BorderedBackButton { size: 36; iconSize: 18 }
                        BorderedBackButton { size: 32; iconSize: 16 }
                        LoadIndicateWidget { size: 24 }
                    }
                    SelectionActionColumns {
                        Layout.fillWidth: true
                        buttons: [
                            SelectionActionButton { iconAsset: "assets/vectors/icons/heart.svg"; label: "Favourite" },
                            SelectionActionButton { iconAsset: "assets/vectors/icons/close.svg"; label: "Delete"; danger: true },
                            SelectionActionButton { iconAsset: "assets/vectors/icons/database.svg"; label: "Archive"; enabled: false }
                        ]
                    }
                    DesktopThemeSelectorWidget { id: menuSelector }
                    PortraitCornerBracketsWidget {
                        Layout.topMargin: 8
                        Layout.leftMargin: 8
                        width: 120; height: 80
                        Rectangle { anchors.fill: parent; color: Theme.colors.surface2; radius: Theme.radius.media
                            DotGridPainter { anchors.fill: parent; color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 80 / 255) } }
                    }
                    Row {
                        spacing: 6
                        Repeater {
                            model: 8
                            Rectangle {
                                width: 30; height: 30; radius: Theme.radius.media
                                gradient: Gradient {
                                    orientation: Gradient.Horizontal
                                    GradientStop { position: 0; color: Theme.placeholderGradient(index)[0] }
                                    GradientStop { position: 0.5; color: Theme.placeholderGradient(index)[1] }
                                    GradientStop { position: 1; color: Theme.placeholderGradient(index)[2] }
                                }
                            }
                        }
                    }
                }
                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: true
                    spacing: 16
                    // A dialog card drawn in place (the real one is modal).
                    Item {
                        id: dialogSlot
                        Layout.fillWidth: true
                        Layout.preferredHeight: 380
                    }
                    RowLayout {
                        spacing: 12
                        DesktopDialogPrimaryButton { label: "Save" }
                        DesktopDialogPrimaryButton { label: "Save"; buttonEnabled: false }
                        DesktopDialogPrimaryButton { label: "Save"; loading: true }
                        DesktopDialogSecondaryButton { label: "Cancel" }
                    }
                    AppDialogInfoChip { Layout.fillWidth: true; text: "1.5 GB will be freed" }
                    Item { id: menuAnchor; Layout.preferredWidth: 1; Layout.preferredHeight: 1 }
                }
            }
        }
    }
    }
    StartupCornerBracketsWidget { anchors.fill: parent }
    // A menu anchor at the window's right edge, like the theme selector of the window chrome.
    Item { id: rightEdgeAnchor; anchors.right: parent.right; anchors.top: parent.top; anchors.topMargin: 6; width: 90; height: 32 }
    function openMenuAtRightEdge(kind) {
        return kind === "theme" ? DesktopMenus.showThemeMenu(rightEdgeAnchor)
                                : DesktopMenus.showDesktopDropdownMenu([{ value: "name", label: "A long option name" }],
                                                                       rightEdgeAnchor, null)
    }
    AppNoticeHost { id: notices }

    function showSamples() {
        var d = AppDialogs.show([{ label: "Keep", value: 0 }, { label: "Delete", value: 1, primary: true, destructive: true }],
                        dialogSlot, "The photos stay on the server; this device forgets them.", "Free up space?",
                        { eyebrow: "Storage", detail: chipComponent, barrierDismissible: true }, null)
        // Shown in place so the other controls stay visible.
        d.modal = false
        d.closePolicy = 0
        d.parent = dialogSlot
        d.anchors.centerIn = dialogSlot
        notices.show("Backup finished: 128 photos")
        DesktopMenus.showThemeMenu(menuSelector)
        DesktopMenus.showDesktopDropdownMenu([
            { value: "date", label: "Date taken", iconAsset: "assets/vectors/icons/sun.svg", selected: true },
            { value: "name", label: "Name" },
            { value: "delete", label: "Delete album", iconAsset: "assets/vectors/icons/close.svg", destructive: true }
        ], menuAnchor, null)
    }
    Component { id: chipComponent; AppDialogInfoChip { text: "12 photos · 48 MB" } }
}
