import QtQuick
import Quillane

// The search layer of the desktop gallery section: the search of the gallery's space, with back
// running the section's action (it closes the layer).
Rectangle {
    id: root
    objectName: "desktopSearchView"
    property var familyId: undefined
    property var backAction: null
    readonly property SearchBloc bloc: screen.bloc
    color: Theme.colors.background

    SearchScreenWidget {
        id: screen
        anchors.fill: parent
        anchors.topMargin: 10
        familyId: root.familyId
        backAction: root.backAction
    }
}
