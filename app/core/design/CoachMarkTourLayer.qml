import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Quillane

// One coach-mark tour over the whole window: the dimmed window around a spotlight on the current
// target and the card that explains it. Any tap on the dim advances; the controls below get nothing.
Item {
    id: layer
    objectName: "coachMarkLayer"
    // [{title, body, circular, rect}], rectangles in window coordinates taken when the tour started.
    property var steps: []
    property int index: 0
    readonly property var step: steps[index]
    readonly property bool last: index >= steps.length - 1
    signal finished()
    // The window's overlay layer, above every page and dialog.
    readonly property Item windowOverlay: Overlay.overlay

    function advance() {
        if (last)
            finish()
        else
            index += 1
    }
    function finish() {
        if (!visible)
            return
        visible = false
        finished()
    }

    anchors.fill: parent
    z: 1000000

    Canvas {
        id: dim
        objectName: "coachMarkDim"
        anchors.fill: parent
        readonly property rect spot: Qt.rect(layer.step.rect.x - 6, layer.step.rect.y - 6,
                                             layer.step.rect.width + 12, layer.step.rect.height + 12)
        readonly property color dimColor: Theme.dark ? "#D808090A" : "#B3000000"
        onSpotChanged: requestPaint()
        onDimColorChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = Math.min(Theme.radius.control, spot.width / 2, spot.height / 2)
            const shape = function() {
                if (layer.step.circular)
                    ctx.ellipse(spot.x, spot.y, spot.width, spot.height)
                else
                    ctx.roundedRect(spot.x, spot.y, spot.width, spot.height, r, r)
            }
            ctx.beginPath()
            ctx.rect(0, 0, width, height)
            shape()
            ctx.fillRule = Qt.OddEvenFill
            ctx.fillStyle = dimColor
            ctx.fill()
            ctx.beginPath()
            shape()
            ctx.lineWidth = 1.5
            ctx.strokeStyle = Theme.colors.gold
            ctx.stroke()
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            preventStealing: true
            onClicked: layer.advance()
            onWheel: function(wheel) { wheel.accepted = true }
        }
    }

    DropShadow {
        anchors.fill: card
        source: card
        color: Theme.goldGlow.color
        horizontalOffset: Theme.goldGlow.dx
        verticalOffset: Theme.goldGlow.dy
        radius: Theme.goldGlow.blur
        samples: 29
        transparentBorder: true
    }
    Rectangle {
        id: card
        objectName: "coachMarkCard"
        x: 22
        width: layer.width - 44
        height: content.implicitHeight + 32
        y: CoachMarkOverlay.cardTop(layer.step.rect, height, layer.height)
        color: Theme.colors.surfaceHi
        border.color: Theme.colors.line
        border.width: 1
        radius: Theme.radius.control

        // Taps on the card outside its buttons do nothing.
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: function(wheel) { wheel.accepted = true } }

        Column {
            id: content
            x: 16
            y: 16
            width: parent.width - 32
            AppText {
                objectName: "coachMarkTitle"
                width: parent.width
                rawText: layer.step.title
                textStyle: Theme.styles.h3
                color: Theme.colors.text
                wrapMode: Text.WordWrap
            }
            Item { width: 1; height: 8 }
            AppText {
                objectName: "coachMarkBody"
                width: parent.width
                rawText: layer.step.body
                textStyle: Theme.styles.body
                color: Theme.colors.textDim
                wrapMode: Text.WordWrap
                elide: Text.ElideNone
            }
            Item { width: 1; height: 16 }
            Item {
                width: parent.width
                height: nextButton.height
                AppText {
                    objectName: "coachMarkCounter"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    rawText: (layer.index + 1) + " / " + layer.steps.length
                    textStyle: Theme.styles.trailing
                    color: Theme.colors.textFaint
                }
                Item {
                    id: skipButton
                    objectName: "coachMarkSkip"
                    anchors.right: nextButton.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: skipText.implicitWidth + 24
                    height: skipText.implicitHeight + 16
                    AppText {
                        id: skipText
                        anchors.centerIn: parent
                        rawText: L10n.current.tutorialSkip
                        upperCase: true
                        textStyle: Theme.styles.buttonSecondary
                        color: Theme.colors.textDim
                    }
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: layer.finish() }
                }
                Item {
                    id: nextButton
                    objectName: "coachMarkNext"
                    property string label: layer.last ? L10n.current.tutorialDone : L10n.current.tutorialNext
                    anchors.right: parent.right
                    width: nextText.implicitWidth + 32
                    height: nextText.implicitHeight + 16
                    GradientBox {
                        anchors.fill: parent
                        radius: Theme.radius.button
                        stops: Theme.primaryButtonStops
                    }
                    AppText {
                        id: nextText
                        anchors.centerIn: parent
                        rawText: nextButton.label
                        upperCase: true
                        textStyle: Theme.styles.button
                        color: Theme.colors.ctaText
                    }
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: layer.advance() }
                }
            }
        }
    }
}
