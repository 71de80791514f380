import QtQuick
import Quillane

// "New here? Create Account": a plain text and a tappable accent text.
Row {
    id: root
    property string lead
    property string link
    signal tapped()
    spacing: 0

    AppText {
        rawText: root.lead + " "
        textStyle: Theme.styles.body
        color: Theme.colors.textDim
    }
    AppText {
        objectName: "footerLink"
        rawText: root.link
        textStyle: Theme.styles.body
        color: Theme.colors.gold
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: root.tapped() }
    }
}
