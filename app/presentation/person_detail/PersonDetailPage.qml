import QtQuick
import Quillane

// Stands in for a person's detail page until that screen lands. Argument: {person, familyId}.
// Closes with nothing.
AppPage {
    id: page
    objectName: "personDetailPage"
    readonly property var person: argument ? argument.person : null

    Rectangle { anchors.fill: parent; color: Theme.colors.background }
    DesktopWindowChromeWidget { id: chrome; width: parent.width }
    BasicAppBar {
        id: appBar
        anchors.top: chrome.bottom
        width: parent.width
        hasBackAction: true
        onBack: page.back()
    }
    Column {
        anchors.centerIn: parent
        spacing: 12
        PersonCircleAvatarWidget {
            anchors.horizontalCenter: parent.horizontalCenter
            diameter: 88
            url: page.person ? page.person.thumbUrl : ""
            faceBox: page.person ? page.person.thumbBbox : null
        }
        AppText {
            objectName: "personDetailName"
            anchors.horizontalCenter: parent.horizontalCenter
            rawText: page.person && page.person.name !== "" ? page.person.name : L10n.current.peopleUnnamed
            textStyle: Theme.styleWith(Theme.styles.h1, { size: 26 })
        }
    }
}
