import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Quillane

// The branded confirmation dialog. `actions` are {label, value, iconAsset, primary, destructive, enabled};
// `finished(chosen, value)` reports the chosen action's value, or chosen = false when dismissed.
Popup {
    id: dialog
    property string eyebrow
    property string title
    property string message
    property Component detail: null
    property var actions: []
    property bool vertical: false
    property bool barrierDismissible: true
    property bool done: false
    signal finished(bool chosen, var value)

    // Vertical: primary actions first, then the others, each in the given order.
    readonly property var orderedActions: {
        if (!vertical)
            return actions
        var first = [], rest = []
        for (var i = 0; i < actions.length; ++i)
            (actions[i].primary ? first : rest).push(actions[i])
        return first.concat(rest)
    }

    function choose(action) {
        if (action.enabled === false || done)
            return
        done = true
        finished(true, action.value)
        close()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(380, (parent ? parent.width : 428) - 48)
    modal: true
    focus: true
    padding: 0
    closePolicy: barrierDismissible ? (Popup.CloseOnPressOutside | Popup.CloseOnEscape) : Popup.NoAutoClose
    onClosed: {
        if (!done) {
            done = true
            finished(false, undefined)
        }
        destroy()
    }
    Overlay.modal: Rectangle { color: Theme.barrier }
    background: Item {}

    contentItem: PortraitCornerBracketsWidget {
        implicitHeight: card.implicitHeight
        // The card's soft shadow, 40 px below it. A glow of its rectangle rather than a blur of its
        // picture: a 61-sample blur built its shader the first time a dialog opened, which held the
        // interface for seconds on a software renderer.
        RectangularGlow {
            x: card.x
            y: card.y + 40
            width: card.width
            height: card.height
            glowRadius: 30
            spread: 0
            cornerRadius: cardFill.radius + glowRadius
            color: Theme.dark ? "#8C000000" : "#38000000"
        }
        Rectangle {
            id: cardFill
            anchors.fill: card
            radius: Theme.radius.media
            color: Theme.colors.surface
            border.color: Theme.colors.line
            border.width: 1
        }
        ColumnLayout {
            id: card
            width: parent.width
            spacing: 0
            Item { Layout.preferredHeight: 28 }
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 64
                Layout.preferredHeight: 64
                radius: Theme.radius.media
                color: Theme.colors.surfaceHi
                border.color: Theme.colors.line
                border.width: 1
                VectorIcon {
                    anchors.centerIn: parent
                    width: 38
                    height: 38
                    source: Theme.dark ? "assets/vectors/brand/aperture_dark.svg" : "assets/vectors/brand/aperture_light.svg"
                }
            }
            AppText {
                Layout.topMargin: 16
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                horizontalAlignment: Text.AlignHCenter
                rawText: dialog.eyebrow === "" ? "Quillane" : "Quillane · " + dialog.eyebrow
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.gold
            }
            AppText {
                objectName: "dialogTitle"
                Layout.topMargin: 12
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                horizontalAlignment: Text.AlignHCenter
                rawText: dialog.title
                textStyle: Theme.styleWith(Theme.styles.h2, { lineHeight: 1.15 })
                wrapMode: Text.Wrap
            }
            AppText {
                Layout.topMargin: 12
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                horizontalAlignment: Text.AlignHCenter
                rawText: dialog.message
                textStyle: Theme.styleWith(Theme.styles.bodySm, { size: 13, lineHeight: 1.55, spacing: 0 })
                color: Theme.colors.textDim
                wrapMode: Text.Wrap
            }
            Loader {
                Layout.topMargin: 16
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                active: dialog.detail !== null
                visible: active
                sourceComponent: dialog.detail
            }
            GridLayout {
                objectName: "dialogActions"
                Layout.topMargin: 24
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                visible: dialog.orderedActions.length > 0
                columns: dialog.vertical ? 1 : Math.max(1, dialog.orderedActions.length)
                rowSpacing: 12
                columnSpacing: 12
                Repeater {
                    model: dialog.orderedActions
                    DialogButton {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: modelData.label
                        iconAsset: modelData.iconAsset || ""
                        primary: !!modelData.primary
                        destructive: !!modelData.destructive
                        enabled: modelData.enabled !== false
                        onClicked: dialog.choose(modelData)
                    }
                }
            }
            Item { Layout.preferredHeight: 22 }
        }
    }
}
