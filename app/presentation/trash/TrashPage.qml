import QtQuick
import Quillane

// The trash of the current space, built anew for each space.
Item {
    id: page
    property int section: 0
    property bool embedded: false
    signal back()
    objectName: "trashPage"
    // The content of the current space (for tests).
    readonly property Item content: builder.item

    Rectangle { anchors.fill: parent; color: Theme.colors.background }

    WorkspaceScopedBuilder {
        id: builder
        anchors.fill: parent
        content: Component {
            TrashScreenWidget {
                embedded: page.embedded
                onBack: page.back()
            }
        }
    }
}
