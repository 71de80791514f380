import QtQuick
import Quillane

// A search of one space: the field, a 1 px divider, the results and the selection bar, over a
// SearchBloc of its own that lives as long as this widget.
Item {
    id: root
    objectName: "searchScreen"
    // The space searched (absent: the personal space); read once, when the widget is made.
    property var familyId: undefined
    // The field's back action; without one, back closes the current page.
    property var backAction: null
    readonly property SearchBloc bloc: provider.holder

    StateHolderProvider {
        id: provider
        type: "SearchBloc"
        argument: root.familyId
    }

    Loader {
        anchors.fill: parent
        active: root.bloc !== null
        sourceComponent: Item {
            SearchFieldWidget {
                id: field
                width: parent.width
                bloc: root.bloc
                backAction: root.backAction
            }
            AppDivider {
                id: divider
                anchors.top: field.bottom
                width: parent.width
            }
            SearchResultsView {
                anchors.top: divider.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: selectionBar.top
                bloc: root.bloc
            }
            SearchSelectionBarWidget {
                id: selectionBar
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                bloc: root.bloc
            }
        }
    }
}
