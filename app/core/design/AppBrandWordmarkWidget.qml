import QtQuick
import Quillane

// "Quillane" in the display font: the first two letters in the primary colour, the rest in the secondary.
Text {
    readonly property string name: "Quillane"
    textFormat: Text.StyledText
    text: "<font color='" + Theme.colors.gold + "'>" + name.substring(0, 2) + "</font><font color='"
          + Theme.secondary + "'>" + name.substring(2) + "</font>"
    font.family: Theme.displayFont
    font.pixelSize: 20
    font.weight: 700
    font.letterSpacing: 0
    lineHeightMode: Text.ProportionalHeight
    lineHeight: 1.0
    elide: Text.ElideRight
    maximumLineCount: 1
}
