import QtQuick
import QtQuick.Layouts
import Quillane

// Picking a liquidating family's items to move into the personal space. Argument: the family id.
// Closes with true when the whole selection moved, and also when it is left after anything moved.
AppPage {
    id: page
    objectName: "evacuationMovePage"
    property EvacuationMoveBloc bloc: EvacuationMoveBloc { }

    property bool started: false
    onArgumentChanged: {
        if (started || argument === undefined)
            return
        started = true
        bloc.open(argument)
    }
    Connections {
        target: page.bloc
        function onNoticeRequested(message) { FamilyNotices.show(message) }
        function onCloseRequested() { page.closeWith(true) }
    }
    function leave() {
        if (bloc.anythingMoved)
            page.closeWith(true)
        else
            page.back()
    }

    Rectangle { anchors.fill: parent; color: Theme.colors.background }
    BasicAppBar {
        id: appBar
        anchors.top: parent.top
        width: parent.width
        hasBackAction: true
        onBack: page.leave()
        title: Component {
            AppText { objectName: "evacuationMoveTitle"; rawText: L10n.current.evacuationMovePageTitle; textStyle: Theme.styles.h3 }
        }
    }

    Item {
        id: body
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: selectionBar.top

        LoadIndicateWidget { anchors.centerIn: parent; size: 50; visible: page.bloc.status === "loading" }
        AppText {
            objectName: "evacuationMoveMessage"
            anchors.centerIn: parent
            visible: page.bloc.status === "failure" || page.bloc.status === "empty"
            rawText: page.bloc.status === "failure" ? L10n.current.evacuationLoadError : L10n.current.evacuationMoveEmpty
            color: Theme.colors.textDim
        }
        AlbumDetailGridWidget {
            id: grid
            objectName: "evacuationMoveGrid"
            anchors.fill: parent
            anchors.leftMargin: 3
            visible: page.bloc.status === "loaded"
            files: page.bloc.media
            selectionMode: true
            onCellTapped: (index, id) => page.bloc.toggle(id)
            onCellLongPressed: (index, id) => page.bloc.toggle(id)
        }
        AppBusyLayer {
            objectName: "evacuationMoveBusyLayer"
            anchors.fill: parent
            visible: page.bloc.isMoving
        }
    }

    Rectangle {
        id: selectionBar
        objectName: "evacuationMoveSelectionBar"
        anchors.bottom: parent.bottom
        width: parent.width
        height: barColumn.implicitHeight + 12 + 12
        color: Theme.colors.background
        Rectangle { width: parent.width; height: 1; color: Theme.colors.line }
        ColumnLayout {
            id: barColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 12
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 8
            AppText {
                objectName: "evacuationMoveSelectedCount"
                rawText: L10n.current.evacuationMoveSelectedCount(page.bloc.selectedCount)
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.textDim
            }
            GoldCtaButton {
                objectName: "evacuationMoveConfirm"
                Layout.fillWidth: true
                buttonHeight: 44
                label: L10n.current.evacuationMoveConfirm(page.bloc.selectedCount)
                enabled: page.bloc.selectedCount > 0 && !page.bloc.isMoving
                opacity: enabled ? 1 : 0.4
                onActivated: page.bloc.submit()
            }
        }
    }
}
