import QtQuick
import Quillane

// The members of one stack in the desktop gallery section: a header with back and Ungroup, the
// paged list and the selection bar, on a gallery state holder of its own. Made anew for every stack.
Item {
    id: root
    objectName: "desktopStackView"
    required property real stackId
    property string title
    property var familyId: undefined
    property GlobalGalleryBloc bloc: GlobalGalleryBloc { }
    signal back()
    // The stack was ungrouped: the section reloads its gallery and closes this view.
    signal dissolved()

    Component.onCompleted: bloc.startScoped(familyId, { stackId: stackId })
    Component.onDestruction: bloc.close()
    Connections {
        target: root.bloc
        function onFailureShown(message) { root.bloc.showNotice(message) }
        function onStateChanged() { if (root.bloc.stackDissolved) root.dissolved() }
    }

    function confirmUnstack() {
        const t = L10n.current
        AppDialogs.showAlert(root, t.selectionUnstackConfirmBody, t.selectionUnstackAction, t.cancel,
                             t.selectionUnstackConfirmTitle,
                             { onConfirm: function() { root.bloc.ungroup(root.stackId, t.selectionUnstackSuccess, t.selectionUnstackError) } })
    }

    Item {
        id: header
        width: parent.width
        height: 84
        BorderedBackButton {
            id: backButton
            objectName: "stackBack"
            anchors.left: parent.left
            anchors.leftMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            size: 36
            hasAction: true
            onActivated: root.back()
        }
        AppText {
            anchors.left: backButton.right
            anchors.leftMargin: 12
            anchors.right: ungroup.left
            anchors.verticalCenter: parent.verticalCenter
            rawText: root.title
            textStyle: Theme.styles.h1
            color: Theme.colors.text
            elide: Text.ElideRight
        }
        AppText {
            id: ungroup
            objectName: "stackUngroup"
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            rawText: L10n.current.selectionUnstackAction
            textStyle: Theme.styles.bodyMedium
            color: Theme.colors.gold
            TapHandler { onTapped: root.confirmUnstack() }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }
    AppDivider { id: divider; anchors.top: header.bottom; width: parent.width }
    GlobalGalleryListView {
        anchors.top: divider.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: selectionBar.top
        bloc: root.bloc
    }
    GlobalGallerySelectionBarWidget {
        id: selectionBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        bloc: root.bloc
    }
}
