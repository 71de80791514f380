import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// A list of menu entries on the shared sheet: the drag handle, then one row per entry (its icon in a
// framed square, its title). A tap closes the sheet with the row's index; the opener
// (GlobalGalleryMenuSheet.show) runs the entry after that. The sheet is as tall as its rows.
AppBottomSheet {
    id: sheet
    objectName: "galleryMenuSheet"
    property var entries: []
    maxHeightFraction: 0.95
    maximumWidth: 480

    Item {
        width: parent.width
        height: column.implicitHeight
        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0

            AppSheetGrabber {
                objectName: "galleryMenuHandle"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 12
                Layout.bottomMargin: 12
            }
            Flickable {
                id: rows
                Layout.fillWidth: true
                // Scrolls only when the entries outgrow the window.
                Layout.preferredHeight: Math.min(rowColumn.implicitHeight, sheet.sheetMaxHeight - 36)
                contentHeight: rowColumn.implicitHeight
                interactive: contentHeight > height
                clip: interactive
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: rowColumn
                    width: rows.width
                    Repeater {
                        model: sheet.entries
                        AbstractButton {
                            id: row
                            required property var modelData
                            required property int index
                            objectName: "galleryMenuRow" + index
                            width: rowColumn.width
                            implicitHeight: 58
                            focusPolicy: Qt.TabFocus
                            onClicked: sheet.closeWith(index)
                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                            background: Rectangle {
                                color: row.pressed ? Theme.colors.surface2 : row.hovered ? Theme.colors.surface2 : "transparent"
                                opacity: row.pressed ? 1 : 0.6
                                Behavior on opacity { NumberAnimation { duration: 90 } }
                            }
                            contentItem: RowLayout {
                                spacing: 16
                                Rectangle {
                                    Layout.leftMargin: 16
                                    implicitWidth: 34
                                    implicitHeight: 34
                                    radius: Theme.clampRadius(Theme.radius.control, width, height)
                                    color: "transparent"
                                    border.width: 1
                                    border.color: Theme.colors.line
                                    VectorIcon {
                                        objectName: "galleryMenuIcon"
                                        anchors.centerIn: parent
                                        width: 16
                                        height: 16
                                        source: row.modelData.icon
                                        color: Theme.colors.textDim
                                    }
                                }
                                AppText {
                                    objectName: "galleryMenuLabel"
                                    Layout.fillWidth: true
                                    Layout.rightMargin: 16
                                    rawText: row.modelData.label
                                    textStyle: Theme.styles.rowTitle
                                    color: Theme.colors.text
                                    elide: Text.ElideRight
                                }
                            }
                        }
                    }
                }
            }
            Item { implicitHeight: 8 }
        }
    }
}
