import QtQuick
import QtQuick.Controls
import Quillane

// The device's albums; "No media on this device" when there are none.
Item {
    id: view
    property var albums
    signal albumTapped(int row)
    objectName: "localGalleryAlbums"

    AppText {
        objectName: "localGalleryAlbumsEmpty"
        anchors.centerIn: parent
        visible: !view.albums || view.albums.count === 0
        color: Theme.colors.textDim
        rawText: L10n.current.localEmpty
    }
    ListView {
        anchors.fill: parent
        clip: true
        model: view.albums
        footer: Item { width: 1; height: 24 }
        ScrollBar.vertical: AppScrollBar {}
        delegate: LocalGalleryAlbumListItemWidget {
            required property int index
            required property string name
            required property string countText
            required property string cover
            required property int toneIndex
            width: ListView.view.width
            albumName: name
            albumCountText: countText
            coverPath: cover
            coverTone: toneIndex
            onTapped: view.albumTapped(index)
        }
    }
}
