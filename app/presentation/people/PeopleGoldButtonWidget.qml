import QtQuick
import Quillane

// The gold button of the narrow person pages: the primary button, drawn disabled (at 40 %) when not
// active; while loading a small loader takes the label's place and taps are ignored.
Item {
    id: gold
    property string label
    property bool active: true
    property bool loading: false
    readonly property bool tappable: active && !loading
    signal activated()
    height: 52
    opacity: active || loading ? 1 : 0.4
    GradientBox {
        anchors.fill: parent
        radius: Theme.radius.button
        stops: gold.active || gold.loading ? Theme.primaryButtonStops : Theme.primaryButtonDisabledStops
        shadow: gold.tappable ? Theme.goldGlow : null
    }
    LoadIndicateWidget { anchors.centerIn: parent; size: 22; visible: gold.loading }
    AppText {
        anchors.centerIn: parent
        visible: !gold.loading
        rawText: gold.label
        upperCase: true
        textStyle: Theme.styles.buttonGold
        color: gold.active ? Theme.colors.ctaText : Theme.primaryButtonDisabledText
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: gold.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: if (gold.tappable) gold.activated()
    }
}
