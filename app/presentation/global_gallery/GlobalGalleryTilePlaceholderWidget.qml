import QtQuick
import Quillane

// The shimmering stand-in of a file that is not loaded yet. `shimmer` runs from 0 to 1, owned by the row.
Rectangle {
    id: root
    property int index: 0
    property real shimmer: 0
    readonly property var tones: Theme.placeholderGradient(Math.abs(index) % 8)
    readonly property real phase: (shimmer + (((index % 8) + 8) % 8) / 16) % 1
    readonly property real bandX: phase * 3.2 - 1.6

    radius: Theme.radius.media
    clip: true
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: root.tones[0] }
        GradientStop { position: 0.5; color: root.tones[1] }
        GradientStop { position: 1; color: root.tones[2] }
    }
    // The diagonal band; -1 and 1 are the left and right edges.
    Rectangle {
        width: root.width * 0.7
        height: root.height * 1.6
        anchors.verticalCenter: parent.verticalCenter
        x: (root.bandX + 1) / 2 * root.width - width / 2
        rotation: 20
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, Theme.dark ? 0.10 : 0.22) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
