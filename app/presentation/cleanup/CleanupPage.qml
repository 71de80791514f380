import QtQuick
import Quillane

// The clean-up review of the current space, made anew for each space.
Item {
    id: page
    property int section: 0
    property bool embedded: false
    signal back()
    objectName: "cleanupPage"
    readonly property Item content: builder.item

    Rectangle { anchors.fill: parent; color: Theme.colors.background }
    WorkspaceScopedBuilder {
        id: builder
        anchors.fill: parent
        content: Component {
            CleanupScreenWidget {
                embedded: page.embedded
                onBack: page.back()
            }
        }
    }
}
