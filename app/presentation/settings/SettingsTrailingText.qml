import QtQuick
import Quillane

// A row's trailing value, in capitals.
AppText {
    property string text
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    rawText: text
    upperCase: true
    textStyle: Theme.styles.eyebrow
    color: Theme.colors.textDim
}
