import QtQuick
import QtQuick.Controls
import Quillane

// What a new link points at: the personal albums or the memories of the space, on two tabs. Both
// lists load once when the sheet opens; a failed load shows the tab's empty text. It closes with the
// chosen shareTarget, or nothing.
AppBottomSheet {
    id: sheet
    property var familyId: null
    // "albums" or "memories".
    property string tab: "albums"
    readonly property alias loads: pickerCubit
    objectName: "shareAlbumPickerSheet"
    maxHeightFraction: 0.7

    ShareTargetPickerCubit { id: pickerCubit }
    Component.onCompleted: pickerCubit.start(sheet.familyId)

    function memoryTitle(memory) {
        if (memory.isOnThisDay)
            return L10n.current.memoriesOnThisDay
        return memory.title !== "" ? memory.title : L10n.current.shareTypeMemory
    }

    Item {
        width: parent.width
        height: sheet.sheetMaxHeight

        AppSheetGrabber {
            id: grabber
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
        }
        Row {
            id: tabs
            anchors.top: grabber.bottom
            anchors.topMargin: 16
            x: 24
            spacing: 8
            Repeater {
                model: [{ key: "albums", label: L10n.current.sharePickerTabAlbums },
                        { key: "memories", label: L10n.current.sharePickerTabMemories }]
                AppChip {
                    required property var modelData
                    objectName: "sharePickerTab_" + modelData.key
                    implicitHeight: 32
                    implicitWidth: Math.max(96, implicitContentWidth + 28)
                    label: modelData.label.toUpperCase()
                    checkable: false
                    checked: sheet.tab === modelData.key
                    onClicked: sheet.tab = modelData.key
                }
            }
        }
        Item {
            id: body
            anchors.top: tabs.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 16
            anchors.rightMargin: 16

            readonly property bool loading: sheet.tab === "albums" ? pickerCubit.albumsLoading : pickerCubit.memoriesLoading
            readonly property var rows: sheet.tab === "albums" ? pickerCubit.albums : pickerCubit.memories

            LoadIndicateWidget {
                objectName: "sharePickerLoading"
                anchors.centerIn: parent
                size: 40
                visible: body.loading
            }
            AppText {
                objectName: "sharePickerEmpty"
                anchors.centerIn: parent
                visible: !body.loading && body.rows.length === 0
                rawText: sheet.tab === "albums" ? L10n.current.shareAlbumPickerEmpty : L10n.current.shareMemoryPickerEmpty
                textStyle: Theme.styles.body
                color: Theme.colors.textDim
            }
            ListView {
                id: albumList
                objectName: "sharePickerAlbums"
                anchors.fill: parent
                visible: sheet.tab === "albums" && !body.loading && body.rows.length > 0
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: pickerCubit.albums
                ScrollBar.vertical: AppScrollBar { policy: ScrollBar.AsNeeded; visible: albumList.contentHeight > albumList.height }
                footer: Item { width: 1; height: 24 }
                delegate: ShareTargetRowWidget {
                    required property var modelData
                    objectName: "sharePickerRow"
                    width: albumList.width
                    title: modelData.name
                    coverUrl: modelData.coverThumbUrls.length > 0 ? modelData.coverThumbUrls[0] : ""
                    count: modelData.itemCount
                    onTapped: sheet.closeWith(ShareTarget.album(modelData))
                }
            }
            ListView {
                id: memoryList
                objectName: "sharePickerMemories"
                anchors.fill: parent
                visible: sheet.tab === "memories" && !body.loading && body.rows.length > 0
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: pickerCubit.memories
                ScrollBar.vertical: AppScrollBar { policy: ScrollBar.AsNeeded; visible: memoryList.contentHeight > memoryList.height }
                footer: Item { width: 1; height: 24 }
                delegate: ShareTargetRowWidget {
                    required property var modelData
                    objectName: "sharePickerRow"
                    width: memoryList.width
                    title: sheet.memoryTitle(modelData)
                    coverUrl: modelData.coverThumbUrl
                    count: modelData.fileCount
                    onTapped: sheet.closeWith(ShareTarget.memory(modelData, title))
                }
            }
        }
    }
}
