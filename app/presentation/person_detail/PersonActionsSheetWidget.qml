import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// The narrow actions of a person: rename, change the cover, merge, hide and delete (in the danger
// colour). A tap closes the sheet with its action.
AppBottomSheet {
    id: sheet
    objectName: "personActionsSheet"
    maximumWidth: 480

    PersonActionCatalog { id: catalog }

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
            }
            AppText {
                Layout.leftMargin: 24
                Layout.topMargin: 16
                Layout.bottomMargin: 8
                rawText: L10n.current.peopleActionsTitle
                textStyle: Theme.styleWith(Theme.styles.h2, { size: 20 })
            }
            Repeater {
                model: catalog.options
                AbstractButton {
                    id: row
                    required property var modelData
                    objectName: "personActionRow"
                    Layout.fillWidth: true
                    implicitHeight: 52
                    focusPolicy: Qt.TabFocus
                    onClicked: sheet.closeWith(modelData.value)
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    background: Rectangle { color: row.hovered || row.pressed ? Theme.colors.surface2 : "transparent" }
                    contentItem: Row {
                        leftPadding: 24
                        spacing: 14
                        VectorIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20
                            height: 20
                            source: row.modelData.iconAsset
                            color: row.modelData.destructive ? Theme.colors.danger : Theme.colors.textDim
                        }
                        AppText {
                            objectName: "personActionLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            rawText: row.modelData.label
                            textStyle: Theme.styles.bodyMedium
                            color: row.modelData.destructive ? Theme.colors.danger : Theme.colors.text
                        }
                    }
                }
            }
        }
    }
}
