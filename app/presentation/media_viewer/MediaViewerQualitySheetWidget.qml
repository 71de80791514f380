import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The video's quality sheet: Auto and one row per rendition (the one in use marked), and while the
// video has no Full HD rendition the offer to ask the server for one. It closes before its choice
// is acted on: closeWith({ height }) (-1: Auto) or closeWith({ requestHd: true }).
AppBottomSheet {
    id: sheet
    objectName: "qualitySheet"
    // [{ label, height, selected }] as the video state gives them.
    property var rows: []
    // MediaViewerVideoState.HdControl: 0 none, 1 processing, 2 the button.
    property int hd: 0

    Column {
        width: parent.width
        topPadding: 10
        bottomPadding: 20
        spacing: 0

        AppSheetGrabber { anchors.horizontalCenter: parent.horizontalCenter }
        AppText {
            objectName: "qualityTitle"
            x: 24
            topPadding: 18
            bottomPadding: 8
            rawText: L10n.current.mediaViewerQualityTitle
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.textDim
        }
        Repeater {
            model: sheet.rows
            AbstractButton {
                objectName: "qualityRow_" + modelData.label
                width: parent.width
                height: 44
                focusPolicy: Qt.NoFocus
                onClicked: sheet.closeWith({ height: modelData.height })
                background: Rectangle { color: parent.hovered ? Theme.colors.surface2 : "transparent" }
                contentItem: Row {
                    leftPadding: 20
                    spacing: 8
                    Item {
                        width: 24
                        height: 44
                        AppIcon {
                            anchors.centerIn: parent
                            visible: modelData.selected
                            name: "check"
                            size: 18
                            color: Theme.colors.gold
                        }
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        rawText: modelData.label
                        textStyle: Theme.styles.bodyMedium
                        color: modelData.selected ? Theme.colors.gold : Theme.colors.text
                    }
                }
            }
        }
        Item {
            objectName: "qualityHdProcessing"
            visible: sheet.hd === 1
            width: parent.width
            height: visible ? 48 : 0
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 24
                spacing: 10
                LoadIndicateWidget { anchors.verticalCenter: parent.verticalCenter; size: 16 }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    rawText: L10n.current.mediaViewerQualityHdProcessing
                    textStyle: Theme.styles.bodySm
                    color: Theme.colors.textDim
                }
            }
        }
        Item {
            visible: sheet.hd === 2
            width: parent.width
            height: visible ? 64 : 0
            AbstractButton {
                objectName: "qualityUpgradeHd"
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                anchors.topMargin: 12
                focusPolicy: Qt.NoFocus
                onClicked: sheet.closeWith({ requestHd: true })
                background: Rectangle {
                    radius: Theme.radius.button
                    color: parent.hovered ? Theme.colors.goldFade : "transparent"
                    border.color: Theme.colors.gold
                    border.width: 1
                }
                contentItem: Row {
                    spacing: 8
                    anchors.centerIn: parent
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "hd"; size: 20; color: Theme.colors.gold }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        rawText: L10n.current.mediaViewerQualityUpgradeHd
                        textStyle: Theme.styles.bodyMedium
                        color: Theme.colors.gold
                    }
                }
            }
        }
    }
}
