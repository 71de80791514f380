import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// The titled dialog frame of desktop forms: header with close button, body, actions.
Popup {
    id: dialog
    property string title
    property Component body
    property Component actions
    property real maximumWidth: 480
    property real bodyHeight: -1 // < 0: as tall as the body needs
    // False while a request the dialog started runs: then a click outside, Escape and the close
    // control do nothing.
    property bool dismissible: true

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(maximumWidth, (parent ? parent.width : maximumWidth + 48) - 48)
    height: Math.min(implicitHeight, (parent ? parent.height : implicitHeight + 48) - 48)
    modal: true
    focus: true
    padding: 0
    closePolicy: dismissible ? (Popup.CloseOnEscape | Popup.CloseOnPressOutside) : Popup.NoAutoClose
    Overlay.modal: Rectangle { color: Theme.barrier }
    background: Rectangle {
        color: Theme.colors.surfaceHi
        radius: Theme.radius.control
        border.color: Theme.colors.line
        border.width: 1
    }
    contentItem: ColumnLayout {
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.topMargin: 20
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            AppText {
                Layout.fillWidth: true
                rawText: dialog.title
                textStyle: Theme.styleWith(Theme.styles.h2, { size: 20 })
            }
            Item {
                objectName: "closeButton"
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                opacity: dialog.dismissible ? 1 : 0.4
                VectorIcon { anchors.centerIn: parent; width: 16; height: 16; source: "assets/vectors/icons/close.svg"; color: Theme.colors.textDim }
                HoverHandler { cursorShape: dialog.dismissible ? Qt.PointingHandCursor : Qt.ArrowCursor }
                TapHandler { onTapped: if (dialog.dismissible) dialog.close() }
            }
        }
        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.colors.line }
        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: dialog.bodyHeight < 0
            Layout.preferredHeight: dialog.bodyHeight >= 0 ? dialog.bodyHeight : (item ? item.implicitHeight : 0)
            sourceComponent: dialog.body
        }
        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.colors.line }
        Loader {
            Layout.fillWidth: true
            Layout.margins: 16
            sourceComponent: dialog.actions
        }
    }
}
