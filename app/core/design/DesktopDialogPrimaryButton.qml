import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The primary button of a desktop dialog; runs its action only when enabled and not loading.
Item {
    id: root
    property string label
    property bool buttonEnabled: true
    property bool loading: false
    readonly property bool tappable: buttonEnabled && !loading
    signal activated()

    implicitHeight: 44
    implicitWidth: Math.max(96, text.implicitWidth + 48)
    opacity: !buttonEnabled && !loading ? 0.4 : 1

    GradientBox {
        anchors.fill: parent
        radius: Theme.radius.control
        stops: root.buttonEnabled ? Theme.primaryButtonStops : Theme.primaryButtonDisabledStops
        shadow: root.buttonEnabled ? Theme.goldGlow : null
    }
    AppText {
        id: text
        anchors.centerIn: parent
        visible: !root.loading
        rawText: root.label
        upperCase: true
        textStyle: Theme.styles.buttonGold
        color: root.buttonEnabled ? Theme.colors.ctaText : Theme.primaryButtonDisabledText
    }
    LoadIndicateWidget { anchors.centerIn: parent; size: 18; visible: root.loading }
    HoverHandler { cursorShape: root.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor }
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; enabled: root.tappable; onTapped: root.activated() }
}
