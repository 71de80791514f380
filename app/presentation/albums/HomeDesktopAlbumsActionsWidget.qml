import QtQuick
import Quillane

// The albums face's actions beside the media type bar: Refresh (a reload with its loader).
Row {
    id: actions
    property AlbumsListBloc bloc
    spacing: 12
    Rectangle {
        objectName: "albumsRefreshButton"
        height: 40
        width: refreshRow.implicitWidth + 28
        radius: Theme.clampRadius(Theme.radius.button, width, height)
        color: "transparent"
        border.width: 1
        border.color: Theme.colors.line
        Row {
            id: refreshRow
            anchors.centerIn: parent
            spacing: 8
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "refresh"; size: 16; color: Theme.colors.textDim }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                rawText: L10n.current.galleryRefresh
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.textDim
            }
        }
        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: if (actions.bloc) actions.bloc.reload() }
    }
}
