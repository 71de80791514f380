import QtQuick
import Quillane

// All · Photos · Videos with their counts; a tap reloads the gallery with that media type.
Item {
    id: root
    property GlobalGalleryBloc bloc: null
    visible: bloc !== null && bloc.isLoaded
    implicitHeight: visible ? 56 : 0
    implicitWidth: chips.implicitWidth + 32

    readonly property var items: bloc ? [
        { label: L10n.current.all, count: bloc.totalFiles, type: 0 },
        { label: L10n.current.photos, count: bloc.totalPhotos, type: 1 },
        { label: L10n.current.videos, count: bloc.totalVideos, type: 2 }
    ] : []

    Flickable {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        contentWidth: chips.implicitWidth
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Row {
            id: chips
            height: parent.height
            spacing: 8
            Repeater {
                model: root.items
                Item {
                    id: chip
                    required property var modelData
                    readonly property bool selected: root.bloc && root.bloc.mediaType === modelData.type
                    objectName: "mediaTypeChip" + modelData.type
                    height: chips.height
                    width: label.implicitWidth + 28
                    GradientBox {
                        anchors.fill: parent
                        visible: chip.selected
                        radius: Theme.radius.pill
                    }
                    Rectangle {
                        anchors.fill: parent
                        visible: !chip.selected
                        radius: Theme.clampRadius(Theme.radius.pill, width, height)
                        color: Theme.colors.surface2
                        border.width: 1
                        border.color: Theme.colors.line
                    }
                    AppText {
                        id: label
                        anchors.centerIn: parent
                        // Without known totals the chip names its kind only.
                        rawText: chip.modelData.count === "" ? chip.modelData.label
                                                             : chip.modelData.label + " · " + chip.modelData.count
                        upperCase: true
                        textStyle: Theme.styles.eyebrow
                        color: chip.selected ? Theme.colors.ctaText : Theme.colors.textDim
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.bloc.reload(chip.modelData.type)
                    }
                }
            }
        }
    }
}
