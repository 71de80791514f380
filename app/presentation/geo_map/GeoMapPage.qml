import QtQuick
import QtQuick.Controls
import Quillane

// The map of places of the current space, made anew for each space. Not embedded, its Back closes
// it: a page with another below it on its stack goes back to that one; elsewhere back() tells its host.
Item {
    id: page
    property int section: 0
    property bool embedded: false
    signal back()
    objectName: "geoMapPage"
    // The content of the current space (for tests).
    readonly property Item content: builder.item

    function close() {
        if (page.StackView.view && page.StackView.index > 0)
            page.StackView.view.pop()
        else
            page.back()
    }

    Rectangle { anchors.fill: parent; color: Theme.colors.background }
    WorkspaceScopedBuilder {
        id: builder
        anchors.fill: parent
        content: Component {
            GeoMapScreenWidget {
                embedded: page.embedded
                onBack: page.close()
            }
        }
    }
}
