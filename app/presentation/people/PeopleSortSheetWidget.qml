import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// The narrow sort choice: "Most photos" then "By name", the current one checked. A tap closes the
// sheet with its mode.
AppBottomSheet {
    id: sheet
    property string current: "byCount"
    objectName: "peopleSortSheet"
    maximumWidth: 480

    readonly property var modes: [
        { mode: "byCount", label: L10n.current.peopleSortByCount },
        { mode: "byName", label: L10n.current.peopleSortByName }
    ]

    Item {
        width: parent.width
        height: column.implicitHeight + 16
        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0
            AppSheetGrabber {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 12
                Layout.bottomMargin: 12
            }
            Repeater {
                model: sheet.modes
                AbstractButton {
                    id: row
                    required property var modelData
                    objectName: "peopleSortRow_" + modelData.mode
                    Layout.fillWidth: true
                    implicitHeight: 56
                    focusPolicy: Qt.TabFocus
                    onClicked: sheet.closeWith(modelData.mode)
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    background: Rectangle { color: row.hovered || row.pressed ? Theme.colors.surface2 : "transparent" }
                    contentItem: Item {
                        AppText {
                            x: 24
                            anchors.verticalCenter: parent.verticalCenter
                            rawText: row.modelData.label
                            textStyle: Theme.styles.bodyMedium
                            color: row.modelData.mode === sheet.current ? Theme.colors.gold : Theme.colors.text
                        }
                        AppIcon {
                            objectName: "peopleSortCheck"
                            visible: row.modelData.mode === sheet.current
                            anchors.right: parent.right
                            anchors.rightMargin: 24
                            anchors.verticalCenter: parent.verticalCenter
                            name: "check"
                            size: 20
                            color: Theme.colors.gold
                        }
                    }
                }
            }
        }
    }
}
