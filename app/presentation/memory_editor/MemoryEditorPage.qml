import QtQuick
import QtQuick.Controls
import Quillane

// The memory editor: the bar with the title, delete and save; the music bar; the album picker at
// the left and the memory's frames at the right. Argument: {familyId, memoryId (null: a new memory),
// isUserCreated}. Closes with true after a save or a delete; the close button closes with false at
// once, dropping what was not saved.
AppPage {
    id: page
    objectName: "memoryEditorPage"
    readonly property MemoryEditorCubit editor: host.cubit

    MemoryEditorHost { id: host }
    property bool started: false
    function startOnce() {
        if (started || argument === undefined)
            return
        started = true
        host.open(argument)
    }
    Component.onCompleted: startOnce()
    // The navigator may hand the argument in just after the page was built.
    onArgumentChanged: startOnce()

    function confirmDelete() {
        AppDialogs.showAlert(page, L10n.current.memoryEditorDeleteConfirmBody, L10n.current.commonDelete,
                             L10n.current.commonCancel, L10n.current.memoryEditorDeleteConfirmTitle,
                             { destructive: true, onConfirm: function() { page.editor.delete_() } })
    }

    // Reactions to the state: the loaded title once the memory is there, and each save or delete
    // outcome once.
    property bool wasPrefilling: false
    property real handledNonce: 0
    onEditorChanged: if (editor) wasPrefilling = editor.prefilling
    Connections {
        target: page.editor
        function onStateChanged() {
            const editor = page.editor
            if (page.wasPrefilling && !editor.prefilling)
                topBar.showTitle(editor.title)
            page.wasPrefilling = editor.prefilling
            if (editor.actionNonce === page.handledNonce)
                return
            if (editor.status === "saved" || editor.status === "deleted") {
                page.handledNonce = editor.actionNonce
                page.closeWith(true)
            } else if (editor.status === "failed") {
                page.handledNonce = editor.actionNonce
                FamilyNotices.show(editor.errorMessage.length > 0 ? editor.errorMessage : L10n.current.errorGeneric)
            }
        }
    }

    Rectangle { anchors.fill: parent; color: Theme.colors.background }

    MemoryEditorTopBarWidget {
        id: topBar
        anchors.top: parent.top
        width: parent.width
        editor: page.editor
        onCloseTapped: page.closeWith(false)
        onDeleteTapped: page.confirmDelete()
    }
    MemoryEditorMusicBarWidget {
        id: musicBar
        anchors.top: topBar.bottom
        width: parent.width
        height: visible ? implicitHeight : 0
        visible: !!page.editor && !page.editor.prefilling && !page.editor.hasPrefillError
        editor: page.editor
        onClicked: host.chooseMusic()
    }

    Item {
        id: body
        anchors.top: musicBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        readonly property bool prefilling: !!page.editor && page.editor.prefilling
        readonly property bool failed: !!page.editor && page.editor.hasPrefillError

        LoadIndicateWidget {
            objectName: "memoryEditorPrefilling"
            anchors.centerIn: parent
            size: 28
            visible: body.prefilling
        }
        AppText {
            objectName: "memoryEditorPrefillError"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 480)
            horizontalAlignment: Text.AlignHCenter
            visible: !body.prefilling && body.failed
            rawText: page.editor ? page.editor.prefillError : ""
            wrapMode: Text.Wrap
            color: Theme.colors.textFaint
        }
        Item {
            anchors.fill: parent
            visible: !!page.editor && !body.prefilling && !body.failed

            MemoryEditorPickerWidget {
                id: pickerPane
                width: Math.round((parent.width - 1) * 3 / 5)
                height: parent.height
                editor: page.editor
            }
            Rectangle {
                id: paneDivider
                anchors.left: pickerPane.right
                width: 1
                height: parent.height
                color: Theme.colors.line
            }
            MemoryEditorCompositionWidget {
                anchors.left: paneDivider.right
                anchors.right: parent.right
                height: parent.height
                editor: page.editor
            }
        }
    }
}
