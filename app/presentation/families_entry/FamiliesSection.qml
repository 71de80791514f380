import QtQuick
import Quillane

// The families section of the home: the narrow entry page while it is laid out narrower than 720 px,
// else the desktop section with its in-place navigator.
Item {
    id: section
    property int section: 2
    property bool embedded: true
    objectName: "familiesSection"
    readonly property bool narrow: width < 720
    readonly property alias content: loader.item

    Loader {
        id: loader
        anchors.fill: parent
        // Waits for the first layout, so a narrow section never starts the desktop view.
        active: section.width > 0
        source: section.narrow ? "FamiliesEntryPage.qml" : "FamiliesEntryDesktopView.qml"
    }
}
