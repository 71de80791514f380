import QtQuick
import Quillane

// The map of places of the current space, made anew for each space.
Item {
    id: page
    property int section: 0
    property bool embedded: false
    signal back()
    objectName: "geoMapPage"
    // The content of the current space (for tests).
    readonly property Item content: builder.item

    Rectangle { anchors.fill: parent; color: Theme.colors.background }
    WorkspaceScopedBuilder {
        id: builder
        anchors.fill: parent
        content: Component {
            GeoMapScreenWidget {
                embedded: page.embedded
                onBack: page.back()
            }
        }
    }
}
