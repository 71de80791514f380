import QtQuick
import Quillane

// Stands in for a section whose screen has not landed yet: its title on the page background.
Item {
    id: placeholder
    property int section: 0
    property bool embedded: true
    objectName: "homeSectionPlaceholder"

    Column {
        anchors.centerIn: parent
        spacing: 12
        VectorIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 56
            opacity: 0.5
            source: Theme.dark ? "assets/vectors/brand/aperture_dark.svg" : "assets/vectors/brand/aperture_light.svg"
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            textStyle: Theme.styles.h2
            rawText: L10n.current[HomeSections.labelKeyFor(placeholder.section)] || ""
            color: Theme.colors.text
        }
        AppDivider {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            color: Theme.colors.gold
        }
    }
}
