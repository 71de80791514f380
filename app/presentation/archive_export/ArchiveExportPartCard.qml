import QtQuick
import QtQuick.Layouts
import Quillane

// One ZIP part: its number, what it holds, its downloads left and expiry; while it downloads a
// progress bar under the line and the percentage at the right, else the download button.
Rectangle {
    id: card
    property real partNumber: 0
    property string metaText
    property bool isDownloading: false
    // 0..1, or below 0 while unknown.
    property real progress: -1
    property bool downloadEnabled: false
    signal downloadRequested()

    implicitHeight: row.implicitHeight + 28
    radius: Theme.clampRadius(Theme.radius.control, width, height)
    color: Theme.colors.surface
    border.width: 1
    border.color: Theme.colors.line

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 14

        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: Theme.clampRadius(Theme.radius.control, width, height)
            color: Theme.colors.goldFade
            AppText {
                anchors.centerIn: parent
                rawText: String(card.partNumber)
                textStyle: Theme.styles.h3
                color: Theme.colors.gold
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            AppText {
                Layout.fillWidth: true
                rawText: L10n.current.archiveExportPartTitle(card.partNumber)
                textStyle: Theme.styles.rowTitle
            }
            AppText {
                objectName: "archiveExportPartMeta"
                Layout.fillWidth: true
                rawText: card.metaText
                textStyle: Theme.styles.caption
                color: Theme.colors.textDim
            }
            AppProgressBar {
                objectName: "archiveExportPartProgress"
                Layout.fillWidth: true
                Layout.topMargin: 4
                implicitHeight: 4
                visible: card.isDownloading
                indeterminate: card.progress < 0
                value: Math.max(0, card.progress)
            }
        }
        Rectangle {
            objectName: "archiveExportPartDownloading"
            visible: card.isDownloading
            Layout.preferredHeight: 36
            Layout.preferredWidth: busyText.implicitWidth + 28
            radius: Theme.clampRadius(Theme.radius.control, width, height)
            color: Theme.colors.surface2
            border.width: 1
            border.color: Theme.colors.line
            AppText {
                id: busyText
                objectName: "archiveExportPartPercent"
                anchors.centerIn: parent
                rawText: L10n.current.archiveExportDownloading
                         + (card.progress >= 0 ? " " + Math.round(card.progress * 100) + "%" : "")
                upperCase: true
                textStyle: Theme.styles.buttonGold
                color: Theme.colors.gold
            }
        }
        DialogButton {
            objectName: "archiveExportPartDownload"
            visible: !card.isDownloading
            implicitHeight: 36
            label: L10n.current.archiveExportDownload
            iconAsset: "assets/vectors/icons/download.svg"
            enabled: card.downloadEnabled
            opacity: enabled ? 1 : 0.4
            onClicked: card.downloadRequested()
        }
    }
}
