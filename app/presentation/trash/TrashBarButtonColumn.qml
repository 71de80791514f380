import QtQuick
import Quillane

// Stacks bar buttons 12 px apart, all as wide as the widest, centred in the bar.
Column {
    id: column
    spacing: 12
    readonly property real widest: {
        let w = 0
        for (let i = 0; i < children.length; ++i)
            if (children[i].visible)
                w = Math.max(w, children[i].implicitWidth)
        return w
    }
    function applyWidth() {
        for (let i = 0; i < children.length; ++i)
            children[i].width = widest
    }
    onWidestChanged: applyWidth()
    onChildrenChanged: applyWidth()
}
