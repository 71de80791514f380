import QtQuick
import Quillane

// Brings back media already deleted from the trash: one of five periods, "Today" chosen first.
// Answers the chosen period's index, or nothing when cancelled or dismissed.
AppDialog {
    id: dialog
    property int retentionDays: 0
    property var labels: []
    property int chosen: 0
    objectName: "trashRestoreDeletedDialog"

    eyebrow: L10n.current.trashTitle
    title: L10n.current.trashRestoreDeletedTitle
    message: L10n.current.trashRestoreDeletedBody(retentionDays)
    vertical: true
    barrierDismissible: true
    actions: [
        { label: L10n.current.commonCancel, value: false, primary: false, destructive: false, enabled: true },
        { label: L10n.current.trashRestoreAction, value: true, primary: true, destructive: false, enabled: true,
          iconAsset: "assets/vectors/icons/refresh.svg" }
    ]
    detail: Component {
        Column {
            spacing: 8
            Repeater {
                model: dialog.labels
                Rectangle {
                    id: row
                    required property string modelData
                    required property int index
                    readonly property bool isChosen: dialog.chosen === index
                    objectName: "trashPeriodRow"
                    width: parent.width
                    height: 44
                    radius: Theme.radius.control
                    color: isChosen ? Theme.colors.surfaceHi : "transparent"
                    border.width: 1
                    border.color: isChosen ? Theme.colors.gold : Theme.colors.lineSoft
                    Rectangle {
                        id: radio
                        objectName: "trashPeriodRadio"
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        height: 18
                        radius: 9
                        color: "transparent"
                        border.width: row.isChosen ? 5 : 1
                        border.color: row.isChosen ? Theme.colors.gold : Theme.colors.line
                    }
                    AppText {
                        anchors.left: radio.right
                        anchors.leftMargin: 12
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        rawText: row.modelData
                        textStyle: Theme.styles.rowTitle
                    }
                    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: dialog.chosen = row.index }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
            }
        }
    }
}
