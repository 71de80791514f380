import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// The settings section: the hero, then the account, cache, appearance, AI, archive export,
// notifications and about sections. Change password, push settings, language and archive export
// open in place of the content and come back with their back action; the theme picker and the
// tutorial open on top.
Item {
    id: page
    objectName: "settingsPage"
    property int section: 0
    property bool embedded: true
    property SettingsBloc bloc: SettingsBloc { }
    // In-place screens; the first set one in this order is shown.
    property bool changePasswordOpen: false
    property bool pushSettingsOpen: false
    property bool languageOpen: false
    property bool archiveExportOpen: false
    readonly property string inPlace: changePasswordOpen ? "password" : pushSettingsOpen ? "push"
                                    : languageOpen ? "language" : archiveExportOpen ? "export" : ""

    Component.onCompleted: bloc.load()
    Connections {
        target: page.bloc
        function onStateChanged() {
            if (page.bloc.status === "failure")
                page.bloc.showNotice(page.bloc.failureMessage)
            else if (page.bloc.status === "signedOut") {
                WorkspaceCubit.selectPersonal()
                page.bloc.goToSignin()
            }
        }
    }

    function askAi(enabled) {
        if (enabled) {
            bloc.changeAi(true)
            return
        }
        aiConfirm.open(page, function(confirmed) { if (confirmed) page.bloc.changeAi(false) })
    }
    function askClearCache() {
        AppDialogs.show([{ label: L10n.current.createFamilyCancel, value: false },
                         { label: L10n.current.settingsCacheClear, value: true, primary: true, iconAsset: "assets/vectors/icons/trash.svg" }],
                        page, L10n.current.settingsCacheClearConfirmBody, L10n.current.settingsCacheClearConfirmTitle,
                        { eyebrow: L10n.current.settingsCacheLabel, detail: cacheChip },
                        function(value) { if (value === true) page.bloc.clearCache() })
    }
    function askSignOut() {
        signOutConfirm.open(page, function(confirmed) { if (confirmed) page.bloc.signOut() })
    }

    ConfirmDisableAiDialog { id: aiConfirm }
    ConfirmSignOutDialog { id: signOutConfirm }
    Component {
        id: cacheChip
        AppDialogInfoChip { text: L10n.current.settingsCacheClearDetail(page.bloc.settings.cacheSize) }
    }

    LoadIndicateWidget {
        objectName: "settingsLoader"
        anchors.centerIn: parent
        size: 50
        visible: page.bloc.status !== "loaded"
    }

    Loader {
        anchors.fill: parent
        active: page.bloc.status === "loaded" && page.inPlace !== ""
        sourceComponent: page.inPlace === "password" ? passwordView : page.inPlace === "push" ? pushView
                       : page.inPlace === "language" ? languageView : exportView
    }
    Component {
        id: passwordView
        ChangePasswordDesktopView { onBack: page.changePasswordOpen = false }
    }
    Component {
        id: pushView
        PushSettingsPage { backAction: function() { page.pushSettingsOpen = false } }
    }
    Component {
        id: languageView
        LanguageSettingsPage { embedded: true; backAction: function() { page.languageOpen = false } }
    }
    Component {
        id: exportView
        ArchiveExportPage { backAction: function() { page.archiveExportOpen = false } }
    }

    Flickable {
        id: scroller
        objectName: "settingsContent"
        anchors.fill: parent
        visible: page.bloc.status === "loaded" && page.inPlace === ""
        contentHeight: column.implicitHeight + 64
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar { }

        ColumnLayout {
            id: column
            x: Math.max(24, (scroller.width - 760) / 2)
            y: 32
            width: Math.min(760, scroller.width - 48)
            spacing: 24

            // The hero on a faint dot grid.
            Item {
                Layout.fillWidth: true
                implicitHeight: 96
                DotGridPainter { anchors.fill: parent; opacity: 0.5 }
                RowLayout {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 16
                    VectorIcon {
                        Layout.preferredWidth: 48
                        Layout.preferredHeight: 48
                        source: Theme.dark ? "assets/vectors/brand/aperture_dark.svg" : "assets/vectors/brand/aperture_light.svg"
                    }
                    ColumnLayout {
                        spacing: 4
                        AppText {
                            rawText: L10n.current.settingsEyebrow
                            upperCase: true
                            textStyle: Theme.styles.eyebrow
                            color: Theme.colors.gold
                        }
                        AppText {
                            rawText: L10n.current.settings
                            textStyle: Theme.styles.h2
                        }
                    }
                }
            }

            SettingsSectionWidget {
                Layout.fillWidth: true
                title: L10n.current.settingsSectionAccount
                Item {
                    objectName: "settingsAccountRow"
                    Layout.fillWidth: true
                    implicitHeight: 68
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        spacing: 14
                        Rectangle {
                            Layout.preferredWidth: 36
                            Layout.preferredHeight: 36
                            radius: Theme.radius.control > 2 ? 10 : 2
                            color: Theme.colors.goldFade
                            border.width: 1
                            border.color: Theme.colors.gold
                            AppText {
                                anchors.centerIn: parent
                                rawText: page.bloc.settings.accountInitial
                                textStyle: Theme.styles.h3
                                color: Theme.colors.gold
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            AppText {
                                Layout.fillWidth: true
                                rawText: page.bloc.settings.accountName
                                textStyle: Theme.styles.bodyMedium
                                maximumLineCount: 1
                            }
                            AppText {
                                Layout.fillWidth: true
                                rawText: page.bloc.settings.accountEmail
                                textStyle: Theme.styles.caption
                                color: Theme.colors.textDim
                                maximumLineCount: 1
                            }
                        }
                        AppChip {
                            objectName: "settingsAdminBadge"
                            visible: page.bloc.settings.isAdmin
                            label: L10n.current.settingsAdminBadge.toUpperCase()
                            checkable: false
                            checked: true
                        }
                    }
                }
                SettingsRowWidget {
                    objectName: "settingsChangePasswordRow"
                    divider: true
                    icon: "assets/vectors/icons/lock.svg"
                    title: L10n.current.settingsChangePassword
                    tappable: true
                    onTapped: page.changePasswordOpen = true
                    SettingsChevron { }
                }
                SettingsRowWidget {
                    objectName: "settingsSignOutRow"
                    divider: true
                    icon: "assets/vectors/icons/logout.svg"
                    title: L10n.current.profileSignOut
                    tappable: true
                    onTapped: page.askSignOut()
                    SettingsChevron { }
                }
            }

            SettingsSectionWidget {
                Layout.fillWidth: true
                title: L10n.current.settingsCacheLabel
                SettingsRowWidget {
                    objectName: "settingsCacheRow"
                    icon: "assets/vectors/icons/database.svg"
                    title: L10n.current.settingsCacheSize
                    subtitle: L10n.current.settingsCacheSizeSub
                    AppText {
                        objectName: "settingsCacheSizeText"
                        anchors.verticalCenter: parent.verticalCenter
                        rawText: page.bloc.settings.cacheSize
                        upperCase: true
                        textStyle: Theme.styles.eyebrow
                        color: Theme.colors.textDim
                    }
                    AppButton {
                        objectName: "settingsCacheClearButton"
                        anchors.verticalCenter: parent.verticalCenter
                        label: L10n.current.settingsCacheClear
                        onActivated: page.askClearCache()
                    }
                }
            }

            SettingsSectionWidget {
                Layout.fillWidth: true
                title: L10n.current.settingsSectionAppearance
                SettingsRowWidget {
                    objectName: "settingsThemeRow"
                    icon: "assets/vectors/icons/theme_auto.svg"
                    title: L10n.current.settingsTheme
                    tappable: true
                    onTapped: Navigation.open(Qt.resolvedUrl("../theme_settings/ThemeSettingsPage.qml").toString(), undefined, function() {})
                    SettingsTrailingText { text: ThemeSettings.labelOf(ThemeSettings.storedId) }
                    SettingsChevron { }
                }
                SettingsRowWidget {
                    objectName: "settingsLanguageRow"
                    divider: true
                    icon: "assets/vectors/icons/globe.svg"
                    title: L10n.current.settingsLanguage
                    tappable: true
                    onTapped: page.languageOpen = true
                    SettingsTrailingText { text: page.bloc.languageName(L10n.languageCode) }
                    SettingsChevron { }
                }
            }

            SettingsSectionWidget {
                Layout.fillWidth: true
                title: L10n.current.aiSettingsSectionTitle
                SettingsRowWidget {
                    objectName: "settingsAiRow"
                    icon: "assets/vectors/icons/sparkle.svg"
                    title: L10n.current.aiSettingsPersonalTitle
                    subtitle: L10n.current.aiSettingsPersonalSub
                    tappable: true
                    onTapped: page.askAi(!page.bloc.settings.aiEnabled)
                    HgSwitch {
                        objectName: "settingsAiSwitch"
                        anchors.verticalCenter: parent.verticalCenter
                        value: page.bloc.settings.aiEnabled
                        // The row takes the tap, the switch's included: one question, one change.
                    }
                }
            }

            SettingsSectionWidget {
                Layout.fillWidth: true
                title: L10n.current.archiveExportTitle
                SettingsRowWidget {
                    objectName: "settingsArchiveExportRow"
                    icon: "assets/vectors/icons/download.svg"
                    title: L10n.current.archiveExportTitle
                    subtitle: L10n.current.archiveExportEyebrow
                    tappable: true
                    onTapped: page.archiveExportOpen = true
                    SettingsChevron { }
                }
            }

            SettingsSectionWidget {
                Layout.fillWidth: true
                title: L10n.current.settingsSectionNotifications
                SettingsRowWidget {
                    objectName: "settingsPushRow"
                    icon: "assets/vectors/icons/bell.svg"
                    title: L10n.current.settingsPushNotifications
                    subtitle: L10n.current.settingsPushNotificationsSub
                    tappable: true
                    onTapped: page.pushSettingsOpen = true
                    SettingsChevron { }
                }
            }

            SettingsSectionWidget {
                Layout.fillWidth: true
                title: L10n.current.settingsSectionAbout
                SettingsRowWidget {
                    objectName: "settingsTutorialRow"
                    icon: "assets/vectors/icons/info.svg"
                    title: L10n.current.settingsTutorial
                    subtitle: L10n.current.settingsTutorialSub
                    tappable: true
                    onTapped: Navigation.open(Qt.resolvedUrl("../tutorial/TutorialPage.qml").toString(), undefined, function() {})
                    SettingsChevron { }
                }
                SettingsRowWidget {
                    objectName: "settingsVersionRow"
                    divider: true
                    icon: "assets/vectors/icons/info.svg"
                    title: L10n.current.settingsVersion
                    SettingsTrailingText { text: L10n.current.appVersion(page.bloc.version) }
                }
            }
        }
    }
}
