import QtQuick
import QtQuick.Controls.Basic
import Quillane

// A narrow window that opens the gallery menu sheet with three entries. Each entry writes down, when
// it runs, whether the sheet was still showing; done() writes "done".
ApplicationWindow {
    id: win
    width: 640
    height: 900
    visible: true
    color: Theme.colors.background
    property var log: []
    property var sheet: null

    function note(what) { log = log.concat([what]) }
    function noteEntry(name) { note(name + (sheet && sheet.visible ? " while open" : " after closing")) }

    Item {
        id: page
        anchors.fill: parent
        Grid {
            anchors.fill: parent
            anchors.margins: 16
            columns: 4
            spacing: 4
            Repeater {
                model: 24
                Rectangle {
                    width: (page.width - 32 - 12) / 4
                    height: width
                    radius: Theme.radius.media
                    gradient: Gradient {
                        GradientStop { position: 0; color: Theme.placeholderGradient(index)[0] }
                        GradientStop { position: 1; color: Theme.placeholderGradient(index)[2] }
                    }
                }
            }
        }
    }

    readonly property list<QtObject> entries: [
        GlobalGalleryMenuEntry { icon: "assets/vectors/icons/restore.svg"; label: "Archived"; onTap: win.noteEntry("archived") },
        GlobalGalleryMenuEntry { icon: "assets/vectors/icons/trash.svg"; label: "Trash"; onTap: win.noteEntry("trash") },
        GlobalGalleryMenuEntry { icon: "assets/vectors/icons/settings.svg"; label: L10n.current.settings; onTap: win.noteEntry("settings") }
    ]

    function open() {
        const list = []
        for (let i = 0; i < entries.length; ++i)
            list.push(entries[i])
        sheet = GlobalGalleryMenuSheet.show(page, list, function() { win.note("done") })
        return sheet
    }
}
