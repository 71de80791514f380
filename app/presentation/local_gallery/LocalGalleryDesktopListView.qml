import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// The folder's files as a table under day headers: selector, thumbnail, name, dimensions, capture
// date, size and backup status.
Item {
    id: list
    property LocalGalleryDesktopController controller

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        LocalGalleryDesktopTableHeaderWidget {
            Layout.fillWidth: true
        }
        ListView {
            id: rows
            objectName: "localFileList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: list.controller.listRows
            footer: Item { height: 24; width: 1 }
            ScrollBar.vertical: AppScrollBar {}
            delegate: Loader {
                width: rows.width
                sourceComponent: model.isHeader ? dayHeader : fileRow
                property var row: model
                Component {
                    id: dayHeader
                    LocalGalleryDayHeaderWidget {
                        label: row.dayLabel
                        countText: row.dayCount
                    }
                }
                Component {
                    id: fileRow
                    LocalGalleryDesktopListRowWidget {
                        row: parent ? parent.row : null
                        controller: list.controller
                    }
                }
            }
        }
    }
}
