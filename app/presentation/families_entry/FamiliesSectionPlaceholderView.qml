import QtQuick
import Quillane

// Stands in, inside the desktop families section, for a view that has not landed yet (a family's
// detail, the join view): the section's placeholder with a back button.
Item {
    id: view
    property string title
    signal backRequested()
    objectName: "familiesSectionPlaceholder"

    BorderedBackButton {
        objectName: "familiesPlaceholderBack"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 24
        size: 32
        iconSize: 16
        hasAction: true
        onActivated: view.backRequested()
    }
    AppText {
        objectName: "familiesPlaceholderTitle"
        anchors.centerIn: parent
        textStyle: Theme.styles.h2
        rawText: view.title
        color: Theme.colors.text
    }
}
