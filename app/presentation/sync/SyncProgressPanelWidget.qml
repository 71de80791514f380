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
        Rectangle {
            id: track
            objectName: "syncProgressBar"
            Layout.fillWidth: true
            implicitHeight: 4
            clip: true
            color: Theme.colors.line
            readonly property bool indeterminate: SyncBloc.total < 1
            Rectangle {
                visible: !track.indeterminate
                width: track.width * SyncBloc.progress
                height: 4
                color: Theme.colors.gold
                Behavior on width { NumberAnimation { duration: 240 } }
            }
            Rectangle {
                id: runner
                visible: track.indeterminate
                width: track.width * 0.3
                height: 4
                color: Theme.colors.gold
                NumberAnimation on x {
                    running: track.indeterminate && panel.visible && SyncBloc.running
                    from: -runner.width
                    to: track.width
                    duration: 1200
                    loops: Animation.Infinite
                }
            }
        }
    }
}
