import QtQuick
import QtQuick.Controls
import Quillane

// The folder's files as a day grid; the controller splits each day into rows of the column count the
// width gives.
ListView {
    id: grid
    property LocalGalleryDesktopController controller
    objectName: "localFileGrid"
    clip: true
    model: controller.gridRows
    onWidthChanged: controller.setGridWidth(width)
    Component.onCompleted: controller.setGridWidth(width)
    readonly property real cellSize: (width - 32 - (controller.gridColumnCount - 1) * 4) / controller.gridColumnCount
    ScrollBar.vertical: AppScrollBar {}
    footer: Item { height: 24; width: 1 }
    delegate: Loader {
        width: grid.width
        property var row: model
        sourceComponent: model.isHeader ? header : cells
        Component {
            id: header
            LocalGalleryDayHeaderWidget {
                label: parent.row.dayLabel
                countText: parent.row.dayCount
            }
        }
        Component {
            id: cells
            Item {
                implicitHeight: grid.cellSize + 4
                Row {
                    x: 16
                    spacing: 4
                    Repeater {
                        model: parent.parent.parent.row.cells
                        delegate: Item {
                            width: grid.cellSize
                            height: grid.cellSize
                            opacity: modelData.dimmed ? 0.5 : 1.0
                            LocalGalleryThumbnailWidget {
                                anchors.fill: parent
                                radius: Theme.radius.media
                                path: modelData.path
                                toneIndex: modelData.toneIndex
                                isVideo: modelData.isVideo
                                displaySize: 320
                            }
                            Rectangle {
                                anchors.fill: parent
                                color: "transparent"
                                radius: Theme.radius.media
                                border.width: modelData.selected ? 2 : 0
                                border.color: Theme.colors.gold
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: grid.controller.rowTapped(modelData.path)
                            }
                            Rectangle {
                                anchors.top: parent.top
                                anchors.right: parent.right
                                anchors.margins: 8
                                width: 22
                                height: 22
                                radius: 11
                                color: modelData.locked || modelData.selected ? Theme.colors.gold : "#66000000"
                                border.color: "white"
                                border.width: modelData.locked || modelData.selected ? 0 : 1
                                AppIcon {
                                    anchors.centerIn: parent
                                    visible: modelData.locked || modelData.selected
                                    name: modelData.locked && !modelData.inStowen ? "cloud_upload" : "check"
                                    size: 14
                                    color: Theme.colors.ctaText
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: grid.controller.selectorTapped(modelData.path)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
