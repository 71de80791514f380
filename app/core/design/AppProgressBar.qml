import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The theme's linear progress: gold on a faded gold track, at least 2 high.
ProgressBar {
    id: control
    implicitHeight: 2
    background: Rectangle { implicitHeight: 2; color: Theme.colors.goldFade }
    contentItem: Item {
        Rectangle { width: control.visualPosition * parent.width; height: parent.height; color: Theme.colors.gold }
    }
}
