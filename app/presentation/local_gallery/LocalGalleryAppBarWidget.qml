import QtQuick
import QtQuick.Layouts
import Quillane

// The narrow gallery's bar (64 px): on the album list the sync mark, "My files", the album count and the
// help button that explains the sync mark; inside an album the back button, the album's name and
// (outside selection) its size line; then Select, or Cancel and Send while selecting.
Rectangle {
    id: bar
    property bool hasAlbumTitle: false
    property string albumTitle
    property string subtitle
    property bool selectionMode: false
    property bool canSend: false
    property bool hasActions: false
    signal backRequested()
    signal selectRequested()
    signal cancelRequested()
    signal sendRequested()
    objectName: "localGalleryAppBar"
    implicitHeight: 64
    color: Theme.colors.background

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12

        SyncBarIndicatorWidget {
            objectName: "appBarSyncIndicator"
            CoachMark.key: CoachMarkKeys.localSyncIndicatorKey
            visible: !bar.hasAlbumTitle
            size: 26
            VectorIcon { anchors.centerIn: parent; width: 18; height: 18; source: "assets/vectors/icons/sync.svg"; color: Theme.colors.gold }
        }
        BorderedBackButton {
            objectName: "appBarBack"
            visible: bar.hasAlbumTitle
            size: 36
            iconSize: 18
            hasAction: true
            onActivated: bar.backRequested()
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            AppText {
                objectName: "appBarTitle"
                Layout.fillWidth: true
                textStyle: Theme.styleWith(Theme.styles.h1, { size: 20 })
                rawText: bar.hasAlbumTitle ? bar.albumTitle : L10n.current.localMyFiles
                maximumLineCount: 1
            }
            AppText {
                objectName: "appBarSubtitle"
                Layout.fillWidth: true
                visible: bar.subtitle !== "" && !(bar.hasAlbumTitle && bar.selectionMode)
                textStyle: Theme.styles.eyebrow
                color: bar.hasAlbumTitle ? Theme.colors.gold : Theme.colors.textDim
                upperCase: true
                rawText: bar.subtitle
                maximumLineCount: 1
            }
        }
        CoachMarkHelpButtonWidget {
            objectName: "appBarHelp"
            visible: !bar.hasAlbumTitle
            size: 34
            targets: function() {
                return [{ key: CoachMarkKeys.localSyncIndicatorKey, title: L10n.current.coachUploadBackupTitle,
                          body: L10n.current.coachUploadBackupDesc, circular: true }]
            }
        }
        LocalGalleryPillButton {
            objectName: "appBarSelect"
            radius: Theme.clampRadius(Theme.radius.control, width, height)
            visible: bar.hasActions && !bar.selectionMode
            accent: true
            labelStyle: Theme.styles.buttonGold
            label: L10n.current.localSelect
            onActivated: bar.selectRequested()
        }
        LocalGalleryPillButton {
            objectName: "appBarCancel"
            radius: Theme.clampRadius(Theme.radius.control, width, height)
            visible: bar.hasActions && bar.selectionMode
            labelStyle: Theme.styles.buttonGold
            label: L10n.current.commonCancel
            onActivated: bar.cancelRequested()
        }
        LocalGalleryPillButton {
            objectName: "appBarSend"
            radius: Theme.clampRadius(Theme.radius.control, width, height)
            visible: bar.hasActions && bar.selectionMode
            solid: true
            enabled: bar.canSend
            label: L10n.current.localSend
            onActivated: bar.sendRequested()
        }
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.colors.line }
}
