import QtQuick
import Quillane

// Text in one of the named styles; upperCase draws the text in capitals (labels, eyebrows, buttons).
Text {
    property var textStyle: Theme.styles.body
    property bool upperCase: false
    property string rawText

    text: upperCase ? rawText.toUpperCase() : rawText
    color: Theme.colors.text
    font.family: textStyle.family
    font.pixelSize: textStyle.size
    font.weight: textStyle.weight
    font.letterSpacing: textStyle.spacing
    lineHeightMode: Text.ProportionalHeight
    lineHeight: textStyle.lineHeight > 0 ? textStyle.lineHeight : 1.0
    elide: Text.ElideRight
    textFormat: Text.PlainText
}
