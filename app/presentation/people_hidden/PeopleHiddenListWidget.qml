import QtQuick
import QtQuick.Controls
import Quillane

// The hidden people by status: the loader, the failure text, "No hidden people", or the rows. A
// row's "Show" brings its person back; `showPressed` tells each press.
Item {
    id: body
    property PeopleHiddenBloc bloc: null
    signal showPressed()
    objectName: "peopleHiddenList"

    readonly property string status: bloc ? bloc.status : "loading"

    LoadIndicateWidget {
        anchors.centerIn: parent
        size: 50
        visible: body.status === "loading"
    }
    AppText {
        objectName: "peopleHiddenFailure"
        anchors.centerIn: parent
        visible: body.status === "failure"
        rawText: L10n.current.peopleErrorTitle
        textStyle: Theme.styles.body
        color: Theme.colors.textDim
    }
    AppText {
        objectName: "peopleHiddenEmpty"
        anchors.centerIn: parent
        visible: body.status === "loaded" && list.count === 0
        rawText: L10n.current.peopleHiddenEmpty
        textStyle: Theme.styleWith(Theme.styles.h2, { size: 18 })
        color: Theme.colors.textDim
    }
    ListView {
        id: list
        anchors.fill: parent
        anchors.margins: 16
        visible: body.status === "loaded"
        clip: true
        spacing: 10
        boundsBehavior: Flickable.StopAtBounds
        model: body.bloc ? body.bloc.people : null
        ScrollBar.vertical: AppScrollBar {}
        delegate: Item {
            id: cell
            required property var person
            required property double personId
            // Clear of the scroll bar.
            width: ListView.view.width - 12
            height: row.height
            PeopleHiddenRowWidget {
                id: row
                width: parent.width
                person: cell.person
                processing: body.bloc ? body.bloc.processingIds.indexOf(cell.personId) >= 0 : false
                onUnhide: {
                    body.showPressed()
                    body.bloc.unhide(cell.personId, L10n.current.peopleUnhideError)
                }
            }
        }
    }
    Connections {
        target: body.bloc
        function onMessageChanged() {
            if (body.bloc.message !== "")
                body.bloc.showNotice(body.bloc.message)
        }
    }
}
