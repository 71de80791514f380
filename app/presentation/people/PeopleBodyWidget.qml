import QtQuick
import Quillane

// The body of the people screen by status: the loader, the error view, the empty view (nobody at
// all), or the grid (which may show nobody when the search matches no one).
Item {
    id: body
    property PeopleBloc bloc: null
    property Component grid
    readonly property Item gridItem: gridLoader.item
    objectName: "peopleBody"

    readonly property string status: bloc ? bloc.status : "initial"

    LoadIndicateWidget {
        objectName: "peopleLoading"
        anchors.centerIn: parent
        size: 50
        visible: body.status === "initial" || body.status === "loading"
    }
    PeopleErrorWidget {
        anchors.fill: parent
        visible: body.status === "failure"
        bloc: body.bloc
    }
    PeopleEmptyWidget {
        anchors.fill: parent
        visible: body.status === "loaded" && body.bloc.peopleCount === 0
    }
    Loader {
        id: gridLoader
        anchors.fill: parent
        active: body.status === "loaded" && body.bloc.peopleCount > 0
        sourceComponent: body.grid
    }
}
