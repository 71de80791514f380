import QtQuick
import Quillane

// The shimmering stand-in of a file that is not loaded yet. `shimmer` runs from 0 to 1, owned by the row.
Rectangle {
    id: root
    property int index: 0
    property real shimmer: 0
    readonly property var tones: Theme.placeholderGradient(Math.abs(index) % 8)

    radius: Theme.radius.media
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: root.tones[0] }
        GradientStop { position: 0.5; color: root.tones[1] }
        GradientStop { position: 1; color: root.tones[2] }
    }
    // Drawn inside the rounded square, so the placeholder needs no clip.
    ShimmerBand {
        objectName: "shimmerBand"
        anchors.fill: parent
        index: root.index
        shimmer: root.shimmer
        radius: root.radius
        peak: Theme.dark ? 0.10 : 0.22
    }
}
