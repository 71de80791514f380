import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// The bar along the bottom while selecting: the selection's summary, the destination and the send
// button. A new bar starts at "My Archive".
Rectangle {
    id: bar
    property LocalGalleryDesktopController controller
    objectName: "localSelectionBar"
    implicitHeight: 72
    color: Theme.colors.surface

    LocalSelectionBarState {
        id: destinations
        hasPhoto: bar.controller.selectionHasPhoto
        hasVideo: bar.controller.selectionHasVideo
        Component.onCompleted: load()
    }
    readonly property alias destinations: destinations

    Component {
        id: createSheet
        CreateAlbumSheetWidget {}
    }
    function createAlbum() {
        const sheet = createSheet.createObject(Overlay.overlay, { familyId: 0 })
        sheet.finished.connect(function(album) {
            if (album && album.id > 0)
                destinations.albumCreated(album.id, album.name)
            sheet.destroy()
        })
        sheet.open()
    }

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.colors.line
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 28
        anchors.rightMargin: 28
        spacing: 16
        Column {
            Layout.fillWidth: true
            spacing: 2
            AppText {
                textStyle: Theme.styles.rowTitle
                rawText: L10n.current.localSelectedCount(bar.controller.selectedCount).toUpperCase()
            }
            AppText {
                objectName: "localSelectionSummary"
                textStyle: Theme.styles.mini
                color: Theme.colors.textDim
                rawText: bar.controller.selectionSummary
            }
        }
        AppText {
            textStyle: Theme.styles.mini
            upperCase: true
            color: Theme.colors.textFaint
            rawText: L10n.current.localDestination
        }
        Rectangle {
            id: destinationButton
            objectName: "localDestinationButton"
            Layout.maximumWidth: 240
            implicitWidth: Math.min(240, destinationRow.implicitWidth + 24)
            implicitHeight: 36
            radius: Theme.radius.control
            color: "transparent"
            border.color: Theme.colors.line
            Row {
                id: destinationRow
                anchors.centerIn: parent
                spacing: 6
                AppText {
                    width: Math.min(implicitWidth, 190)
                    textStyle: Theme.styles.rowTitle
                    rawText: destinations.label
                }
                AppIcon {
                    name: "expand_more"
                    size: 16
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    destinations.refreshEntries()
                    menu.open()
                }
            }
            Popup {
                id: menu
                objectName: "localDestinationMenu"
                y: -height - 8
                width: 300
                padding: 6
                background: Rectangle {
                    color: Theme.colors.surface2
                    border.color: Theme.colors.line
                    radius: Theme.radius.control
                }
                contentItem: Column {
                    Repeater {
                        model: destinations.entries
                        delegate: Item {
                            width: 288
                            height: model.header ? 28 : 40
                            AppText {
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.left: parent.left
                                anchors.leftMargin: model.header ? 8 : 34
                                width: parent.width - anchors.leftMargin - 8
                                textStyle: model.header ? Theme.styles.mini : Theme.styles.rowTitle
                                color: model.header ? Theme.colors.textFaint : model.create ? Theme.colors.gold : Theme.colors.text
                                rawText: model.text
                            }
                            AppIcon {
                                visible: !model.header
                                anchors.verticalCenter: parent.verticalCenter
                                x: 10
                                name: model.create ? "add" : "check"
                                size: 16
                                color: Theme.colors.gold
                                opacity: model.create || model.checked ? 1 : 0
                            }
                            MouseArea {
                                anchors.fill: parent
                                enabled: !model.header
                                onClicked: {
                                    menu.close()
                                    if (destinations.isCreateEntry(index))
                                        bar.createAlbum()
                                    else
                                        destinations.choose(index)
                                }
                            }
                        }
                    }
                }
            }
        }
        DesktopDialogSecondaryButton {
            objectName: "localSelectionCancel"
            implicitWidth: 120
            implicitHeight: 40
            label: L10n.current.commonCancel.toUpperCase()
            onActivated: bar.controller.exitSelection()
        }
        GoldCtaButton {
            objectName: "localSendButton"
            Layout.preferredWidth: 190
            buttonHeight: 40
            label: L10n.current.localSendToStowen.toUpperCase()
            enabled: bar.controller.canSend
            opacity: enabled ? 1 : 0.4
            onActivated: bar.controller.send(destinations.targetContext, destinations.familyId, destinations.albumId)
        }
    }
}
