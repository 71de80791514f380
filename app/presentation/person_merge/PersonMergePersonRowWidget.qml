import QtQuick
import Quillane

// One person to choose as the merge target: the avatar, the name (or "No name") and the count, and
// a round mark at the right (gold with a check when chosen); gold-bordered when chosen. The whole
// row is the tap target.
Rectangle {
    id: row
    property var person: null
    property bool selected: false
    signal tapped()
    objectName: "personMergeRow"
    implicitHeight: 64
    radius: Theme.clampRadius(Theme.radius.media, width, height)
    color: Theme.colors.surface
    border.width: selected ? 1.5 : 1
    border.color: selected ? Theme.colors.gold : Theme.colors.line

    PersonCircleAvatarWidget {
        id: avatar
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        diameter: 44
        url: row.person ? row.person.thumbUrl : ""
        faceBox: row.person ? row.person.thumbBbox : null
    }
    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: mark.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        AppText {
            objectName: "personMergeRowName"
            width: parent.width
            maximumLineCount: 1
            rawText: row.person && row.person.name !== "" ? row.person.name : L10n.current.peopleUnnamed
            textStyle: Theme.styles.rowTitle
        }
        AppText {
            width: parent.width
            rawText: row.person ? L10n.current.peoplePhotosCount(row.person.facesCount) : ""
            textStyle: Theme.styles.caption
            color: Theme.colors.textDim
        }
    }
    Rectangle {
        id: mark
        objectName: "personMergeRowMark"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        radius: 11
        color: row.selected ? Theme.colors.gold : "transparent"
        border.width: row.selected ? 0 : 1.5
        border.color: Theme.colors.textDim
        VectorIcon {
            visible: row.selected
            anchors.centerIn: parent
            width: 13
            height: 13
            source: "assets/vectors/icons/check.svg"
            color: Theme.colors.ctaText
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.tapped()
    }
}
