import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The primary button of a desktop dialog; runs its action only when enabled and not loading.
Item {
    id: root
    property string label
    property bool enabled_: true
    property bool loading: false
    readonly property bool tappable: enabled_ && !loading
    signal activated()

    implicitHeight: 44
    implicitWidth: Math.max(96, text.implicitWidth + 48)
    opacity: !enabled_ && !loading ? 0.4 : 1

    GradientBox {
        anchors.fill: parent
        radius: Theme.radius.control
        stops: root.enabled_ ? Theme.primaryButtonStops : Theme.primaryButtonDisabledStops
        shadow: root.enabled_ ? Theme.goldGlow : null
    }
    AppText {
        id: text
        anchors.centerIn: parent
        visible: !root.loading
        rawText: root.label
        upperCase: true
        textStyle: Theme.styles.buttonGold
        color: Theme.colors.ctaText
    }
    LoadIndicateWidget { anchors.centerIn: parent; size: 18; visible: root.loading }
    HoverHandler { cursorShape: root.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor }
    TapHandler { enabled: root.tappable; onTapped: root.activated() }
}
