import QtQuick
import Quillane

// The profile section of the home: the narrow page while it is laid out narrower than 720 px, else
// the desktop view on the home's profile holder.
Item {
    id: section
    property int section: 3
    property bool embedded: true
    // The desktop home's holder; the narrow page keeps its own.
    property ProfileBloc profileBloc: null
    objectName: "profileSection"
    readonly property bool narrow: width < 720
    readonly property alias content: loader.item

    Component {
        id: desktop
        ProfileDesktopView { bloc: section.profileBloc }
    }
    Component {
        id: narrowPage
        ProfilePage {}
    }
    Loader {
        id: loader
        anchors.fill: parent
        // Waits for the first layout, so a narrow section never starts the desktop view.
        active: section.width > 0 && (section.narrow || section.profileBloc !== null)
        sourceComponent: section.narrow ? narrowPage : desktop
    }
}
