import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// A strip at the top of the device gallery while the engine runs; no height otherwise.
Item {
    id: panel
    objectName: "syncProgressPanel"
    clip: true
    implicitHeight: SyncBloc.running ? content.implicitHeight + 20 : 0
    Behavior on implicitHeight { NumberAnimation { duration: 240; easing.type: Easing.InOutQuad } }

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        anchors.leftMargin: 28
        anchors.rightMargin: 28
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            AppText {
                Layout.fillWidth: true
                textStyle: Theme.styles.mini
                upperCase: true
                color: Theme.colors.gold
                rawText: L10n.current.syncUploading
            }
            AppText {
                objectName: "syncProgressText"
                textStyle: Theme.styles.mini
                color: Theme.colors.textDim
                rawText: SyncBloc.progressText
            }
        }
        ProgressBar {
            Layout.fillWidth: true
            implicitHeight: 4
            from: 0
            to: 1
            value: SyncBloc.progress
            indeterminate: SyncBloc.total < 1
            background: Rectangle { color: Theme.colors.line; implicitHeight: 4 }
            contentItem: Item {
                implicitHeight: 4
                Rectangle {
                    width: parent.parent.indeterminate ? parent.width * 0.3 : parent.parent.visualPosition * parent.width
                    height: 4
                    color: Theme.colors.gold
                    x: parent.parent.indeterminate ? (parent.width * 0.7) * shift.value : 0
                    NumberAnimation on x { id: shift; property real value: 0; running: false }
                }
            }
        }
    }
}
