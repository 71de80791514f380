import QtQuick
import Quillane

// The search as a full-window page (opened by the narrow gallery's search button) with the argument
// {familyId}: the search of that space; back closes the page.
AppPage {
    id: page
    objectName: "searchPage"
    readonly property SearchBloc bloc: body.item ? body.item.bloc : null

    Rectangle { anchors.fill: parent; color: Theme.colors.background }
    // A pushed page receives its argument after it is made: the search starts once it is there.
    Loader {
        id: body
        anchors.top: parent.top
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: page.argument !== undefined
        sourceComponent: SearchScreenWidget {
            familyId: page.argument && page.argument.familyId !== undefined ? page.argument.familyId : undefined
        }
    }
}
