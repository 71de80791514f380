import QtQuick
import QtQuick.Layouts
import Quillane

// One file of the list. Locked files show their backup icon instead of the selector; files on their
// way to the server are drawn at half opacity.
Rectangle {
    id: rowItem
    property var row
    property LocalGalleryDesktopController controller
    objectName: "localFileRow"
    implicitHeight: 60
    opacity: row && row.dimmed ? 0.5 : 1.0
    color: row && row.selected ? Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.08) : "transparent"

    MouseArea {
        anchors.fill: parent
        onClicked: rowItem.controller.rowTapped(rowItem.row.path)
    }
    Rectangle {
        visible: rowItem.row && rowItem.row.selected
        width: 2
        height: parent.height
        color: Theme.colors.gold
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        spacing: 0
        Item {
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            AppIcon {
                anchors.centerIn: parent
                visible: rowItem.row.locked
                name: rowItem.row.inStowen ? "check" : "cloud_upload"
                size: 18
                color: Theme.colors.gold
            }
            Rectangle {
                objectName: "localRowSelector"
                anchors.centerIn: parent
                visible: !rowItem.row.locked
                width: 20
                height: 20
                radius: 10
                color: rowItem.row.selected ? Theme.colors.gold : "transparent"
                border.color: rowItem.row.selected ? Theme.colors.gold : Theme.colors.line
                Behavior on color { ColorAnimation { duration: 180 } }
                AppIcon {
                    anchors.centerIn: parent
                    visible: rowItem.row.selected
                    name: "check"
                    size: 14
                    color: Theme.colors.ctaText
                }
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -4
                    onClicked: rowItem.controller.selectorTapped(rowItem.row.path)
                }
            }
        }
        Item { Layout.preferredWidth: 12 }
        LocalGalleryThumbnailWidget {
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            path: rowItem.row.path
            toneIndex: rowItem.row.toneIndex
            displaySize: 44
        }
        Item { Layout.preferredWidth: 12 }
        Row {
            Layout.fillWidth: true
            clip: true
            AppText {
                id: nameText
                width: Math.min(implicitWidth, parent.width - ext.implicitWidth)
                textStyle: Theme.styles.rowTitle
                rawText: rowItem.row.name
            }
            AppText {
                id: ext
                anchors.baseline: nameText.baseline
                textStyle: Theme.styles.mini
                color: Theme.colors.textFaint
                rawText: rowItem.row.extension
            }
        }
        AppText { Layout.preferredWidth: 116; textStyle: Theme.styles.mini; color: Theme.colors.textDim; rawText: rowItem.row.dimensions }
        AppText { Layout.preferredWidth: 128; textStyle: Theme.styles.mini; color: Theme.colors.textDim; rawText: rowItem.row.captured }
        AppText { Layout.preferredWidth: 84; textStyle: Theme.styles.mini; color: Theme.colors.textDim; rawText: rowItem.row.size }
        Row {
            Layout.preferredWidth: 108
            spacing: 6
            AppIcon {
                visible: rowItem.row.inStowen
                anchors.verticalCenter: parent.verticalCenter
                name: "check"
                size: 14
                color: Theme.colors.gold
            }
            Rectangle {
                visible: !rowItem.row.inStowen
                anchors.verticalCenter: parent.verticalCenter
                width: 6
                height: 6
                radius: 3
                color: Theme.colors.textFaint
            }
            AppText {
                objectName: "localRowStatus"
                anchors.verticalCenter: parent.verticalCenter
                textStyle: Theme.styles.mini
                color: rowItem.row.inStowen ? Theme.colors.gold : Theme.colors.textFaint
                rawText: rowItem.row.status
            }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.colors.lineSoft
    }
}
