import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quillane

// A window that opens the edit history the way the viewer does, and keeps its answer.
ApplicationWindow {
    id: window
    objectName: "editVersionsWindow"
    width: 1280
    height: 800
    visible: true
    color: Theme.colors.background
    property var answer: undefined
    property int answers: 0

    function openHistory(mediaId, fileName, canEdit) {
        answer = undefined
        return EditVersionsPage.show(window.contentItem, mediaId, fileName, canEdit, function(changed) {
            window.answer = changed
            window.answers += 1
        })
    }
    function chooseTheme(id) { ThemeSettings.choose(id) }
}
