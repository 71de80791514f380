import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The theme's linear progress: gold on a faded gold track, at least 2 high; indeterminate runs.
ProgressBar {
    id: control
    implicitHeight: 2
    background: Rectangle { implicitHeight: 2; color: Theme.colors.goldFade }
    contentItem: Item {
        clip: true
        Rectangle {
            visible: !control.indeterminate
            width: control.visualPosition * parent.width
            height: parent.height
            color: Theme.colors.gold
        }
        // Without a known end a third of the track runs across it.
        Rectangle {
            id: runner
            visible: control.indeterminate
            width: parent.width / 3
            height: parent.height
            color: Theme.colors.gold
            NumberAnimation on x {
                running: control.indeterminate && control.visible
                from: -runner.width
                to: runner.parent.width
                duration: 1200
                loops: Animation.Infinite
            }
        }
    }
}
