import QtQuick
import Quillane

// The row that leads to the hidden people: the whole row is the tap target. With a tap action (the
// desktop's dialog) it runs that; without one it pushes the hidden people page for the family id.
Rectangle {
    id: entry
    property int count: 0
    property var familyId: null
    property var tapAction: null
    objectName: "peopleHiddenEntry"
    implicitHeight: 60
    height: implicitHeight
    radius: Theme.clampRadius(Theme.radius.media, width, height)
    color: hover.hovered ? Theme.colors.surface2 : Theme.colors.surface
    border.width: 1
    border.color: Theme.colors.line

    function tap() {
        if (tapAction)
            tapAction()
        else
            Navigation.open(PeopleRoutes.hidden, familyId === null || familyId === undefined ? undefined : familyId, function() {})
    }

    VectorIcon {
        id: icon
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        source: "assets/vectors/icons/eye_off.svg"
        color: Theme.colors.textDim
    }
    Column {
        anchors.left: icon.right
        anchors.leftMargin: 14
        anchors.right: chevron.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        AppText {
            width: parent.width
            rawText: L10n.current.peopleHiddenEntryTitle
            textStyle: Theme.styles.rowTitle
        }
        AppText {
            objectName: "peopleHiddenEntryCount"
            width: parent.width
            rawText: L10n.current.peopleHiddenCount(entry.count)
            textStyle: Theme.styles.caption
            color: Theme.colors.textDim
        }
    }
    VectorIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        source: "assets/vectors/icons/chevron_right.svg"
        color: Theme.colors.textDim
    }
    MouseArea {
        id: hover
        readonly property bool hovered: containsMouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: entry.tap()
    }
}
