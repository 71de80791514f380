import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// A labelled slider of the editor; `committed` fires when the handle is let go.
RowLayout {
    id: row
    property var pal
    property string label
    property alias from: slider.from
    property alias to: slider.to
    property alias value: slider.value
    property alias stepSize: slider.stepSize
    signal committed(real value)
    spacing: 10

    AppText { Layout.preferredWidth: 110; rawText: row.label; textStyle: Theme.styles.bodySm; color: row.pal.text; elide: Text.ElideRight }
    Slider {
        id: slider
        objectName: "slider"
        Layout.fillWidth: true
        onPressedChanged: if (!pressed) row.committed(value)
        onMoved: if (!pressed) row.committed(value)
        background: Rectangle {
            x: slider.leftPadding; y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.availableWidth; height: 4; radius: 2
            color: row.pal.surfaceHi
            Rectangle { width: slider.visualPosition * parent.width; height: parent.height; radius: 2; color: row.pal.gold }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: 18; height: 18; radius: 9
            color: row.pal.goldBright
            border.color: row.pal.goldDeep
        }
    }
    AppText { Layout.preferredWidth: 44; horizontalAlignment: Text.AlignRight; rawText: slider.value.toFixed(2); textStyle: Theme.styles.caption; color: row.pal.textDim }
}
