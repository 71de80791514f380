import QtQuick
import Quillane

// The people section of the home, chosen by its own width: laid out narrower than 720 px the narrow
// page, else the space selector above the desktop view, both made anew for each space.
Item {
    id: section
    property int section: 5
    property bool embedded: true
    property HomeMenuBloc menu: null
    readonly property bool narrow: width < 720
    readonly property alias content: loader.item
    objectName: "peopleSection"

    Loader {
        id: loader
        anchors.fill: parent
        // Waits for the first layout, so a narrow section never starts the desktop view.
        active: section.width > 0
        sourceComponent: section.narrow ? narrowPage : desktop
    }
    Component {
        id: narrowPage
        PeoplePage { menu: section.menu }
    }
    Component {
        id: desktop
        WorkspaceScopedBuilder {
            content: Component {
                Item {
                    id: scoped
                    property var familyId: null
                    readonly property alias view: desktopView
                    ArchiveScopeSelectorWidget {
                        id: selector
                        x: 24
                        y: 16
                    }
                    PeopleDesktopView {
                        id: desktopView
                        anchors.top: selector.bottom
                        anchors.topMargin: 4
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        familyId: scoped.familyId
                    }
                }
            }
        }
    }
}
