import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The EXIF panel in a sheet (the fullscreen info action): at most 640 wide and 85 % of the window's
// height, a handle, and the panel scrolling inside. It follows the live viewer state.
AppBottomSheet {
    id: sheet
    objectName: "viewerExifSheet"
    required property MediaViewerSession session
    maximumWidth: 640
    maxHeightFraction: 0.85

    Column {
        width: parent.width
        Item { width: 1; height: 12 }
        Rectangle {
            x: (parent.width - width) / 2
            width: 36
            height: 4
            radius: 2
            color: Theme.colors.line
        }
        Item { width: 1; height: 8 }
        Flickable {
            id: scroller
            objectName: "viewerExifSheetScroll"
            width: parent.width
            height: Math.min(panel.implicitHeight, sheet.sheetMaxHeight - 24)
            contentHeight: panel.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: AppScrollBar { policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
            MediaViewerExifSectionWidget {
                id: panel
                width: scroller.width
                session: sheet.session
            }
        }
    }
}
