import QtQuick
import Quillane

// One hidden person: avatar, name and count, and the "Show" pill (a loader while its request runs).
Rectangle {
    id: row
    property var person
    property bool processing: false
    signal unhide()
    objectName: "peopleHiddenRow"
    implicitHeight: 68
    height: implicitHeight
    radius: Theme.clampRadius(Theme.radius.media, width, height)
    color: Theme.colors.surface
    border.width: 1
    border.color: Theme.colors.line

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
        anchors.right: pill.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        AppText {
            objectName: "peopleHiddenRowName"
            width: parent.width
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
        id: pill
        objectName: "peopleHiddenShow"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(72, showText.implicitWidth + 32)
        height: 32
        radius: height / 2
        color: pillHover.hovered && !row.processing ? Theme.colors.goldFade : "transparent"
        border.width: 1
        border.color: Theme.colors.gold
        AppText {
            id: showText
            anchors.centerIn: parent
            visible: !row.processing
            rawText: L10n.current.peopleHiddenShow
            upperCase: true
            textStyle: Theme.styles.buttonGold
            color: Theme.colors.gold
        }
        LoadIndicateWidget {
            objectName: "peopleHiddenShowLoader"
            anchors.centerIn: parent
            size: 16
            visible: row.processing
        }
        MouseArea {
            id: pillHover
            readonly property bool hovered: containsMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: row.processing ? Qt.ArrowCursor : Qt.PointingHandCursor
            // While its request runs the pill takes no taps.
            onClicked: if (!row.processing) row.unhide()
        }
    }
}
