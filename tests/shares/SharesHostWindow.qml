import QtQuick
import QtQuick.Controls
import Quillane

// The Links section as the desktop home embeds it, and the sheets opened as their callers open them:
// openPicker(familyId) then, with its choice, openSheet(target); each done() is counted.
ApplicationWindow {
    id: window
    objectName: "sharesHostWindow"
    width: 1280
    height: 860
    visible: true
    color: Theme.colors.background
    property var pickedTarget: undefined
    property int pickerDone: 0
    property var sheetResult: undefined
    property int sheetDone: 0

    function openPicker(familyId) {
        return ShareAlbumPickerWidget.show(page, familyId, function(target) {
            window.pickedTarget = target
            window.pickerDone += 1
        })
    }
    function openSheet(target) {
        return CreateShareSheetWidget.show(page, target, function(share) {
            window.sheetResult = share
            window.sheetDone += 1
        })
    }

    SharesPage {
        id: page
        objectName: "hostSharesPage"
        anchors.fill: parent
        embedded: true
    }
    AppNoticeHost {
        objectName: "noticeHost"
    }
}
