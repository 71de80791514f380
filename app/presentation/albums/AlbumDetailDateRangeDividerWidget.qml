import QtQuick
import Quillane

// "{from} — {to}", a line, "{count} items"; takes no space without both dates.
Item {
    id: divider
    property bool hasRange: false
    property var dateFrom
    property var dateTo
    property real itemCount: 0
    objectName: "albumDateRangeDivider"
    visible: hasRange
    height: hasRange ? 32 : 0

    AppText {
        id: range
        objectName: "albumDateRangeText"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        rawText: divider.hasRange ? L10n.current.albumDateRange(AlbumFormat.shortDateOf(divider.dateFrom), AlbumFormat.shortDateOf(divider.dateTo)) : ""
        upperCase: true
        textStyle: Theme.styles.mini
        color: Theme.colors.textFaint
    }
    Rectangle {
        anchors.left: range.right
        anchors.right: count.left
        anchors.margins: 12
        anchors.verticalCenter: parent.verticalCenter
        height: 1
        color: Theme.colors.line
    }
    AppText {
        id: count
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        rawText: L10n.current.albumsItemsCount(divider.itemCount)
        upperCase: true
        textStyle: Theme.styles.mini
        color: Theme.colors.textFaint
    }
}
