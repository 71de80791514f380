import QtQuick
import Quillane

// A glyph of the toolkit's icon font by name ("wb_sunny", "check", …).
Text {
    property string name
    property real size: 16
    text: name
    color: Theme.colors.textDim
    font.family: Theme.iconFont
    font.pixelSize: size
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
}
