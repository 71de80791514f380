import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The actions behind the "more" button, one row each. It keeps the list it was opened with; a tapped
// row closes the sheet first, then runs its action. Rows show no busy state and always take taps.
AppBottomSheet {
    id: sheet
    objectName: "viewerMoreSheet"
    property var actions: []
    maxHeightFraction: 1.0

    function runAfterClose(action) {
        sheet.close()
        action.press()
    }

    Column {
        width: parent.width
        topPadding: 12
        bottomPadding: 24
        leftPadding: 20
        rightPadding: 20
        readonly property real innerWidth: width - leftPadding - rightPadding

        Rectangle {
            x: (parent.innerWidth - width) / 2
            width: 36
            height: 4
            radius: 2
            color: Theme.colors.line
        }
        Item { width: 1; height: 20 }
        AppText {
            objectName: "viewerMoreTitle"
            rawText: L10n.current.mediaViewerMoreLabel
            upperCase: true
            textStyle: Theme.styleWith(Theme.styles.eyebrow, { size: 8, spacing: 2.24 })
            color: Theme.colors.textFaint
        }
        Item { width: 1; height: 12 }
        Column {
            width: parent.innerWidth
            spacing: 8
            Repeater {
                model: sheet.actions
                AbstractButton {
                    id: row
                    required property var modelData
                    objectName: "viewerMoreRow_" + modelData.id
                    width: parent.width
                    implicitHeight: 16 + 24
                    hoverEnabled: true
                    focusPolicy: Qt.TabFocus
                    onClicked: sheet.runAfterClose(modelData)
                    readonly property color tint: modelData.isActive
                                                  ? (modelData.hasActiveColor ? modelData.activeColor : Theme.colors.text)
                                                  : Theme.colors.textDim
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    background: Rectangle {
                        radius: Theme.clampRadius(Theme.radius.control, width, height)
                        color: row.hovered ? Theme.colors.surface2 : Theme.colors.surface
                        border.width: 1
                        border.color: Theme.colors.line
                    }
                    contentItem: Row {
                        leftPadding: 14
                        rightPadding: 14
                        spacing: 12
                        VectorIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            height: 16
                            source: row.modelData.iconAsset
                            color: row.tint
                        }
                        AppText {
                            anchors.verticalCenter: parent.verticalCenter
                            width: row.width - 28 - 16 - 12
                            rawText: row.modelData.tooltip
                            textStyle: Theme.styles.rowTitle
                            color: row.modelData.isActive ? row.tint : Theme.colors.text
                        }
                    }
                }
            }
        }
    }
}
