import QtQuick
import Quillane

// No albums: a folder icon and "No albums yet".
Column {
    objectName: "albumsEmptyState"
    spacing: 12
    AppIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "folder"; size: 48; color: Theme.colors.textFaint }
    AppText { anchors.horizontalCenter: parent.horizontalCenter; rawText: L10n.current.albumsEmpty; textStyle: Theme.styles.body; color: Theme.colors.textDim }
}
