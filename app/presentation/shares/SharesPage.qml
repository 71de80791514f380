import QtQuick
import Quillane

// The links of the current space, built anew for each space. Embedded in the desktop shell it has
// no back button; as a page of its own (narrow) it has one.
Item {
    id: page
    property int section: 0
    property bool embedded: false
    signal back()
    objectName: "sharesPage"
    // The content of the current space (for tests).
    readonly property Item content: builder.item

    Rectangle { anchors.fill: parent; color: Theme.colors.background }

    WorkspaceScopedBuilder {
        id: builder
        anchors.fill: parent
        content: Component {
            SharesScreenWidget {
                embedded: page.embedded
                onBack: page.back()
            }
        }
    }
}
