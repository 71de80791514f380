import QtQuick
import QtQuick.Window

// The swipe deck's picture reference: the previews the deck shows, in its order, as plain Images
// placed as the deck places its cards (the two behind moved down, scaled and faded, the front one
// flying out left and right in turn over 240 ms, tilting with its offset), at the deck's picture
// size, decoded off the interface thread and kept for the next card. No card frames, shadows,
// stamps, badges, statistics or buttons. The next card flies out as soon as the last one is gone.
Window {
    id: window
    required property var files
    required property real deckX
    required property real deckY
    required property real deckWidth
    required property real deckHeight
    // The picture's margin inside its card.
    required property real inset
    required property int decisions
    property int front: 0
    property int decided: 0
    property bool started: false
    property real offsetX: 0
    property real offsetY: 0
    readonly property bool done: decided >= decisions
    // The first three previews are decoded before anything is timed.
    readonly property bool ready: depth0.status === Image.Ready && (files.length < 2 || depth1.status === Image.Ready) &&
                                  (files.length < 3 || depth2.status === Image.Ready)
    visible: true
    color: "#0b0a08"

    // Called after every frame: the first call starts the run.
    function frame() { started = true }

    function flyOut(trash) {
        moveX.to = (trash ? -1.6 : 1.6) * deckWidth
        moveY.to = offsetY + 40
        motion.restart()
    }

    ParallelAnimation {
        id: motion
        NumberAnimation { id: moveX; target: window; property: "offsetX"; duration: 240; easing.type: Easing.OutCubic }
        NumberAnimation { id: moveY; target: window; property: "offsetY"; duration: 240; easing.type: Easing.OutCubic }
        onFinished: {
            window.front++
            window.offsetX = 0
            window.offsetY = 0
        }
    }
    Timer {
        interval: 5
        repeat: true
        running: window.started && !window.done
        onTriggered: {
            if (motion.running || window.front >= window.files.length)
                return
            window.flyOut(window.decided % 2 === 0)
            window.decided++
        }
    }

    component Card: Image {
        required property int depth
        readonly property bool moving: depth === 0
        visible: window.front + depth < window.files.length
        x: (moving ? window.offsetX : 0) + window.inset
        y: (moving ? window.offsetY : 14 * depth) + window.inset
        width: window.deckWidth - 2 * window.inset
        height: window.deckHeight - 2 * window.inset
        rotation: moving ? (window.offsetX / window.deckWidth) * 0.2 * 180 / Math.PI : 0
        scale: 1 - 0.05 * depth
        opacity: depth === 0 ? 1 : depth === 1 ? 0.85 : 0.6
        source: visible ? window.files[window.front + depth] : ""
        fillMode: Image.PreserveAspectFit
        sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
        asynchronous: true
        cache: true
    }

    // Drawn back to front.
    Item {
        x: window.deckX
        y: window.deckY
        width: window.deckWidth
        height: window.deckHeight
        Card { id: depth2; depth: 2 }
        Card { id: depth1; depth: 1 }
        Card { id: depth0; depth: 0 }
    }
}
