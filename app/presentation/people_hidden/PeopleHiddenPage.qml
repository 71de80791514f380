import QtQuick
import Quillane

// The hidden people of a space as a page of its own (narrow). Argument: the family id, none for the
// personal store. Returns nothing; the people screen below does not reload.
AppPage {
    id: page
    objectName: "peopleHiddenPage"
    readonly property alias bloc: blocProvider.holder

    // Made once the navigator has handed in the argument.
    StateHolderProvider { id: blocProvider; type: "PeopleHiddenBloc"; active: false }
    Component.onCompleted: Qt.callLater(function() {
        blocProvider.argument = page.argument === undefined ? null : page.argument
        blocProvider.active = true
        page.bloc.start()
    })

    Rectangle { anchors.fill: parent; color: Theme.colors.bgDeep }
    BasicAppBar {
        id: appBar
        anchors.top: parent.top
        width: parent.width
        hasBackAction: true
        onBack: page.back()
        title: Component {
            AppText {
                objectName: "peopleHiddenTitle"
                rawText: L10n.current.peopleHiddenTitle
                textStyle: Theme.styleWith(Theme.styles.h1, { size: 20 })
            }
        }
    }
    PeopleHiddenListWidget {
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        bloc: page.bloc
    }
}
