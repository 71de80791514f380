import QtQuick
import Quillane

// List and grid chips; the current mode is highlighted.
Row {
    id: toggle
    property LocalGalleryDesktopController controller
    spacing: 4
    LocalGalleryPillButton {
        objectName: "localViewListChip"
        label: L10n.current.localViewList
        filled: toggle.controller.listMode
        onActivated: toggle.controller.setListMode(true)
    }
    LocalGalleryPillButton {
        objectName: "localViewGridChip"
        label: L10n.current.localViewGrid
        filled: !toggle.controller.listMode
        onActivated: toggle.controller.setListMode(false)
    }
}
