import QtQuick
import Quillane

// Over the still tiles of a day whose month could not be loaded: what happened and Retry.
Item {
    id: note
    signal retryRequested()
    objectName: "galleryMonthFailed"

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 16, row.implicitWidth + 32)
        height: Math.min(parent.height - 8, 48)
        radius: Theme.clampRadius(Theme.radius.control, width, height)
        color: Theme.colors.surface
        border.width: 1
        border.color: Theme.colors.line
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 14
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                rawText: L10n.current.galleryMonthLoadError
                textStyle: Theme.styles.bodySm
                color: Theme.colors.textDim
            }
            AppText {
                objectName: "galleryMonthRetry"
                anchors.verticalCenter: parent.verticalCenter
                rawText: L10n.current.commonRetry
                upperCase: true
                textStyle: Theme.styles.buttonGold
                color: Theme.colors.gold
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    cursorShape: Qt.PointingHandCursor
                    onClicked: note.retryRequested()
                }
            }
        }
    }
}
