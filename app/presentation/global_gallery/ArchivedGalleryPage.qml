import QtQuick
import Quillane

// The archived media of the current space; made anew, with a fresh gallery, whenever the space
// changes. Restore takes the place of archive in its selection bar.
Item {
    id: root
    objectName: "archivedGalleryPage"
    property bool embedded: true
    // The home hands every section page its number.
    property int section: -1

    WorkspaceScopedBuilder {
        anchors.fill: parent
        content: Component {
            GlobalGalleryScopedPage {
                pageTitle: L10n.current.galleryArchivedTitle
                scopeFilter: ({ archivedOnly: true })
                followWorkspace: true
                embedded: root.embedded
            }
        }
    }
}
