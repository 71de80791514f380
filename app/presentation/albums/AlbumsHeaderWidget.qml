import QtQuick
import Quillane

// The albums list's header: brand mark, title and counts, the grid | list | search segments and the
// help tour over the layout switch.
Item {
    id: header
    property int albumCount: 0
    property real itemCount: 0
    property bool listLayout: false
    signal layoutChosen(bool list)
    objectName: "albumsHeader"
    height: 64

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            sourceSize: Qt.size(56, 56)
            source: Theme.dark ? "qrc:/assets/vectors/brand/aperture_dark.svg"
                                 : "qrc:/assets/vectors/brand/aperture_light.svg"
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            AppText { rawText: L10n.current.albumsHeaderTitle; textStyle: Theme.styles.h2; color: Theme.colors.text }
            AppText {
                objectName: "albumsSubtitle"
                rawText: L10n.current.albumsSubtitle(header.albumCount, header.itemCount)
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.gold
            }
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        AlbumsSegmentButtonWidget {
            objectName: "albumsGridButton"
            CoachMark.key: CoachMarkKeys.albumsLayoutKey
            icon: "grid_view"
            highlighted: !header.listLayout
            onClicked: header.layoutChosen(false)
        }
        AlbumsSegmentButtonWidget { objectName: "albumsListButton"; icon: "view_list"; highlighted: header.listLayout; onClicked: header.layoutChosen(true) }
        // Search: drawn, no action yet.
        AlbumsSegmentButtonWidget { icon: "search" }
        CoachMarkHelpButtonWidget {
            objectName: "albumsHelpButton"
            anchors.verticalCenter: parent.verticalCenter
            size: 32
            targets: function() {
                return [{ key: CoachMarkKeys.albumsLayoutKey, title: L10n.current.coachAlbumsLayoutTitle,
                          body: L10n.current.coachAlbumsLayoutDesc }]
            }
        }
    }
}
