import QtQuick
import QtQuick.Layouts
import Quillane

// The family's albums as cards (the family form, so the default album reads as the shared one);
// columns ⌊width ÷ 240⌋ clamped to 2..5 on the desktop, 2 on the phone; the grid does not scroll.
ColumnLayout {
    id: section
    property var albums: []
    property bool desktop: true
    signal albumTapped(var album)
    readonly property int columns: desktop ? Math.max(2, Math.min(5, Math.floor(width / 240))) : 2
    readonly property real cellWidth: (width - (columns - 1) * 12) / columns
    objectName: "familyDetailAlbums"
    spacing: 12

    FamilyDetailSectionHeaderWidget {
        Layout.fillWidth: true
        desktop: section.desktop
        title: L10n.current.uploadFamilyAlbumsHeader
    }
    AppText {
        objectName: "familyDetailAlbumsEmpty"
        visible: section.albums.length === 0
        rawText: L10n.current.familyDetailAlbumsEmpty
        color: Theme.colors.textDim
    }
    Grid {
        Layout.fillWidth: true
        columns: section.columns
        rowSpacing: 12
        columnSpacing: 12
        Repeater {
            model: section.albums
            AlbumsGridCardWidget {
                required property var modelData
                objectName: "familyDetailAlbumCard"
                width: section.cellWidth
                height: section.cellWidth / 0.72
                album: modelData
                inFamily: true
                hasLongPress: false
                onTapped: section.albumTapped(modelData)
            }
        }
    }
}
