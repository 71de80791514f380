import QtQuick
import Quillane

// The EXIF row of the windowed layout; empty until the EXIF panel comes.
Item {
    required property MediaViewerSession session
    implicitHeight: 0
}
