import QtQuick
import Quillane

// The deck: up to three cards drawn back to front. The front card follows a drag and tilts with
// it; released past the decision distance or fast enough it flies out (left: trash, right: keep),
// else it springs back. While a card commits or moves by itself the deck ignores drags, taps and
// the buttons.
Item {
    id: deck
    property var files: []
    property bool showBadge: true
    signal decided(var file, bool trash)
    signal cardTapped()
    objectName: "cleanupDeck"

    property real offsetX: 0
    property real offsetY: 0
    property bool committing: false
    property var pendingId: null
    readonly property bool busy: committing || motion.running
    readonly property real distance: CleanupSwipeRule.distanceFactor * width
    readonly property int cardCount: Math.min(3, files.length)

    onFilesChanged: {
        // The decided card has left: the next one starts at rest.
        if (pendingId !== null && (files.length === 0 || files[0].id !== pendingId)) {
            motion.stop()
            committing = false
            pendingId = null
            offsetX = 0
            offsetY = 0
        }
    }

    function flyOut(trash) {
        if (busy || files.length === 0)
            return
        moveX.to = (trash ? -1.6 : 1.6) * width
        moveY.to = offsetY + 40
        motion.outcome = trash ? "trash" : "keep"
        motion.restart()
    }
    function springBack() {
        moveX.to = 0
        moveY.to = 0
        motion.outcome = ""
        motion.restart()
    }
    function commit(outcome) {
        if (files.length === 0)
            return
        const file = files[0]
        committing = true
        pendingId = file.id
        decided(file, outcome === "trash")
    }
    function release(velocityX) {
        const outcome = CleanupSwipeRule.outcome(offsetX, velocityX, width)
        if (outcome === "back")
            springBack()
        else
            flyOut(outcome === "trash")
    }
    function swipeLeft() { flyOut(true) }
    function swipeRight() { flyOut(false) }

    ParallelAnimation {
        id: motion
        property string outcome: ""
        NumberAnimation { id: moveX; target: deck; property: "offsetX"; duration: 240; easing.type: Easing.OutCubic }
        NumberAnimation { id: moveY; target: deck; property: "offsetY"; duration: 240; easing.type: Easing.OutCubic }
        onFinished: if (outcome !== "") deck.commit(outcome)
    }

    // The cards behind the front one stand still while it moves: they are drawn once into one
    // texture (again only when the deck changes), and each frame draws that texture alone. Drawn
    // back to front into a clear texture they look as drawn one by one; the margin leaves room for
    // their shadows and their offsets.
    Item {
        id: backCards
        readonly property real margin: 48
        x: -margin
        y: -margin
        width: deck.width + 2 * margin
        height: deck.height + 2 * margin + 14 * 2
        visible: deck.cardCount > 1
        layer.enabled: visible
        Repeater {
            model: Math.max(0, deck.cardCount - 1)
            CleanupSwipeCardWidget {
                required property int index
                readonly property int depth: deck.cardCount - 1 - index
                file: deck.files.length > depth ? deck.files[depth] : null
                x: backCards.margin
                y: backCards.margin + 14 * depth
                width: deck.width
                height: deck.height
                scale: 1 - 0.05 * depth
                opacity: depth === 1 ? 0.85 : 0.6
                enabled: false
                showBadge: false
                showStamps: false
                objectName: "cleanupCard"
            }
        }
    }

    CleanupSwipeCardWidget {
        id: card
        visible: deck.cardCount > 0
        file: deck.files.length > 0 ? deck.files[0] : null
        width: deck.width
        height: deck.height
        x: deck.offsetX
        y: deck.offsetY
        rotation: deck.width > 0 ? (deck.offsetX / deck.width) * 0.2 * 180 / Math.PI : 0
        showBadge: deck.showBadge
        trashProgress: deck.distance > 0 ? Math.max(0, Math.min(1, -deck.offsetX / deck.distance)) : 0
        keepProgress: deck.distance > 0 ? Math.max(0, Math.min(1, deck.offsetX / deck.distance)) : 0
        objectName: "cleanupFrontCard"

        DragHandler {
            id: drag
            // Begun while a card moved by itself: ignored to its release, even once the next card
            // is in front, so that it neither moves nor decides that card.
            property bool ignored: false
            target: null
            onTranslationChanged: if (active && !ignored && !deck.busy) { deck.offsetX = translation.x; deck.offsetY = translation.y }
            onActiveChanged: {
                if (active) {
                    ignored = deck.busy
                    return
                }
                if (!ignored && !deck.busy)
                    deck.release(centroid.velocity.x)
                ignored = false
            }
        }
        TapHandler {
            onTapped: if (!deck.busy) deck.cardTapped()
        }
    }
}
