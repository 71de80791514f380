import QtQuick
import Quillane

// The head of a person's screen: the cover face in an 88 px circle, the name (or "No name") and the
// faces count.
Column {
    id: header
    // A personEntity value.
    property var person: null
    objectName: "personDetailHeader"
    spacing: 0

    PersonCircleAvatarWidget {
        objectName: "personDetailAvatar"
        anchors.horizontalCenter: parent.horizontalCenter
        diameter: 88
        url: header.person ? header.person.thumbUrl : ""
        faceBox: header.person ? header.person.thumbBbox : null
    }
    Item { width: 1; height: 12 }
    AppText {
        objectName: "personDetailName"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, header.width - 32)
        horizontalAlignment: Text.AlignHCenter
        maximumLineCount: 1
        rawText: header.person && header.person.name !== "" ? header.person.name : L10n.current.peopleUnnamed
        textStyle: Theme.styleWith(Theme.styles.h1, { size: 26 })
    }
    Item { width: 1; height: 6 }
    AppText {
        objectName: "personDetailCount"
        anchors.horizontalCenter: parent.horizontalCenter
        rawText: header.person ? L10n.current.peoplePhotosCount(header.person.facesCount) : ""
        textStyle: Theme.styles.caption
        color: Theme.colors.textDim
    }
}
