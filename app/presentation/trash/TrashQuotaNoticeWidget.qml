import QtQuick
import Quillane

// What the trash costs: its files still take storage; with the automatic emptying on, when deleted
// files go for good.
Rectangle {
    id: notice
    property int retentionDays: 0
    property bool autoPurgeEnabled: false
    objectName: "trashQuotaNotice"
    readonly property bool showsRetention: autoPurgeEnabled && retentionDays > 0

    implicitHeight: column.implicitHeight + 24
    radius: Theme.radius.control
    color: Theme.colors.surface
    border.width: 1
    border.color: Theme.colors.lineSoft

    VectorIcon {
        id: icon
        x: 14
        y: 14
        width: 16
        height: 16
        source: "assets/vectors/icons/info.svg"
        color: Theme.colors.gold
    }
    Column {
        id: column
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 14
        y: 12
        spacing: 4
        AppText {
            width: parent.width
            rawText: L10n.current.trashQuotaNotice
            textStyle: Theme.styles.bodySm
            color: Theme.colors.textDim
            wrapMode: Text.Wrap
        }
        AppText {
            objectName: "trashRetentionLine"
            visible: notice.showsRetention
            width: parent.width
            rawText: L10n.current.trashRetentionNotice(notice.retentionDays)
            textStyle: Theme.styles.bodySm
            color: Theme.colors.textDim
            wrapMode: Text.Wrap
        }
        AppText {
            visible: notice.showsRetention
            width: parent.width
            rawText: L10n.current.trashAutoEmptyNotice(notice.retentionDays)
            textStyle: Theme.styles.bodySm
            color: Theme.colors.textDim
            wrapMode: Text.Wrap
        }
    }
}
