import QtQuick
import Quillane

// Refresh and Filter beside the media type bar of the desktop timeline. Both act only on a loaded
// gallery; Filter is highlighted while the gallery's filter is not empty.
Row {
    id: root
    property GlobalGalleryBloc bloc: null
    spacing: 12

    component ActionButton: Rectangle {
        id: action
        property string icon
        property string label
        property bool highlighted: false
        signal clicked()
        height: 40
        width: actionRow.implicitWidth + 28
        radius: Theme.clampRadius(Theme.radius.button, width, height)
        color: "transparent"
        border.width: 1
        border.color: highlighted ? Theme.colors.gold : Theme.colors.line
        Row {
            id: actionRow
            anchors.centerIn: parent
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: action.icon
                size: 16
                color: action.highlighted ? Theme.colors.gold : Theme.colors.textDim
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                rawText: action.label
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: action.highlighted ? Theme.colors.gold : Theme.colors.textDim
            }
        }
        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: action.clicked() }
    }

    ActionButton {
        objectName: "galleryRefreshAction"
        icon: "refresh"
        label: L10n.current.galleryRefresh
        onClicked: if (root.bloc && root.bloc.isLoaded) root.bloc.refresh()
    }
    ActionButton {
        objectName: "galleryFilterAction"
        icon: "filter_list"
        label: L10n.current.filterTitle
        highlighted: root.bloc !== null && root.bloc.isLoaded && !root.bloc.filterIsEmpty
        onClicked: GalleryFilterPanel.show(root, root.bloc)
    }
}
