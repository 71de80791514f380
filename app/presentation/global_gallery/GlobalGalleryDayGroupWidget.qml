import QtQuick
import Quillane

// A day: the date, its weekday and its count; in selection mode a circle selects the day's loaded files.
Item {
    id: root
    property int day: 0
    property string dayOfWeek
    property real totalFiles: 0
    property string monthLabel
    property bool isAllSelected: false
    property bool selectable: false
    signal toggleSelection()

    implicitHeight: 36
    readonly property int weekday: Number(dayOfWeek)
    readonly property string weekdayText: weekday >= 1 && weekday <= 7 ? Qt.locale(L10n.languageCode).dayName(weekday % 7, Locale.ShortFormat) : dayOfWeek

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        GlobalGallerySelectionCircleWidget {
            visible: root.selectable
            isSelected: root.isAllSelected
            anchors.verticalCenter: parent.verticalCenter
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: root.toggleSelection() }
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            rawText: root.day + " " + root.monthLabel
            upperCase: true
            textStyle: Theme.styles.rowTitle
            color: Theme.colors.text
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            rawText: root.weekdayText + " · " + Number(root.totalFiles).toFixed(0)
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.textFaint
        }
    }
}
