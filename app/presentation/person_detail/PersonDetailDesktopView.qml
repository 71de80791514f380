import QtQuick
import Quillane

// Stands in for a person's detail on the desktop until that screen lands: the person's face and
// name, and Back, which runs the close action.
Item {
    id: detail
    // A personEntity value.
    property var person
    property var familyId: null
    // Show the people grid again; reload the people; close and start a merge with the person.
    signal closeRequested()
    signal changed()
    signal mergeRequested(double personId)
    objectName: "personDetailDesktopView"

    BorderedBackButton {
        objectName: "personDetailBack"
        x: 24
        y: 24
        hasAction: true
        onActivated: detail.closeRequested()
    }
    Column {
        anchors.centerIn: parent
        spacing: 12
        PersonCircleAvatarWidget {
            anchors.horizontalCenter: parent.horizontalCenter
            diameter: 88
            url: detail.person ? detail.person.thumbUrl : ""
            faceBox: detail.person ? detail.person.thumbBbox : null
        }
        AppText {
            objectName: "personDetailName"
            anchors.horizontalCenter: parent.horizontalCenter
            rawText: detail.person && detail.person.name !== "" ? detail.person.name : L10n.current.peopleUnnamed
            textStyle: Theme.styleWith(Theme.styles.h1, { size: 26 })
        }
    }
}
