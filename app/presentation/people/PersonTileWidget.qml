import QtQuick
import Quillane

// One person in the people grid: the round face picture, the name ("No name" when empty) and the
// photo count. In selection mode a tap selects or unselects; otherwise the desktop grid's open
// action runs, and without one (narrow) the person's detail is pushed. With an act action (desktop),
// outside selection mode and with the right to edit people, a round "more" button at the picture's
// top right opens the actions menu and runs the act action with the chosen one.
Item {
    id: tile
    // A personEntity value.
    property var person
    property PeopleBloc bloc: null
    property bool selectionMode: false
    property bool selected: false
    // Desktop only: shows the person in place.
    property var openAction: null
    // Desktop only: act(person, action) runs a person action; menu(anchor, done) opens the actions
    // menu below anchor and gives the chosen one.
    property var actAction: null
    property var menuAction: null
    readonly property bool showsActions: actAction !== null && menuAction !== null && !selectionMode &&
                                         WorkspaceCubit.permissions.canEditPeople
    objectName: "personTile"

    readonly property string shownName: person && person.name !== "" ? person.name : L10n.current.peopleUnnamed
    readonly property real pictureSide: Math.max(0, Math.min(width, height - 40))

    function tap() {
        if (!person || !bloc)
            return
        if (selectionMode) {
            bloc.togglePerson(person.id)
        } else if (openAction) {
            openAction(person)
        } else {
            const owner = bloc
            Navigation.open(PeopleRoutes.personDetail, { person: person, familyId: bloc.familyId }, function(result) {
                if (!result || !owner)
                    return
                if (result.openMerge === true)
                    owner.toggleSelectionMode(true, result.personId)
                else if (result.changed === true)
                    owner.refresh()
            })
        }
    }

    Item {
        id: picture
        width: tile.pictureSide
        height: tile.pictureSide
        anchors.horizontalCenter: parent.horizontalCenter
        PersonCircleAvatarWidget {
            anchors.centerIn: parent
            diameter: parent.width - 8
            url: tile.person ? tile.person.thumbUrl : ""
            faceBox: tile.person ? tile.person.thumbBbox : null
            borderColor: tile.selectionMode && tile.selected ? Theme.colors.gold : Theme.colors.line
            borderWidth: tile.selectionMode && tile.selected ? 2 : 1
        }
        Rectangle {
            objectName: "personSelectionMark"
            visible: tile.selectionMode
            x: 4
            y: 4
            width: 24
            height: 24
            radius: 12
            color: tile.selected ? Theme.colors.gold : Theme.colors.surface
            border.width: tile.selected ? 0 : 1.5
            border.color: Theme.colors.textDim
            VectorIcon {
                visible: tile.selected
                anchors.centerIn: parent
                width: 14
                height: 14
                source: "assets/vectors/icons/check.svg"
                color: Theme.colors.ctaText
            }
        }
    }
    AppText {
        id: nameText
        objectName: "personTileName"
        anchors.top: picture.bottom
        anchors.topMargin: 6
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        maximumLineCount: 1
        rawText: tile.shownName
        textStyle: Theme.styles.rowTitle
        color: tile.person && tile.person.name !== "" ? Theme.colors.text : Theme.colors.textDim
    }
    AppText {
        objectName: "personTileCount"
        anchors.top: nameText.bottom
        anchors.topMargin: 2
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        maximumLineCount: 1
        rawText: tile.person ? L10n.current.peoplePhotosCount(tile.person.facesCount) : ""
        textStyle: Theme.styles.caption
        color: Theme.colors.textDim
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.tap()
    }
    // Above the tile's own click area, so its clicks open the menu rather than the person.
    Rectangle {
        id: actions
        objectName: "personTileActions"
        visible: tile.showsActions
        x: picture.x + picture.width - width - 6
        y: 6
        width: 30
        height: 30
        radius: 15
        color: actionsArea.containsMouse ? Theme.colors.surface2 : Theme.colors.surfaceHi
        border.width: 1
        border.color: Theme.colors.line
        VectorIcon {
            anchors.centerIn: parent
            width: 16
            height: 16
            source: "assets/vectors/icons/more_horizontal.svg"
            color: Theme.colors.textDim
        }
        MouseArea {
            id: actionsArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                const act = tile.actAction
                const person = tile.person
                tile.menuAction(actions, function(action) {
                    if (action !== undefined && action !== null && act)
                        act(person, action)
                })
            }
        }
    }
}
