import QtQuick
import QtQuick.Controls.Basic
import Quillane

// A window that opens the gallery filter panel on its own, without a gallery: the test fills the
// panel's holder itself.
ApplicationWindow {
    id: win
    width: 1000
    height: 900
    visible: true
    color: Theme.colors.background
    property var panel: null

    Item {
        id: page
        anchors.fill: parent
        Grid {
            anchors.fill: parent
            anchors.margins: 24
            columns: 6
            spacing: 6
            Repeater {
                model: 36
                Rectangle {
                    width: (page.width - 48 - 30) / 6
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
    Component {
        id: panelComponent
        GalleryFilterPanelWidget { }
    }
    function open() {
        panel = AppSheets.show(panelComponent, page, {}, function() { win.panel = null })
        return panel
    }
}
