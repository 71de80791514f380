import QtQuick
import QtQuick.Controls.Basic
import Quillane

// A stand-in page of the device gallery that opens the upload destination sheet.
ApplicationWindow {
    id: win
    width: 1100
    height: 820
    visible: true
    color: Theme.colors.background
    property var sheet: null
    property var result: null
    property int finishedCount: 0

    Item {
        id: page
        anchors.fill: parent
        Grid {
            anchors.fill: parent
            anchors.margins: 24
            columns: 6
            spacing: 8
            Repeater {
                model: 30
                Rectangle {
                    width: (page.width - 48 - 40) / 6
                    height: width * 0.75
                    radius: Theme.radius.media
                    gradient: Gradient {
                        GradientStop { position: 0; color: Theme.placeholderGradient(index)[0] }
                        GradientStop { position: 1; color: Theme.placeholderGradient(index)[2] }
                    }
                }
            }
        }
    }

    function openSheet(photos, videos, count, bytes) {
        sheet = UploadToAlbumSheet.show(page, photos, videos, count, bytes, function(r) {
            win.result = r === undefined ? null : r
            win.finishedCount++
            win.sheet = null
        }, { blurSource: page })
        return sheet
    }
}
