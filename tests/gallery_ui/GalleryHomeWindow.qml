import QtQuick
import QtQuick.Controls
import Quillane

// The signed-in home at 1440 x 900 with its sidebar and sections, and the notice host.
ApplicationWindow {
    id: window
    objectName: "galleryHomeWindow"
    width: 1440
    height: 900
    visible: true
    color: Theme.colors.background
    HomePage {
        anchors.fill: parent
    }
    AppNoticeHost {
        objectName: "noticeHost"
    }
}
