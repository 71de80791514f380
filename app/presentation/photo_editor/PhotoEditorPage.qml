import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// The photo editor as a page of its own, below the window's title bar. Its argument is
// the editor's state holder; once the editor is left the page closes with true, and whoever opened it
// reads the finished image from the state holder.
AppPage {
    id: page
    objectName: "photoEditorPage"
    readonly property PhotoEditorBloc bloc: page.argument ? page.argument : null
    background: Rectangle { color: Theme.colors.bgDeep }
    // Escape and the undo keys reach the editor as soon as it is shown.
    StackView.onActivated: if (editor.item) editor.item.forceActiveFocus()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Loader {
            id: editor
            Layout.fillWidth: true
            Layout.fillHeight: true
            active: page.bloc !== null
            sourceComponent: PhotoEditorScreen {
                bloc: page.bloc
            }
            onLoaded: item.forceActiveFocus()
        }
    }

    Connections {
        target: page.bloc
        function onClosed() { page.closeWith(true) }
    }
}
