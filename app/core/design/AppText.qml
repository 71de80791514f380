import QtQuick
import Quillane

// Text in one of the named styles; upperCase draws the text in capitals (labels, eyebrows, buttons).
Text {
    id: label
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
    // Qt adds the extra line height below the glyphs; split it above and below like the design does.
    readonly property real halfLeading: textStyle.lineHeight > 1 ? (textStyle.lineHeight - 1) * metrics.height / 2 : 0
    topPadding: halfLeading
    bottomPadding: -halfLeading
    elide: Text.ElideRight
    textFormat: Text.PlainText

    FontMetrics {
        id: metrics
        font: label.font
    }
}
