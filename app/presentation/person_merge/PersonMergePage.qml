import QtQuick
import Quillane

// Stands in for the merge page until it lands. Argument: the selected people (personEntity values).
// Closes with nothing.
AppPage {
    id: page
    objectName: "personMergePage"
    readonly property var people: argument || []

    Rectangle { anchors.fill: parent; color: Theme.colors.background }
    DesktopWindowChromeWidget { id: chrome; width: parent.width }
    BasicAppBar {
        id: appBar
        anchors.top: chrome.bottom
        width: parent.width
        hasBackAction: true
        onBack: page.back()
        title: Component {
            AppText { rawText: L10n.current.peopleMergeTitle; textStyle: Theme.styles.h3 }
        }
    }
    Flow {
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        padding: 24
        spacing: 12
        Repeater {
            model: page.people
            PersonCircleAvatarWidget {
                required property var modelData
                diameter: 56
                url: modelData.thumbUrl
                faceBox: modelData.thumbBbox
            }
        }
    }
}
