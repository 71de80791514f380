import QtQuick
import Quillane

// A day: "05 DEC · SATURDAY" at the left and the day's count at the right; in selection mode a circle
// before the date selects the day's loaded files.
Item {
    id: root
    property int day: 0
    // The server's weekday, "1" Monday to "7" Sunday; the catalogue reads any other value as its fallback.
    property string dayOfWeek
    property real totalFiles: 0
    property string monthLabel
    property bool isAllSelected: false
    property bool selectable: false
    signal toggleSelection()

    implicitHeight: 36

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: dayCount.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        GlobalGallerySelectionCircleWidget {
            visible: root.selectable
            isSelected: root.isAllSelected
            fillColor: "transparent"
            borderColor: Theme.colors.textFaint
            anchors.verticalCenter: parent.verticalCenter
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: root.toggleSelection() }
        }
        AppText {
            objectName: "dayHeaderTitle"
            anchors.verticalCenter: parent.verticalCenter
            rawText: String(root.day).padStart(2, "0") + " " + root.monthLabel + " · "
                     + L10n.current.getDayOfWeekName(root.dayOfWeek)
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.textFaint
        }
    }
    AppText {
        id: dayCount
        objectName: "dayHeaderCount"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        rawText: Number(root.totalFiles).toFixed(0)
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textFaint
    }
}
