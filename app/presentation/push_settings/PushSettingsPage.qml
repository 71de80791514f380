import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// Which push notifications the server sends: the master switch and one switch per category. A tap
// anywhere on a row asks for the opposite of what it shows. backAction: the back button's action;
// without one the page leaves its route.
AppPage {
    id: page
    objectName: "pushSettingsPage"
    property var backAction: null
    property PushSettingsBloc bloc: PushSettingsBloc { }

    Component.onCompleted: bloc.load()
    property int shownTick: 0
    Connections {
        target: page.bloc
        function onStateChanged() {
            if (page.bloc.saveErrorTick !== page.shownTick) {
                page.shownTick = page.bloc.saveErrorTick
                page.bloc.showNotice(L10n.current.pushSettingsSaveError)
            }
        }
    }
    function goBack() {
        if (backAction)
            backAction()
        else
            page.back()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar { }

        ColumnLayout {
            id: column
            x: Math.max(24, (scroller.width - 720) / 2)
            y: 24
            width: Math.min(720, scroller.width - 48)
            spacing: 20

            RowLayout {
                Layout.fillWidth: true
                spacing: 14
                BorderedBackButton {
                    objectName: "pushSettingsBack"
                    size: 36
                    iconSize: 18
                    hasAction: true
                    onActivated: page.goBack()
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    AppText {
                        Layout.fillWidth: true
                        rawText: L10n.current.settingsPushNotifications
                        textStyle: Theme.styles.h2
                    }
                    AppText {
                        Layout.fillWidth: true
                        rawText: L10n.current.pushSettingsSubtitle
                        textStyle: Theme.styles.caption
                        color: Theme.colors.textDim
                        wrapMode: Text.WordWrap
                    }
                }
            }
            LoadIndicateWidget {
                objectName: "pushSettingsLoader"
                visible: page.bloc.status === "loading"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 40
                size: 50
            }
            AppText {
                objectName: "pushSettingsLoadError"
                visible: page.bloc.status === "failure"
                Layout.fillWidth: true
                Layout.topMargin: 40
                horizontalAlignment: Text.AlignHCenter
                rawText: L10n.current.pushSettingsLoadError
                color: Theme.colors.textDim
            }
            SettingsSectionWidget {
                visible: page.bloc.status === "ready"
                Layout.fillWidth: true
                SettingsRowWidget {
                    objectName: "pushSettingsMaster"
                    icon: "assets/vectors/icons/bell.svg"
                    title: L10n.current.pushSettingsMasterToggle
                    tappable: true
                    onTapped: page.bloc.toggleMaster(page.bloc.allMuted)
                    HgSwitch {
                        objectName: "pushSettingsMasterSwitch"
                        value: !page.bloc.allMuted
                        // The row takes the tap, the switch's included: one change per tap.
                    }
                }
            }
            AppText {
                objectName: "pushSettingsEmpty"
                visible: page.bloc.status === "ready" && !page.bloc.allMuted && page.bloc.items.length === 0
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                rawText: L10n.current.pushSettingsEmpty
                color: Theme.colors.textDim
            }
            SettingsSectionWidget {
                objectName: "pushSettingsCategories"
                visible: page.bloc.status === "ready" && !page.bloc.allMuted && page.bloc.items.length > 0
                Layout.fillWidth: true
                title: L10n.current.settingsSectionNotifications
                Repeater {
                    model: page.bloc.items
                    delegate: SettingsRowWidget {
                        required property var modelData
                        required property int index
                        objectName: "pushSettingsRow_" + modelData.key
                        divider: index > 0
                        icon: page.bloc.iconFor(modelData.key)
                        title: modelData.label
                        tappable: true
                        onTapped: page.bloc.toggle(modelData.key, !modelData.enabled)
                        HgSwitch {
                            value: modelData.enabled
                        }
                    }
                }
            }
            AppText {
                visible: page.bloc.status === "ready" && !page.bloc.allMuted && page.bloc.items.length > 0
                Layout.fillWidth: true
                rawText: L10n.current.pushSettingsFooter
                textStyle: Theme.styles.caption
                color: Theme.colors.textFaint
                wrapMode: Text.WordWrap
            }
        }
    }
}
